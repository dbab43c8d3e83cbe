// The system book and the system check of the benchmark system, each against loading it, in
// one run: every repetition loads the file once plainly (the floor) and once for the mode
// (the step), in alternating order, and the ratio of the pair is kept. Reported: the median
// ratio of the pairs with its spread, for the whole mode (its own load included) and for its
// work after the load. Run the release build: build/release/bench/book_lint_bench.
#include "benchmark_system.h"

#include "book/book_html.h"
#include "book/line_sources.h"
#include "book/lint.h"
#include "files/loader.h"
#include "model/carding.h"
#include "model/editor_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLines = 100000;
const std::string kPath = "/tmp/vantrel-book-bench-" + std::to_string(::getpid()) + ".bss";

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The floor: a plain load into a fresh system (freeing the old tree is not timed).
double timeLoad() {
    newSystem();
    auto start = Clock::now();
    if (!loadSystemFile(kPath, false)) std::fprintf(stderr, "load failed\n");
    return since(start);
}

struct ModeTime {
    double total = 0; // the mode as the command line runs it, its load included
    double work = 0;  // after the load
    std::size_t output = 0;
};

ModeTime timeLint() {
    newSystem();
    ModeTime t;
    LineSources sources;
    auto start = Clock::now();
    startRecording(sources);
    loadSystemFile(kPath, false);
    stopRecording();
    auto loaded = Clock::now();
    std::string text;
    for (const LintLine& line : locateMessages(lintSystem(editor.root, &sources), &sources)) {
        text += formatLintLine(line);
        text += '\n';
    }
    t.total = since(start);
    t.work = std::chrono::duration<double, std::milli>(Clock::now() - loaded).count();
    t.output = text.size();
    benchmark::DoNotOptimize(text.data());
    return t;
}

ModeTime timeBook() {
    newSystem();
    ModeTime t;
    auto start = Clock::now();
    loadSystemFile(kPath, false);
    auto loaded = Clock::now();
    std::string html = bookHtml(systemBook());
    t.total = since(start);
    t.work = std::chrono::duration<double, std::milli>(Clock::now() - loaded).count();
    t.output = html.size();
    benchmark::DoNotOptimize(html.data());
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs pairs of floor and step, the order alternating, and reports the ratios as counters.
void paired(benchmark::State& state, ModeTime (*step)()) {
    std::vector<double> whole, work, floors, steps;
    std::size_t output = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        double floor = 0;
        ModeTime t;
        if (floorFirst) {
            floor = timeLoad();
            t = step();
        } else {
            t = step();
            floor = timeLoad();
        }
        floorFirst = !floorFirst;
        state.SetIterationTime((floor + t.total) / 1000.0);
        floors.push_back(floor);
        steps.push_back(t.total);
        whole.push_back(t.total / floor);
        work.push_back(t.work / floor);
        output = t.output;
    }
    state.counters["load_ms"] = median(floors);
    state.counters["mode_ms"] = median(steps);
    state.counters["mode/load"] = median(whole);
    state.counters["mode/load_min"] = *std::min_element(whole.begin(), whole.end());
    state.counters["mode/load_max"] = *std::max_element(whole.begin(), whole.end());
    state.counters["work/load"] = median(work);
    state.counters["work/load_min"] = *std::min_element(work.begin(), work.end());
    state.counters["work/load_max"] = *std::max_element(work.begin(), work.end());
    state.counters["output_MB"] = static_cast<double>(output) / 1e6;
}

void lintAgainstLoad(benchmark::State& state) {
    paired(state, timeLint);
}

void bookAgainstLoad(benchmark::State& state) {
    paired(state, timeBook);
}

} // namespace

BENCHMARK(lintAgainstLoad)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bookAgainstLoad)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    resetCardingAgreements();
    editor.quietLoad = 1;
    makeBenchmarkSystem(kPath, kLines);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::remove(kPath.c_str());
    resetEditorState();
    return 0;
}
