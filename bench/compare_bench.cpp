// Comparing two systems of 100,000 lines that differ in 1 % of their calls, against loading
// both. Every repetition runs the floor and the step one after the other, the order
// alternating, and the ratio of the pair is one sample; the summary gives the median of the
// samples with their quartiles and extremes.
//
// - "diff/load both": in this process, reading both files apart, comparing them and building
//   the report, against two plain loads (freeing the trees is timed in neither).
// - "vantrel --diff/--check of both": the whole processes as a user runs them.
// Run the release build: build/release/bench/compare_bench.
#include "benchmark_system.h"
#include "paired_samples.h"

#include "compare/system_apart.h"
#include "compare/system_diff.h"
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLines = 100000;
const std::string kDir = "/tmp/vantrel-compare-bench-" + std::to_string(::getpid());
const std::string kFirst = kDir + "/first.bss";
const std::string kSecond = kDir + "/second.bss";

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The second system: the first with one call in a hundred changed: a description, a length or
// a disposition changed, or a call added below it.
int makeSecond() {
    std::vector<CallNode*> calls;
    for (CallNode* n = editor.root->firstChild; n;) {
        calls.push_back(n);
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        while (n && !n->nextSibling)
            n = n->parent == editor.root ? nullptr : n->parent;
        if (n) n = n->nextSibling;
    }
    int changed = 0;
    for (std::size_t i = 0; i < calls.size(); i += 100, ++changed) {
        CallNode* c = calls[i];
        const bool suitBid = c->isBid() && c->strain != kStrainNotrump;
        switch (changed % 4) {
        case 1:
            if (suitBid) {
                c->maxLength = c->maxLength == kNoUpperLength ? c->minLength : kNoUpperLength;
                break;
            }
            [[fallthrough]];
        case 0:
            c->description = std::string(c->description.view()) + " (revised)";
            break;
        case 2:
            if (c->isBid()) {
                c->disposition = c->disposition % 14 + 1;
                break;
            }
            c->description = std::string(c->description.view()) + " (revised)";
            break;
        default: {
            // A new call under this one.
            CallDefinition def;
            def.level = 0;
            def.strain = kCallRedouble;
            def.round = nextRound(c);
            def.seat = nextSeat(c);
            def.weOpen = c->weOpen;
            def.description = "Added by partner";
            createNode(c, def);
        }
        }
    }
    std::string text;
    writeSystemText(text);
    std::ofstream(kSecond, std::ios::binary) << text;
    return changed;
}

double timeLoads() {
    double t = 0;
    for (const std::string& path : {kFirst, kSecond}) {
        newSystem();
        auto start = Clock::now();
        if (!loadSystemFile(path, false)) std::fprintf(stderr, "load of %s failed\n", path.c_str());
        t += since(start);
    }
    newSystem();
    return t;
}

std::size_t gDifferences = 0;

double timeDiff() {
    SystemTree a, b;
    std::string error;
    auto start = Clock::now();
    if (!readSystemApart(kFirst, false, a, error) || !readSystemApart(kSecond, false, b, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    std::vector<Difference> differences = compareSystems(a.view(), b.view(), false);
    std::string report = diffReport(differences, kFirst, kSecond);
    benchmark::DoNotOptimize(report.data());
    double t = since(start);
    gDifferences = differences.size();
    return t;
}

std::map<std::string, PairSamples> gSamples;
std::vector<std::string> gOrder;

void registerPair(const std::string& name, int pairs, std::function<double()> floor,
                  std::function<double()> step) {
    gOrder.push_back(name);
    registerTimedPair(name, pairs, floor, step, gSamples[name]);
}

} // namespace

int main(int argc, char** argv) {
    resetCardingAgreements();
    editor.quietLoad = 1;
    std::filesystem::create_directories(kDir);
    makeBenchmarkSystem(kFirst, kLines);
    const int changed = makeSecond();
    freeTree();
    newSystem();

    registerPair("diff/load both", 15, timeLoads, timeDiff);
    const std::string front = VANTREL_FRONT;
    registerPair(
        "vantrel --diff/--check of both", 15,
        [front] {
            return runProcess({front, "--check", kFirst, kSecond});
        },
        [front] {
            return runProcess({front, "--diff", kFirst, kSecond}, 1);
        });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%d of %d calls changed; %zu differences listed\n", changed, kLines, gDifferences);
    printSummaryHeader();
    for (const std::string& name : gOrder)
        printSummaryLine(name, gSamples[name]);
    std::filesystem::remove_all(kDir);
    resetEditorState();
    resetViewState();
    return 0;
}
