#include "book/call_text.h"

#include "model/call_node.h"
#include "platform/text.h"

#include <vector>

bool isOwnSideCall(const CallNode* node) {
    if (node->generic) return true;
    return node->seat % 2 != node->weOpen;
}

std::string callText(int level, int strain) {
    if (level == 0) {
        switch (strain) {
        case kCallPass: return "P";
        case kCallDouble: return "X";
        case kCallRedouble: return "XX";
        default: return {};
        }
    }
    std::string out(1, static_cast<char>('0' + level));
    if (strain == kStrainNotrump)
        out += "NT";
    else if (strain >= 0 && strain < 4)
        out += kSuitSymbols[strain];
    return out;
}

std::string auctionText(const CallNode* node) {
    std::vector<const CallNode*> calls;
    for (const CallNode* n = node; n && !n->isRoot(); n = n->parent) calls.push_back(n);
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
    case 4: return "opener";
    case 2: return "responder";
    case 1: return "opener's LHO";
    default: return "opener's RHO";
    }
}

std::string lengthText(int minLength, int maxLength) {
    if (maxLength == kNoUpperLength) return minLength == 0 ? "Any #" : std::to_string(minLength) + "+";
    if (minLength == maxLength) return std::to_string(minLength);
    return std::to_string(minLength) + "-" + std::to_string(maxLength);
}
