// Loading and writing a large system against the floor of reading its lines, and the memory a
// loaded node takes. Run the release build: build/release/bench/system_file_bench.
//
// The system: 100,000 call lines, auctions of up to 10 calls, a qualifier on about one call
// in ten, descriptions of about 80 characters.
#include "model/editor_state.h"
#include "model/carding.h"
#include "files/file_commands.h"
#include "files/writer.h"
#include "files/loader.h"
#include "model/call_node.h"

#include "benchmark_system.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

// Every allocation is counted by its usable size, so that the bytes a loaded tree holds can be
// measured rather than estimated.
static long long gLiveBytes = 0;

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    gLiveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size ? size : 1);
    if (p) gLiveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    gLiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr int kLines = 100000;
const std::string kPath = "/tmp/vantrel-bench-" + std::to_string(::getpid()) + ".bss";
const std::string kOutPath = kPath + ".out";

// Builds the benchmark system and writes it to kPath.
void makeSystem() {
    makeBenchmarkSystem(kPath, kLines);
}

void floorReadLines(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(kPath, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        benchmark::DoNotOptimize(lines.data());
    }
}

void loadSystem(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        newSystem();
        state.ResumeTiming();
        if (!loadSystemFile(kPath, false)) state.SkipWithError("load failed");
    }
}

void writeSystem(benchmark::State& state) {
    newSystem();
    loadSystemFile(kPath, false);
    for (auto _ : state) {
        std::ofstream out(kOutPath, std::ios::binary);
        if (!writeSystemFile(out)) state.SkipWithError("write failed");
    }
}

void saveSystem(benchmark::State& state) {
    newSystem();
    loadSystemFile(kPath, false);
    editor.filePath = kOutPath;
    for (auto _ : state)
        if (!saveFile(true)) state.SkipWithError("save failed");
}

class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median counts; otherwise the one run.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                milliseconds[r.run_name.function_name] =
                    r.GetAdjustedRealTime(); // ms, every benchmark's unit
    }
};

int countNodes(const CallNode* node) {
    int n = 0;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        n += 1 + countNodes(c);
    return n;
}

long long descriptionHeapBytes(const CallNode* node) {
    long long bytes = 0;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        // A description kept outside the node (longer than the string's own small buffer).
        const char* text = c->description.data();
        bool outside =
            text < reinterpret_cast<const char*>(c) || text >= reinterpret_cast<const char*>(c + 1);
        if (outside) bytes += static_cast<long long>(malloc_usable_size(const_cast<char*>(text)));
        bytes += descriptionHeapBytes(c);
    }
    return bytes;
}

} // namespace

BENCHMARK(floorReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(loadSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(writeSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(saveSystem)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    resetCardingAgreements();
    editor.quietLoad = 1;
    makeSystem();

    // Memory: what the tree holds once loaded, with and without the description texts.
    freeTree();
    newSystem();
    long long before = gLiveBytes;
    loadSystemFile(kPath, false);
    long long tree = gLiveBytes - before;
    int nodes = countNodes(editor.root);
    long long descriptions = descriptionHeapBytes(editor.root);

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double floor = reporter.milliseconds["floorReadLines"];
    std::printf("\n%d call lines, %d nodes loaded\n", kLines, nodes);
    if (floor > 0) {
        std::printf("load  / floor: %.2f\n", reporter.milliseconds["loadSystem"] / floor);
        std::printf("write / floor: %.2f\n", reporter.milliseconds["writeSystem"] / floor);
        std::printf("safe save (temporary file, fsync, rename) / floor: %.2f\n",
                    reporter.milliseconds["saveSystem"] / floor);
    }
    std::printf("memory per node: %.1f bytes without description text (sizeof(CallNode) %zu), "
                "%.1f bytes with it\n",
                static_cast<double>(tree - descriptions) / nodes, sizeof(CallNode),
                static_cast<double>(tree) / nodes);
    std::printf("file: %lld bytes\n",
                static_cast<long long>(std::ifstream(kPath, std::ios::binary | std::ios::ate).tellg()));
    std::remove(kPath.c_str());
    std::remove(kOutPath.c_str());
    resetEditorState();
    return 0;
}
