// Comparing two systems by meaning: the calls (by auction, conditions and side, whatever the
// order of the lines), the root's name and summary, the carding agreements holding by holding
// and signal by signal, and the include list.
//
//   1NT:
//     changed 1NT – (P) – 2♣: maximum length 8 → 4; description 'Stayman' → 'Stayman, promises a major'
//     added 1NT – (P) – 2♦: Transfer, 5+♥
//   carding:
//     changed lead against notrump from KQJ: [K]QJ → K[Q]J
#pragma once

#include "compare/system_apart.h"

#include <string>
#include <vector>

struct CallNode;

struct Difference {
    enum class Kind { Added, Removed, Changed };
    enum class Area { System, Call, Carding, Includes };
    Kind kind = Kind::Changed;
    Area area = Area::Call;
    std::string opening; // the opening a call's auction starts with ("1NT", "(1♠)"); empty outside calls
    std::string subject; // "1NT – (P) – 2♣", "the system", "lead against notrump from KQJ", "+x.bss"
    std::string detail;  // the fields that changed, or the meaning of a call added or removed
    // The call in the first system, or its nearest ancestor there when the first system lacks
    // it (the root for differences outside the calls); and the call in the second, if any.
    const CallNode* first = nullptr;
    const CallNode* second = nullptr;

    // "changed 1NT – (P) – 2♣: maximum length 8 → 4".
    std::string text() const;
};

// Every difference from `first` to `second`, in the order of the walk of aligned_calls.h
// (the system's root first), then carding, then includes. Own calls only unless
// `withIncludes`.
std::vector<Difference> compareSystems(const SystemView& first, const SystemView& second, bool withIncludes);

// The report as plain text: a heading naming both files, then the differences grouped by
// opening; nothing but the heading line "no differences" when there are none.
std::string diffReport(const std::vector<Difference>& differences, const std::string& firstName,
                       const std::string& secondName);
// The same as one self-contained web page in the system book's style.
std::string diffPage(const std::vector<Difference>& differences, const std::string& firstName,
                     const std::string& secondName);
