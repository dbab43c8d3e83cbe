// Writes the systems of every benchmark shape into a folder, small enough that each mode of
// the command line runs on them in a moment: bench/check-outputs compares what the modes
// write on them with what an earlier build wrote.
//   make_bench_systems DIR
#include "benchmark_system.h"
#include "system_shapes.h"

#include "model/carding.h"
#include "view/view_state.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_systems DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir + "/conventions");
    resetCardingAgreements();
    makeBenchmarkSystem(dir + "/system.bss", 20000);
    freeTree();
    const std::string real = shapes::makeRealLooking(dir + "/real.bss", 20000);
    shapes::writeShuffled(dir + "/shuffled.bss", real);
    shapes::makeUtf8Variants(dir + "/variants.bss", 5000);
    shapes::makeConventions(dir, 200, 50);
    // A system of its own calls as well as included ones: among them, calls the conventions
    // also define, and calls below theirs.
    {
        std::ofstream mixed(dir + "/mixed.bss", std::ios::binary);
        std::vector<std::string> own = shapes::splitLines(real);
        for (std::size_t k = 0; k < own.size() && k < 3000; ++k)
            mixed << own[k] << "\r\n";
        std::ifstream includes(dir + "/includes.bss", std::ios::binary);
        std::string line;
        std::getline(includes, line); // its root line
        while (std::getline(includes, line))
            mixed << line << "\n";
    }
    resetEditorState();
    resetViewState();
    return 0;
}
