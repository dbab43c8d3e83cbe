// Walking several call trees side by side, call by call. A call is the same call in two
// systems when the auctions that lead to it are the same: at every step the same side (unless
// the sequence is generic), the same generic mark, the same call, the same qualifier (ignoring
// the letter case, as the loader looks calls up) and the same dealer and vulnerability
// conditions. The order of the lines in a file, and with it the order of siblings in the tree,
// plays no part.
//
// The walk visits the calls in the order players list them, the same for every order of the
// lines: the sequences where we open, then those where the opponents open, then generic ones;
// among siblings Pass, Double and Redouble, then the bids upwards; then the qualifier, then
// the conditions. Two variants with the same key in one tree are paired in their sibling
// order with those of the other tree.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

struct CallNode;

// Orders two calls of the same position as the walk visits them: negative, 0 (the same call),
// positive.
int compareCalls(const CallNode* a, const CallNode* b);

// Visits the roots, then every call of the trees under them: `visit(nodes, depth)` gets one
// node per tree (nullptr where a tree lacks the call) and the call's depth (the roots 0, an
// opening 1). It runs before the calls below it, in the order described above. A tree may be
// missing altogether (a null root). The trees must not change while they are walked, apart
// from children appended to nodes the walk has already visited.
template <std::size_t N, typename Visit>
void walkAlignedCalls(const std::array<const CallNode*, N>& roots, Visit&& visit);

namespace aligned_detail {

// Sorted child lists, one set per depth, reused by every group at that depth. A deque, so that
// growing it for a deeper call leaves the lists of the callers where they are.
template <std::size_t N> using ListPool = std::deque<std::array<std::vector<const CallNode*>, N>>;

// The children of `parent` in walk order (nullptr: none).
void sortedChildren(const CallNode* parent, std::vector<const CallNode*>& out);

template <std::size_t N, typename Visit>
void walkChildren(const std::array<const CallNode*, N>& parents, std::size_t depth, ListPool<N>& pool,
                  Visit& visit) {
    if (pool.size() <= depth) pool.resize(depth + 1);
    // The lists of this depth are filled here and read until the loop below ends; the calls
    // below use the lists of the next depth.
    std::array<std::vector<const CallNode*>, N>& lists = pool[depth];
    bool any = false;
    for (std::size_t i = 0; i < N; ++i) {
        sortedChildren(parents[i], lists[i]);
        any = any || !lists[i].empty();
    }
    if (!any) return;
    std::array<std::size_t, N> at{};
    for (;;) {
        const CallNode* least = nullptr;
        for (std::size_t i = 0; i < N; ++i)
            if (at[i] < lists[i].size() && (!least || compareCalls(lists[i][at[i]], least) < 0))
                least = lists[i][at[i]];
        if (!least) return;
        std::array<const CallNode*, N> group{};
        for (std::size_t i = 0; i < N; ++i)
            if (at[i] < lists[i].size() && compareCalls(lists[i][at[i]], least) == 0)
                group[i] = lists[i][at[i]++];
        visit(group, depth + 1);
        walkChildren(group, depth + 1, pool, visit);
    }
}

} // namespace aligned_detail

template <std::size_t N, typename Visit>
void walkAlignedCalls(const std::array<const CallNode*, N>& roots, Visit&& visit) {
    aligned_detail::ListPool<N> pool;
    visit(roots, std::size_t{0});
    aligned_detail::walkChildren(roots, 0, pool, visit);
}
