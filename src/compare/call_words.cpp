/*
 * Turns call nodes into the words that reports print, and decides which calls count and which of
 * them agree. isComparedCall and sameMeaning answer from the stored fields, while callLabel,
 * meaningText and meaningChanges build text from the same fields through the small helpers at the
 * top. The two-call functions take the kind of call from their first argument, so both nodes must
 * already be the same call, as an aligned walk delivers them. The functions at the end word leads
 * and signals. Nothing here changes a node or keeps state.
 */
#include "compare/call_words.h"

#include "book/call_text.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/domains.h"
#include "platform/text.h"

#include <cstring>

namespace {

constexpr std::string_view kArrow = " \u2192 ";

bool hasDefinition(const CallNode* node) {
    if (!node->isBid() && node->description.empty()) return false;
    return node->disposition != 0 || node->minLength != 0 || node->maxLength != kNoUpperLength ||
           !node->description.empty();
}

// Guards the places where the strain picks a suit symbol or where lengths have a meaning.
bool isSuitBid(const CallNode* node) {
    return node->isBid() && node->strain != kStrainNotrump;
}

// Reads kOutcomeCount characters and takes nothing but 'Y' as possible. "NNYYYN" gives the symbols
// of suits 2 and 3 and NT, separated by spaces. Both extremes get a phrase of their own instead of
// a list.
std::string contractsText(const char* outcomes) {
    static constexpr std::string_view kNames[kOutcomeCount] = {
        kSuitSymbols[0], kSuitSymbols[1], kSuitSymbols[2], kSuitSymbols[3], "NT", "defend"};
    std::string out;
    int possible = 0;
    for (int i = 0; i < kOutcomeCount; ++i) {
        if (outcomes[i] != 'Y') continue;
        if (possible++) out += ' ';
        out += kNames[i];
    }
    if (possible == kOutcomeCount) return "any contract";
    return possible == 0 ? "no final contract" : out;
}

// For suit bids alone, because the strain indexes kSuitSymbols; meaningText checks isSuitBid
// before calling.
std::string lengthWords(const CallNode* node) {
    std::string out = lengthText(node->minLength, node->maxLength);
    out += kSuitSymbols[node->strain];
    return out;
}

// A number outside the table is printed as it is, so -1 gives "disposition -1" rather than a read
// past the names.
std::string dispositionName(int disposition) {
    if (disposition >= 0 && disposition < kDispositionCount)
        return std::string(kDispositionNames[disposition]);
    return "disposition " + std::to_string(disposition);
}

// The literal must stay as long as kOutcomeCount, or the comparison would end at its terminator.
bool allOutcomes(const char* outcomes) {
    return std::strncmp(outcomes, "YYYYYY", kOutcomeCount) == 0;
}

} // namespace

bool isComparedCall(const CallNode* node, bool withIncludes) {
    // An aligned group holds nullptr where a tree lacks the call, so null is a normal argument.
    // The root is accepted before its origin or definition is looked at.
    if (!node) return false;
    if (node->isRoot()) return true;
    if (node->origin == kOriginIncluded && !withIncludes) return false;
    return hasDefinition(node);
}

bool sameMeaning(const CallNode* a, const CallNode* b) {
    // Only what a line holds: a disposition for bids, lengths for suit bids.
    if (a->isBid() && a->disposition != b->disposition) return false;
    if (isSuitBid(a) && (a->minLength != b->minLength || a->maxLength != b->maxLength)) return false;
    // The qualifier is compared with its letter case here, though compareCalls ignores case:
    // "Weak" and "weak" are paired as one call and still differ in meaning.
    return a->artificial == b->artificial && std::strncmp(a->outcomes, b->outcomes, kOutcomeCount) == 0 &&
           a->description.view() == b->description.view() && std::strcmp(a->qualifier, b->qualifier) == 0;
}

// Converts to display text first and then scans the result. "4+!h", a line break and "weak" come
// out as '4+♥ ⏎ weak'. The pair of carriage return and line feed is consumed together as one mark,
// and a "!" without a suit letter after it stays.
std::string quotedText(std::string_view stored) {
    std::string shown = toDisplayText(stored);
    std::string out = "'";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') {
            out += " \u23ce ";
            ++i;
        } else if (shown[i] == '!' && i + 1 < shown.size() && markerSuit(shown[i + 1]) >= 0) {
            out += kSuitSymbols[markerSuit(shown[++i])];
        } else if (static_cast<unsigned char>(shown[i]) < 32) {
            // A lone control character becomes a space. The test casts to unsigned char so that
            // UTF-8 bytes from 128 up, negative where char is signed, do not end up here.
            out += ' ';
        } else {
            out += shown[i];
        }
    }
    return out + "'";
}

std::string callLabel(const CallNode* node) {
    std::string out = node->isRoot() ? std::string("the system") : auctionText(node);
    std::string conditions;
    // The range test comes before the name lookup, so a condition outside the table is left out of
    // the label instead of indexing past it.
    if (node->dealerCondition != kDealerAny && node->dealerCondition >= 0 &&
        node->dealerCondition < kDealerConditionCount)
        conditions = "dealer " + std::string(kDealerConditionNames[node->dealerCondition]);
    if (node->vulCondition != kVulAny && node->vulCondition >= 0 && node->vulCondition < kVulConditionCount) {
        if (!conditions.empty()) conditions += ", ";
        conditions += kVulConditionNames[node->vulCondition];
    }
    if (node->generic) conditions += conditions.empty() ? "generic" : ", generic";
    if (!conditions.empty() && !node->isRoot()) out += " [" + conditions + "]";
    return out;
}

// Values that say nothing are skipped: disposition 0, the full length range, all outcomes open.
// The parts are gathered first so that commas fall between those present, and an empty list means
// there is no agreement to print.
std::string meaningText(const CallNode* node) {
    std::vector<std::string> parts;
    if (node->disposition != 0 && node->isBid()) parts.push_back(dispositionName(node->disposition));
    if (isSuitBid(node) && (node->minLength != 0 || node->maxLength != kNoUpperLength))
        parts.push_back(lengthWords(node));
    if (node->artificial) parts.push_back("artificial");
    if (!allOutcomes(node->outcomes)) parts.push_back("contracts " + contractsText(node->outcomes));
    if (!node->description.empty()) parts.push_back(quotedText(node->description.view()));
    if (parts.empty()) return "no agreement";
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

std::vector<std::string> meaningChanges(const CallNode* from, const CallNode* to) {
    std::vector<std::string> out;
    // Compares the printed forms and adds an entry when they differ: lengths 5 and 6 give "minimum
    // length 5 → 6".
    auto change = [&out](std::string_view field, const std::string& a, const std::string& b) {
        if (a != b) out.push_back(std::string(field) + " " + a + std::string(kArrow) + b);
    };
    // On the root the qualifier field holds the system's name and the description its summary,
    // hence the separate labels.
    const bool root = from->isRoot();
    if (root) {
        change("name", quotedText(from->qualifier), quotedText(to->qualifier));
        change("summary", quotedText(from->description.view()), quotedText(to->description.view()));
    } else {
        change("qualifier", quotedText(from->qualifier), quotedText(to->qualifier));
    }
    if (from->isBid()) {
        change("disposition", dispositionName(from->disposition), dispositionName(to->disposition));
        if (from->strain != kStrainNotrump) {
            change("minimum length", std::to_string(from->minLength), std::to_string(to->minLength));
            change("maximum length", std::to_string(from->maxLength), std::to_string(to->maxLength));
        }
    }
    change("artificial", from->artificial ? "yes" : "no", to->artificial ? "yes" : "no");
    change("contracts", contractsText(from->outcomes), contractsText(to->outcomes));
    if (!root)
        change("description", quotedText(from->description.view()), quotedText(to->description.view()));
    return out;
}

std::string ledCardText(const char* holding, const char* leadCards, int choice) {
    std::string out;
    int position = 0;
    for (const char* h = holding; *h; ++h) {
        bool led = false;
        // Counts the cards of the holding that occur in leadCards and marks the one whose count
        // equals choice. With "Qxxx", "x" and 2, the queen is not counted and the second x is
        // marked: "Qx[x]x". The count starts at 1, so choice 0 marks nothing.
        if (std::strchr(leadCards, *h)) led = ++position == choice;
        std::string card = *h == 'T' ? std::string("10") : std::string(1, *h);
        out += led ? "[" + card + "]" : card;
    }
    return out;
}

// The arguments index the tables directly: contract must be 0 or 1, situation and priority 0 to 2.
std::string signalPlace(int contract, int situation, int priority) {
    static constexpr std::string_view kContracts[2] = {"against notrump", "against suits"};
    static constexpr std::string_view kSituations[3] = {"when partner leads", "when declarer leads",
                                                        "when discarding"};
    static constexpr std::string_view kPriorities[3] = {"1st", "2nd", "3rd"};
    return std::string(kContracts[contract]) + " " + std::string(kSituations[situation]) + ", " +
           std::string(kPriorities[priority]) + " priority";
}

std::vector<const BuiltInHolding*> leadTableHoldings(int table) {
    std::vector<const BuiltInHolding*> out;
    // Iterates by reference because the addresses are returned; they point into kBuiltInHoldings
    // and the caller must not free them. A holding restricted to neither kind of contract appears
    // in both tables.
    for (const BuiltInHolding& h : kBuiltInHoldings) {
        bool inTable = table == kLeadNotrump ? h.tables != kTablesSuitsOnly : h.tables != kTablesNotrumpOnly;
        if (inTable) out.push_back(&h);
    }
    return out;
}

std::string signalName(int method) {
    if (method >= 0 && method < kSignalMethodCount) return std::string(kSignalNamesPage[method]);
    return "method " + std::to_string(method);
}
