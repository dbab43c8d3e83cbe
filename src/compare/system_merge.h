// The three-way merge of two systems that grew from one (version control's merge driver,
// `vantrel --merge3 BASE OURS THEIRS`), call by call: a call changed on one side only takes
// that change; the same change on both sides is taken once; a call changed differently on
// the two sides, or changed on one side and removed on the other, is a conflict, and our
// version stays. The root's name and summary count as one call; the carding agreements merge
// holding by holding and signal by signal; the include lists merge line by line (a line
// either side added is added, one either side removed is removed).
#pragma once

#include "compare/system_apart.h"

#include <string>
#include <vector>

struct CallNode;

struct MergeConflict {
    std::string subject; // "1NT – (P) – 2♣", "the system", "lead against notrump from KQJ"
    std::string ours;    // the meaning on each side, "removed" where the side has none
    std::string theirs;
    // Where the conflict stands in the merged tree: the call, or its nearest ancestor there;
    // nullptr for the carding agreements.
    const CallNode* node = nullptr;
};

// Merges the changes from `base` to `theirs` into `ours`, which becomes the merged system.
// Returns the conflicts in the order of the walk (calls, then carding).
std::vector<MergeConflict> mergeSystems(const SystemTree& base, SystemTree& ours, const SystemTree& theirs);
