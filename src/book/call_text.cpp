/*
 * Turns nodes of the call tree into display text, reading the nodes and changing nothing.
 * auctionText climbs the parent links to collect the calls, then writes them in playing order,
 * with isOwnSideCall deciding on the parentheses and callText giving each name. The length
 * functions work from plain numbers.
 */
#include "book/call_text.h"

#include "model/call_name.h"
#include "model/call_node.h"
#include "platform/text.h"

#include <vector>

// The seat's parity is compared with weOpen: with weOpen 1, seat 2 gives 0 and is ours, seat 3
// gives 1 and is theirs.
bool isOwnSideCall(const CallNode* node) {
    if (node->generic) return true;
    return node->seat % 2 != node->weOpen;
}

bool carriesDefinition(const CallNode* node) {
    // A double marked artificial but without a description stops here and counts as undefined.
    if (!node->isBid() && node->description.empty()) return false;
    return node->disposition != 0 || node->minLength != 0 || node->maxLength != kNoUpperLength ||
           node->artificial || !node->description.empty();
}

std::string callText(int level, int strain) {
    return callName(level, strain);
}

std::string auctionText(const CallNode* node) {
    std::vector<const CallNode*> calls;
    for (const CallNode* n = node; n && !n->isRoot(); n = n->parent)
        calls.push_back(n);
    std::string out;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        const CallNode* c = *it;
        if (!out.empty()) out += " \u2013 ";
        bool theirs = !isOwnSideCall(c);
        if (theirs) out += '(';
        out += callText(c->level, c->strain);
        if (c->qualifier[0]) {
            out += '{';
            out += toDisplayText(c->qualifier);
            out += '}';
        }
        if (theirs) out += ')';
    }
    return out;
}

std::string_view callerName(const CallNode* node) {
    switch (node->seat) {
    case 4:
        return "opener";
    case 2:
        return "responder";
    case 1:
        return "opener's LHO";
    default:
        return "opener's RHO";
    }
}

void appendLengthText(std::string& out, int minLength, int maxLength) {
    // Lengths are single digits (0 to 8).
    auto digit = [](int n) { return static_cast<char>('0' + (n < 0 ? 0 : n > 9 ? 9 : n)); };
    // The open upper end is tested first, so kNoUpperLength is never written as a digit. A closed
    // range from zero keeps its zero: 0 and 3 give 0-3.
    if (maxLength == kNoUpperLength) {
        if (minLength == 0) {
            out += "Any #";
        } else {
            out += digit(minLength);
            out += '+';
        }
    } else if (minLength == maxLength) {
        out += digit(minLength);
    } else {
        out += digit(minLength);
        out += '-';
        out += digit(maxLength);
    }
}

std::string lengthText(int minLength, int maxLength) {
    std::string out;
    appendLengthText(out, minLength, maxLength);
    return out;
}
