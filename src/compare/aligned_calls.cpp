/*
 * Gives calls a total order and hands out a parent's children sorted by it. The order rests on the
 * keys tested in turn in compareCalls, and the first key that differs decides. The header's walk
 * merges such lists from several trees, so the sorting and the pairing must use the same
 * comparison.
 */
#include "compare/aligned_calls.h"

#include "model/call_node.h"

#include <algorithm>

namespace {

// Pass, Double and Redouble, then the bids from the lowest.
int callOrder(const CallNode* node) {
    return node->level == 0 ? node->strain : 10 + bidRank(node->level, node->strain);
}

int foldCase(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int compareQualifiers(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int x = foldCase(static_cast<unsigned char>(*a));
        int y = foldCase(static_cast<unsigned char>(*b));
        // A shorter qualifier sorts first: "ab" against "abc" gives 0 - 'c', which is negative.
        if (x != y || x == 0) return x - y;
    }
}

} // namespace

int compareCalls(const CallNode* a, const CallNode* b) {
    if (a->generic != b->generic) return a->generic - b->generic;
    // A generic call has no side: the loader finds it whatever the side of the line.
    if (!a->generic && a->weOpen != b->weOpen) return b->weOpen - a->weOpen;
    if (int d = callOrder(a) - callOrder(b)) return d;
    if (int d = compareQualifiers(a->qualifier, b->qualifier)) return d;
    if (a->dealerCondition != b->dealerCondition) return a->dealerCondition - b->dealerCondition;
    return a->vulCondition - b->vulCondition;
}

void aligned_detail::sortedChildren(const CallNode* parent, std::vector<const CallNode*>& out) {
    out.clear();
    if (!parent) return;
    for (const CallNode* c = parent->firstChild; c; c = c->nextSibling)
        out.push_back(c);
    // Stable, since the walk pairs equal calls by their sibling order.
    std::stable_sort(out.begin(), out.end(),
                     [](const CallNode* a, const CallNode* b) { return compareCalls(a, b) < 0; });
}
