// The editor's start to its first picture with a large system, against the start of a bare Qt
// window plus a `vantrel --check` of the same file: every pair runs the floor (the bare window,
// then the check) and the step (`vantrel --screenshot`), the order alternating, each as a
// whole process; and the same with the example system. Without a display the programs run on
// Qt's offscreen platform. Run the release build: build/release/bench/startup_bench.
#include "benchmark_system.h"
#include "paired_samples.h"

#include "model/carding.h"
#include "model/editor_state.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

const std::string kDir = "/tmp/vantrel-startup-bench-" + std::to_string(::getpid());
const std::string kSystem = kDir + "/system.bss"; // 100,000 lines
std::map<std::string, PairSamples> gSamples;
std::vector<std::string> gOrder;

void registerPair(const std::string& name, int pairs, std::function<double()> floor,
                  std::function<double()> step) {
    gOrder.push_back(name);
    registerTimedPair(name, pairs, floor, step, gSamples[name]); // a map's elements stay where they are
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::filesystem::create_directories(kDir + "/data");
    resetCardingAgreements();
    makeBenchmarkSystem(kSystem, 100000);
    freeTree();
    const std::string front = VANTREL_FRONT, bare = BARE_WINDOW, examples = VANTREL_EXAMPLES;
    const std::string shot = kDir + "/shot.png", data = kDir + "/data", example = kDir + "/example";
    // The editor writes its settings into its data directory: the example is copied first.
    std::filesystem::copy(examples, example, std::filesystem::copy_options::recursive);
    for (const auto& [name, file, dataDir] :
         {std::tuple<std::string, std::string, std::string>{"start with 100,000 lines/bare window + check",
                                                            kSystem, data},
          {"start with the example/bare window + check", example + "/natural.bss", example}}) {
        registerPair(
            name, 15,
            [=] {
                return runProcess({bare, shot}) + runProcess({front, "--check", "--data-dir", dataDir, file});
            },
            [=] {
                return runProcess({front, "--data-dir", dataDir, "--screenshot", shot, file});
            });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummaryHeader();
    for (const std::string& name : gOrder)
        printSummaryLine(name, gSamples[name]);
    std::filesystem::remove_all(kDir);
    resetEditorState();
    resetViewState();
    return 0;
}
