// Paste shifted: the copied call's continuations pasted under the current call with every bid
// moved up or down the same number of steps (one step from a bid to the next, five to the same
// strain a level higher), so that 1NT's responses serve over 2NT: 2♣ becomes 3♣, and Stayman's
// 2♦ answer becomes 3♦. Pass, Double and Redouble stay as they are; descriptions and the rest
// of each definition are kept. A call that would pass 7NT or fall below 1♣, or that is not
// sufficient where it lands, is left out with its continuations.
#pragma once

#include <vector>

struct CallNode;

enum class ShiftProblem { PastSevenNotrump, BelowOneClub, NotSufficient };

struct ShiftLeftOut {
    const CallNode* source; // the copied call that was left out
    int level;              // where it would have landed
    int strain;
    ShiftProblem problem;
};

struct ShiftReport {
    int pasted = 0;                    // calls pasted, continuations included
    std::vector<ShiftLeftOut> leftOut; // in the tree's order
    bool outOfMemory = false;
};

// The steps from the last bid of `source`'s auction to that of `dest`'s (5 from 1NT to 2NT);
// 0 when either has none.
int shiftBetween(const CallNode* source, const CallNode* dest);

// Pastes the continuations of `source` under `dest`, shifted by `steps`, merging with what is
// there as Paste does (the filters' conditions, the side shown). A continuation of `source`
// that holds `dest` is skipped.
ShiftReport pasteShifted(CallNode* source, CallNode* dest, int steps);
