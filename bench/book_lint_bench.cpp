// The system book and the system check against loading the same system, and the book of a
// system that includes many conventions against the book of one file holding the same calls.
// Every repetition runs the floor and the step one after the other, the order alternating, and
// the ratio of the pair is one sample; the summary gives the median of the samples with their
// quartiles and extremes. Each mode is timed as the command line runs it, its own load
// included; "after the load" pairs the plain load with the mode's work after its load.
// Run the release build: build/release/bench/book_lint_bench.
//
// The systems: the benchmark system of 100,000 lines (benchmark_system.h); a real-looking one
// of 100,000 lines, depth first (system_shapes.h); 2,000 conventions of 50 lines each, and one
// file holding the same calls (the two books as whole processes, `vantrel --book`).
#include "benchmark_system.h"
#include "paired_samples.h"
#include "system_shapes.h"

#include "book/book_html.h"
#include "book/line_sources.h"
#include "book/lint.h"
#include "files/loader.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kConventions = 2000;
constexpr int kConventionLines = 50;
const std::string kDir = "/tmp/vantrel-book-bench-" + std::to_string(::getpid());
const std::string kSystem = kDir + "/system.bss";
const std::string kReal = kDir + "/real.bss";

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ModeTime {
    double total = 0; // the mode as the command line runs it, its load included
    double work = 0;  // after the load
};

ModeTime timeLoad(const std::string& path) {
    newSystem();
    auto start = Clock::now();
    if (!loadSystemFile(path, false)) std::fprintf(stderr, "load of %s failed\n", path.c_str());
    double t = since(start);
    return {t, t};
}

ModeTime timeLint(const std::string& path) {
    newSystem();
    LineSources sources;
    auto start = Clock::now();
    startRecording(sources);
    loadSystemFile(path, false);
    stopRecording();
    auto loaded = Clock::now();
    std::string text;
    for (const LintLine& line : locateMessages(lintSystem(editor.root, &sources), &sources)) {
        text += formatLintLine(line);
        text += '\n';
    }
    benchmark::DoNotOptimize(text.data());
    return {since(start), since(loaded)};
}

ModeTime timeBook(const std::string& path) {
    newSystem();
    auto start = Clock::now();
    if (!loadSystemFile(path, false)) std::fprintf(stderr, "load of %s failed\n", path.c_str());
    auto loaded = Clock::now();
    std::string html = bookHtml(systemBook());
    benchmark::DoNotOptimize(html.data());
    return {since(start), since(loaded)};
}

std::map<std::string, PairSamples> gSamples;
std::vector<std::string> gOrder;

// A pair: the floor and the step in alternating order; the whole modes go into `name`, their
// work after the load against the floor into `name` + " after the load" when `work` is set.
void registerPair(const std::string& name, int pairs, std::function<ModeTime()> floor,
                  std::function<ModeTime()> step, bool work) {
    gOrder.push_back(name);
    if (work) gOrder.push_back(name + " after the load");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     bool floorFirst = true;
                                     for (auto _ : state) {
                                         ModeTime f, t;
                                         if (floorFirst) {
                                             f = floor();
                                             t = step();
                                         } else {
                                             t = step();
                                             f = floor();
                                         }
                                         floorFirst = !floorFirst;
                                         gSamples[name].floor.push_back(f.total);
                                         gSamples[name].step.push_back(t.total);
                                         if (work) {
                                             gSamples[name + " after the load"].floor.push_back(f.total);
                                             gSamples[name + " after the load"].step.push_back(t.work);
                                         }
                                         state.SetIterationTime(t.total);
                                     }
                                 })
        ->Iterations(pairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // --keep leaves the generated files in kDir, for looking into a figure with other tools.
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--keep") continue;
        keep = true;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    resetCardingAgreements();
    editor.quietLoad = 1;
    std::filesystem::create_directories(kDir + "/conventions");
    makeBenchmarkSystem(kSystem, kLines);
    freeTree();
    shapes::makeRealLooking(kReal, kLines);
    shapes::makeConventions(kDir, kConventions, kConventionLines);
    editor.dataDir = kDir;

    registerPair(
        "lint/load", 11, [] { return timeLoad(kSystem); }, [] { return timeLint(kSystem); }, true);
    registerPair(
        "lint/load, real-looking", 11, [] { return timeLoad(kReal); }, [] { return timeLint(kReal); }, true);
    registerPair(
        "book/load", 11, [] { return timeLoad(kSystem); }, [] { return timeBook(kSystem); }, true);
    // Whole processes, as a user runs them.
    const std::string front = VANTREL_FRONT;
    auto book = [front](const char* file) {
        return [front, file] {
            double t =
                runProcess({front, "--book", "--data-dir", kDir, kDir + "/" + file, kDir + "/book.html"});
            return ModeTime{t, t};
        };
    };
    registerPair("book 2000 includes/one file", 9, book("together.bss"), book("includes.bss"), false);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummaryHeader();
    for (const std::string& name : gOrder)
        printSummaryLine(name, gSamples[name]);
    if (keep)
        std::printf("the generated files are in %s\n", kDir.c_str());
    else
        std::filesystem::remove_all(kDir);
    resetEditorState();
    resetViewState();
    return 0;
}
