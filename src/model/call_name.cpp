/*
 * Builds the display text of a call from a level and strain, or from a node, whose qualifier is
 * appended in braces.
 */
#include "model/call_name.h"

#include "model/call_node.h"
#include "platform/text.h"

namespace {

constexpr const char* kSuitSymbols[4] = {"\u2663", "\u2666", "\u2665", "\u2660"};

} // namespace

std::string callName(int level, int strain) {
    if (level == 0) {
        switch (strain) {
        case kCallPass:
            return "P";
        case kCallDouble:
            return "X";
        case kCallRedouble:
            return "XX";
        default:
            return {};
        }
    }
    std::string out(1, static_cast<char>('0' + level));
    // A strain outside 0..4 adds nothing, leaving just the level digit.
    if (strain == kStrainNotrump)
        out += "NT";
    else if (strain >= 0 && strain < 4)
        out += kSuitSymbols[strain];
    return out;
}

std::string callNameWithQualifier(const CallNode* node) {
    std::string out = callName(node->level, node->strain);
    // Tests the first byte, so qualifier must not be null; an empty text stands for none.
    if (node->qualifier[0]) out += '{' + toDisplayText(node->qualifier) + '}';
    return out;
}
