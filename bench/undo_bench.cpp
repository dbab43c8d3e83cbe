// Undo and Redo on a large system: Edit > Undo and Edit > Redo of one Define on the 100,000-call
// benchmark system, each against the 16.7 ms frame of a 60 Hz display, and what the history
// of 1,000 Defines holds against the memory of the tree itself.
//
// Undo and Redo run as the command table runs them (the step, the move to the call it changed,
// the view's refresh, which draws nothing here: painting has a benchmark of its own). Each
// repetition is one pair, the Undo and then the Redo of the same step; the figures are the
// median and quartiles of those samples. A Define is made as the Define dialog's OK makes it:
// the node's definition recorded, then its description and disposition changed, in one step.
// Memory is the heap in use (mallinfo2) before and after, plus the nodes' slots of the node pool
// (which maps its blocks itself): one CallNode for each node of the tree, and for each Define the
// copy of the definition its step keeps.
#include "app/commands.h"
#include "benchmark_system.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/node_pool.h"
#include "platform/command_ids.h"
#include "platform/text.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kCalls = 100000;
const std::string kPath = "/tmp/vantrel-undo-bench-" + std::to_string(::getpid()) + ".bss";

struct Spread {
    double q1, median, q3;
};

Spread spread(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    auto at = [&samples](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))]; };
    return {at(0.25), at(0.5), at(0.75)};
}

double milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The benchmark system, loaded as the editor holds it after Open: a fresh history.
void openBenchmarkSystem() {
    resetEditorState();
    resetViewState();
    resetCardingAgreements();
    editor.editorMode = 1;
    editor.constructive = 0;
    makeBenchmarkSystem(kPath, kCalls);
    ::unlink(kPath.c_str());
    resetHistory();
}

void collect(CallNode* node, std::vector<CallNode*>& out) {
    for (CallNode* c = node->firstChild; c; c = c->nextSibling) {
        out.push_back(c);
        collect(c, out);
    }
}

// One Define, as its OK stores it: one step that changes the description and the disposition.
void define(CallNode* node, int n) {
    beginEdit("Define", node);
    noteNodeChange(node);
    std::string text = "Redefined in step " + std::to_string(n) + ": natural, five or more cards";
    while (text.size() < 80)
        text += " and more";
    setText(node->description, text, kDialogDescriptionLimit);
    node->disposition = static_cast<std::int16_t>(node->disposition % 14 + 1);
    endEdit(node);
}

void BM_UndoRedoOneDefineOn100000Calls(benchmark::State& state) {
    openBenchmarkSystem();
    // The call defined stands among the most siblings there are: the lookups after the move to
    // it read its parent's index.
    std::vector<CallNode*> nodes;
    collect(editor.root, nodes);
    CallNode* node = nodes.front();
    auto siblings = [](const CallNode* n) {
        int count = 0;
        for (const CallNode* c = n->parent->firstChild; c; c = c->nextSibling)
            ++count;
        return count;
    };
    for (CallNode* n : nodes)
        if (siblings(n) > siblings(node)) node = n;
    editor.current = node;
    define(node, 0);
    editor.current = editor.root;

    const std::string defined = node->description.str();
    std::vector<double> undo, redo;
    bool restored = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        onCommand(kCmdUndo, 0, 0);
        const Clock::time_point between = Clock::now();
        restored = restored && editor.current == node && node->description != defined;
        onCommand(kCmdRedo, 0, 0);
        const Clock::time_point end = Clock::now();
        undo.push_back(milliseconds(start, between));
        redo.push_back(milliseconds(between, end));
        state.SetIterationTime(milliseconds(start, end) / 1000);
    }
    if (!restored || !canUndo() || canRedo() || node->description != defined)
        state.SkipWithError("the step was not undone and redone");
    const Spread u = spread(undo), r = spread(redo);
    state.counters["undo_us"] = u.median * 1000;
    state.counters["undo_q1_us"] = u.q1 * 1000;
    state.counters["undo_q3_us"] = u.q3 * 1000;
    state.counters["redo_us"] = r.median * 1000;
    state.counters["redo_q1_us"] = r.q1 * 1000;
    state.counters["redo_q3_us"] = r.q3 * 1000;
    state.counters["undo_of_frame"] = u.median / kFrameMs;
    state.counters["redo_of_frame"] = r.median / kFrameMs;
    state.counters["siblings"] = siblings(node);
    resetEditorState();
    resetViewState();
}
BENCHMARK(BM_UndoRedoOneDefineOn100000Calls)->Iterations(201)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HistoryOf1000DefinesAgainstTheTree(benchmark::State& state) {
    for (auto _ : state) {
        resetEditorState();
        resetViewState();
        const std::size_t empty = heapInUse();
        openBenchmarkSystem();
        std::vector<CallNode*> nodes;
        collect(editor.root, nodes);
        const std::size_t pooled = nodesArePooled() ? sizeof(CallNode) : 0;
        const std::size_t tree = heapInUse() - empty + (nodes.size() + 1) * pooled;

        std::mt19937 random(1000);
        std::shuffle(nodes.begin(), nodes.end(), random);
        const std::size_t before = heapInUse();
        for (int i = 0; i < 1000; ++i)
            define(nodes[static_cast<std::size_t>(i)], i);
        const std::size_t history = heapInUse() - before + 1000 * pooled;
        if (historyStepCount() != 1000) state.SkipWithError("a Define made no step");

        state.counters["tree_MB"] = tree / 1e6;
        state.counters["history_kB"] = history / 1e3;
        state.counters["history_of_tree"] = static_cast<double>(history) / static_cast<double>(tree);
        state.counters["history_estimate_kB"] = historyBytes() / 1e3;
        resetEditorState();
        resetViewState();
    }
}
BENCHMARK(BM_HistoryOf1000DefinesAgainstTheTree)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
