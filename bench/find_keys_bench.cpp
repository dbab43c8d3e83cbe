// Find over a large system and a typed call's repaint, each against its floor in pairs. Run
// the release build: build/release/bench/find_keys_bench (off screen; no display is needed).
//
//   find/scan        Find of a word (ignoring case and accents) over the 100,000-call
//                    benchmark system, against a plain case-sensitive scan of the same
//                    descriptions and qualifiers for the same word (the floor). Aim: the step
//                    itself within 50 ms.
//   typed/paint      typing "1n" at the root of that system (the keys read, the call found
//                    among the rows and made) followed by the full paint of the editor layout,
//                    against the full paint alone (the floor). Aim: within a 60 Hz frame.
// Every repetition runs the floor and the step one after the other, the order alternating;
// the summary gives the median of the pairs' ratios with quartiles and extremes, and the
// medians of both sides in ms. Times are the thread's CPU time.
#include "app/keyboard_entry.h"
#include "benchmark_system.h"
#include "model/colors.h"
#include "model/navigation.h"
#include "model/system_search.h"
#include "paired_samples.h"
#include "platform/quiet_platform.h"
#include "platform/window_metrics.h"
#include "view/layout.h"
#include "view/qt/drawing.h"
#include "view/qt/paint_view.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>

namespace {

const std::string kSystem = "/tmp/vantrel-find-bench.bss";
constexpr int kLines = 100000;

class BenchPlatform final : public QuietPlatform {
  public:
    bool isControlEnabled(int) override { return true; }
    int comboSelection(int) override { return 0; }
    bool createScrollBar(const Rect&) override { return true; }
    Rect clientRect() override { return {0, 0, kEditorClientWidth, kEditorClientHeight}; }
};

// The time this thread ran: on a shared machine the wall time of a few milliseconds mostly
// measures who else ran meanwhile.
double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double since(double start) {
    return cpuNow() - start;
}

// The floor of Find: every qualifier and description read once and searched as they are.
std::size_t plainScan(const CallNode* root, std::string_view word) {
    std::size_t found = 0;
    for (const CallNode* n = root->firstChild; n;) {
        if (std::string_view(n->qualifier).find(word) != std::string_view::npos ||
            n->description.view().find(word) != std::string_view::npos)
            ++found;
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        while (n && n != root && !n->nextSibling)
            n = n->parent;
        n = n && n != root ? n->nextSibling : nullptr;
    }
    return found;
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
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    BenchPlatform platform;
    installPlatform(&platform);
    setDefaultColors();
    createFonts();
    createBrushes();
    makeBenchmarkSystem(kSystem, kLines); // the tree stays loaded
    editor.current = editor.root;
    editor.editorMode = 1;
    editor.constructive = 0;
    refreshView();

    // "relay" stands in about one description in six and in one qualifier in eighty.
    const std::string word = "relay";
    if (findInSystem(editor.root, "RELAY").size() != plainScan(editor.root, word)) {
        std::fprintf(stderr, "find and the plain scan disagree\n");
        return 1;
    }
    registerPair(
        "find/scan", 31,
        [&] {
            const double start = cpuNow();
            benchmark::DoNotOptimize(plainScan(editor.root, word));
            return since(start);
        },
        [&] {
            const double start = cpuNow();
            benchmark::DoNotOptimize(findInSystem(editor.root, "R\xc3\x89LAY").size() + // É folds to e
                                     findInSystem(editor.root, "Relay").size());
            return since(start) / 2;
        });

    QImage buffer;
    const Rect client{0, 0, kEditorClientWidth, kEditorClientHeight};
    paintView(buffer, client, 1.0);
    registerPair(
        "typed/paint", 101,
        [&] {
            const double start = cpuNow();
            paintView(buffer, client, 1.0);
            benchmark::DoNotOptimize(buffer.constBits());
            return since(start);
        },
        [&] {
            editor.current = editor.root;
            const double start = cpuNow();
            onTypedCharacter('1');
            onTypedCharacter('n');
            paintView(buffer, client, 1.0);
            benchmark::DoNotOptimize(buffer.constBits());
            const double t = since(start);
            if (!editor.current || editor.current->level != 1 || editor.current->strain != 4)
                std::fprintf(stderr, "the typed call was not made\n");
            return t;
        });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummaryHeader();
    for (const std::string& name : gOrder)
        printSummaryLine(name, gSamples[name]);
    std::printf("\nfind over %d calls: median %.2f ms (aim 50 ms); typed call with its paint: median %.2f ms "
                "(a 60 Hz frame is 16.7 ms)\n",
                kLines, 1000 * quantile(gSamples["find/scan"].step, 0.5),
                1000 * quantile(gSamples["typed/paint"].step, 0.5));
    installPlatform(nullptr);
    std::remove(kSystem.c_str());
    return 0;
}
