// The paint pass of the bidding view against the frame budget of a 60 Hz display (16.7 ms), and
// the pointer moving from one continuation row to the next. Run the release build:
// build/release/bench/paint_view_bench (it paints off screen; no display is needed).
//
// The position: a 10-call auction (1C P 1D P 1H P 1S P 1NT P) whose 31 continuations are all
// defined, with descriptions of about 60 characters holding suit markers and a qualifier on
// every fourth call, so that the editor's page of 15 rows and the viewer's page are full.
// After each result the time of one step is given as a share of a 60 Hz frame. Then the
// paints of a 1920 x 1080 window, at 100 % and at 200 % zoom, against the least window's, as
// the median of 200 alternating pairs with its quartiles.
#include "paired_samples.h"

#include "model/call_node.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/quiet_platform.h"
#include "platform/text.h"
#include "platform/window_metrics.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/pointer.h"
#include "view/qt/drawing.h"
#include "view/qt/paint_view.h"
#include "view/view_state.h"

#include <QGuiApplication>
#include <QImage>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The main window for the view code: a client area of the given size that records what the
// view asks to repaint, as the widget does.
class BenchPlatform final : public QuietPlatform {
  public:
    bool isControlEnabled(int) override { return true; }
    bool isControlVisible(int) override { return scrollBarVisible; }
    int comboSelection(int) override { return 0; }
    bool createScrollBar(const Rect&) override { return true; }
    void showScrollBar(bool visible) override { scrollBarVisible = visible; }
    Rect clientRect() override { return client; }
    void invalidateRect(const Rect& r) override { dirty += QRect(r.left, r.top, r.width(), r.height()); }
    void invalidateAll() override { dirty += QRect(0, 0, client.right, client.bottom); }

    Rect client{0, 0, kEditorClientWidth, kEditorClientHeight};
    QRegion dirty;
    bool scrollBarVisible = false;
};

CallNode* addCall(CallNode* parent, int level, int strain, const std::string& description,
                  const std::string& qualifier = "") {
    CallDefinition def;
    def.level = level;
    def.strain = strain;
    def.round = nextRound(parent);
    def.seat = nextSeat(parent);
    def.weOpen = 1;
    def.disposition = 3;
    def.minLength = 4;
    def.maxLength = 8;
    def.description = description;
    def.qualifier = qualifier;
    return createNode(parent, def);
}

// The position of the file comment, with every call of the auction on the remembered path.
void buildPosition() {
    resetEditorState();
    resetViewState();
    newSystem();
    setText(editor.root->description, "A system for the benchmark", 503);
    CallNode* node = editor.root;
    const int auction[][2] = {{1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 2}, {0, 1}, {1, 3}, {0, 1}, {1, 4}, {0, 1}};
    for (const auto& call : auction) {
        node = addCall(node, call[0], call[1], "A call of the auction with !h and !s in it");
        node->onPath = 1;
    }
    editor.current = node;
    int n = 0;
    addCall(node, 0, 1, "To play: nothing more to say about this hand");
    for (int level = 2; level <= 7; ++level)
        for (int strain = 0; strain <= 4; ++strain, ++n)
            addCall(node, level, strain, "Natural: five or more !c, 10 to 12 points, forcing one round",
                    n % 4 == 0 ? "weak" : "");
}

struct Setup {
    Setup() {
        setDefaultColors();
        createFonts();
        createBrushes();
        installPlatform(&bench);
        buildPosition();
        editor.constructive = 0;
        editor.tooltips = 1;
    }
    ~Setup() {
        installPlatform(nullptr);
        resetEditorState();
        resetViewState();
        deleteBrushes();
        deleteFonts();
    }
    BenchPlatform bench;
};

void layOut(Setup& s, bool editorMode) {
    editor.editorMode = editorMode ? 1 : 0;
    editor.rootPage = RootPage::Bidding;
    s.bench.client = editorMode ? Rect{0, 0, kEditorClientWidth, kEditorClientHeight}
                                : Rect{0, 0, kViewerClientWidth, kViewerClientHeight};
    viewState.scrollBar = false;
    refreshView();
}

void BM_PaintEditorLayout(benchmark::State& state) {
    Setup s;
    layOut(s, true);
    const qreal ratio = static_cast<qreal>(state.range(0));
    QImage buffer;
    paintView(buffer, s.bench.client, ratio);
    if (viewState.offeredCount != 14) state.SkipWithError("the page is not full");
    for (auto _ : state) {
        paintView(buffer, s.bench.client, ratio);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_PaintEditorLayout)->Arg(1)->Arg(2)->ArgName("ratio")->Unit(benchmark::kMicrosecond);

void BM_PaintViewerLayout(benchmark::State& state) {
    Setup s;
    layOut(s, false);
    QImage buffer;
    paintView(buffer, s.bench.client, 1.0);
    if (viewState.offeredCount < 10) state.SkipWithError("the page is not full");
    for (auto _ : state) {
        paintView(buffer, s.bench.client, 1.0);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_PaintViewerLayout)->Unit(benchmark::kMicrosecond);

// The pointer moves onto the next row (over its description, where the Define tooltip shows)
// and back; each move repaints what the view asked to repaint, as the widget would.
void BM_HoverMoveToNextRow(benchmark::State& state) {
    Setup s;
    layOut(s, true);
    QImage buffer;
    paintView(buffer, s.bench.client, 1.0);
    const int y[2] = {viewState.offeredRects[3].top + 11, viewState.offeredRects[4].top + 11};
    int step = 0;
    for (auto _ : state) {
        s.bench.dirty = QRegion();
        onPointerMove(600, y[step]);
        // As the widget does: paint what is dirty, and again what the paint found dirty (the
        // pop-up in its new place).
        while (!s.bench.dirty.isEmpty()) {
            const QRegion dirty = s.bench.dirty;
            s.bench.dirty = QRegion();
            paintView(buffer, s.bench.client, 1.0, dirty);
        }
        benchmark::DoNotOptimize(buffer.constBits());
        step ^= 1;
    }
    if (viewState.offeredHover != 3 && viewState.offeredHover != 4) state.SkipWithError("no row was hovered");
}
BENCHMARK(BM_HoverMoveToNextRow)->Unit(benchmark::kMicrosecond);

// A window as large as a 1920 x 1080 screen, at 100 % and at 200 % zoom (960 x 540 in the
// view's coordinates, painted at ratio 2): 45 rows of the list at 100 %.
void BM_PaintLargeWindow(benchmark::State& state) {
    Setup s;
    layOut(s, true);
    const int zoom = static_cast<int>(state.range(0));
    s.bench.client = Rect{0, 0, 1920 * 100 / zoom, 1080 * 100 / zoom};
    refreshView();
    QImage buffer;
    paintView(buffer, s.bench.client, zoom / 100.0);
    for (auto _ : state) {
        paintView(buffer, s.bench.client, zoom / 100.0);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_PaintLargeWindow)->Arg(100)->Arg(200)->ArgName("zoom")->Unit(benchmark::kMicrosecond);

// One step of a resize drag: a new client size, the layout refreshed, a new back buffer and the
// whole view painted, as the widget does on each resize event.
void BM_ResizeDragStep(benchmark::State& state) {
    Setup s;
    layOut(s, true);
    QImage buffer;
    int step = 0;
    for (auto _ : state) {
        s.bench.client = Rect{0, 0, 694 + (step * 37) % 1226, 379 + (step * 23) % 701};
        ++step;
        refreshView();
        buffer = QImage();
        paintView(buffer, s.bench.client, 1.0);
        benchmark::DoNotOptimize(buffer.constBits());
    }
}
BENCHMARK(BM_ResizeDragStep)->Unit(benchmark::kMicrosecond);

double secondsOfPaint(Setup& s, const Rect& client, qreal ratio, QImage& buffer) {
    s.bench.client = client;
    refreshView();
    const auto start = std::chrono::steady_clock::now();
    paintView(buffer, client, ratio);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The large paints against the least window's paint, in pairs whose order alternates.
void printPairedLargePaints() {
    Setup s;
    layOut(s, true);
    const Rect least{0, 0, kEditorClientWidth, kEditorClientHeight};
    const struct {
        const char* name;
        Rect client;
        qreal ratio;
    } steps[] = {{"1920x1080 / least window", {0, 0, 1920, 1080}, 1.0},
                 {"1920x1080 at 200 % / least window", {0, 0, 960, 540}, 2.0}};
    printSummaryHeader();
    for (const auto& step : steps) {
        PairSamples samples;
        QImage floorBuffer, stepBuffer;
        secondsOfPaint(s, least, 1.0, floorBuffer);
        secondsOfPaint(s, step.client, step.ratio, stepBuffer);
        for (int i = 0; i < 200; ++i) {
            double f, t;
            if (i % 2) {
                t = secondsOfPaint(s, step.client, step.ratio, stepBuffer);
                f = secondsOfPaint(s, least, 1.0, floorBuffer);
            } else {
                f = secondsOfPaint(s, least, 1.0, floorBuffer);
                t = secondsOfPaint(s, step.client, step.ratio, stepBuffer);
            }
            samples.floor.push_back(f);
            samples.step.push_back(t);
        }
        printSummaryLine(step.name, samples);
    }
}

// The console's report, and after each result its share of a frame of a 60 Hz display.
class FrameShareReporter : public benchmark::ConsoleReporter {
  public:
    FrameShareReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            std::printf("%-44s %6.2f %% of a 60 Hz frame (16.7 ms)\n", run.benchmark_name().c_str(),
                        seconds * 60.0 * 100.0);
        }
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Off screen: the painters need the font database, not a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FrameShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printPairedLargePaints();
    benchmark::Shutdown();
    return 0;
}
