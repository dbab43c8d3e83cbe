#include "model/paste_shifted.h"

#include "model/call_node.h"

namespace {

constexpr int kLastStep = 34; // 7NT, counting 1♣ as 0

int stepOf(int level, int strain) {
    return (level - 1) * 5 + strain;
}

struct Shifter {
    int steps;
    ShiftReport& report;

    // A detached shifted copy of `node` with the continuations that can be shifted, or
    // nullptr when `node` itself is left out (or memory ran out). `lastStep` is the step of the
    // last bid before it in its new auction, -1 when none.
    CallNode* copy(const CallNode* node, CallNode* parent, int lastStep) {
        CallDefinition def = definitionOf(node);
        if (node->isBid()) {
            const int step = stepOf(node->level, node->strain) + steps;
            const int level = step < 0 ? 0 : step / 5 + 1;
            const int strain = step < 0 ? 0 : step % 5;
            ShiftProblem problem{};
            bool out = true;
            if (step > kLastStep)
                problem = ShiftProblem::PastSevenNotrump;
            else if (step < 0)
                problem = ShiftProblem::BelowOneClub;
            else if (step <= lastStep)
                problem = ShiftProblem::NotSufficient;
            else
                out = false;
            if (out) {
                report.leftOut.push_back({node, level, strain, problem});
                return nullptr;
            }
            def.level = level;
            def.strain = strain;
            lastStep = step;
        }
        CallNode* made = createNode(parent, def);
        if (!made) {
            report.outOfMemory = true;
            return nullptr;
        }
        ++report.pasted;
        for (const CallNode* c = node->firstChild; c && !report.outOfMemory; c = c->nextSibling)
            copy(c, made, lastStep);
        return made;
    }
};

} // namespace

int shiftBetween(const CallNode* source, const CallNode* dest) {
    const int from = nodeBidRank(source);
    const int to = nodeBidRank(dest);
    if (from == 0 || to == 0) return 0;
    return stepOf(to / 10, to % 10) - stepOf(from / 10, from % 10);
}

ShiftReport pasteShifted(CallNode* source, CallNode* dest, int steps) {
    ShiftReport report;
    if (!source || !dest) return report;
    const int destRank = nodeBidRank(dest);
    const int destStep = destRank == 0 ? -1 : stepOf(destRank / 10, destRank % 10);
    // Every copy is made before the first is pasted, so that the paste never reads what it
    // wrote (dest may lie above source, even in its child list).
    Shifter shifter{steps, report};
    std::vector<CallNode*> copies;
    for (const CallNode* c = source->firstChild; c && !report.outOfMemory; c = c->nextSibling) {
        if (isInSubtree(dest, c)) continue; // never copy a branch into itself
        if (CallNode* made = shifter.copy(c, nullptr, destStep)) copies.push_back(made);
    }
    if (!report.outOfMemory)
        for (CallNode* made : copies)
            copyBranch(made, dest, 0);
    for (CallNode* made : copies)
        freeChain(made);
    return report;
}
