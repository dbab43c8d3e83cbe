/*
 * Builds a call path by recursion: the parent's path is appended before the node's own call, so
 * the text runs from the root downwards. A null or parentless node ends the recursion.
 */
#include "files/call_path.h"

#include "model/call_node.h"

void appendCall(std::string& out, const CallNode* node) {
    if (node->isBid()) {
        out += static_cast<char>('0' + node->level);
        out += kStrainLetters[node->strain];
    } else if (node->strain >= kCallPass && node->strain <= kCallRedouble) {
        // Other strains without a level add no letter.
        out += kLevelZeroLetters[node->strain];
    }
    if (node->qualifier[0]) {
        out += '{';
        out += node->qualifier;
        out += '}';
    }
}

void appendCallPath(std::string& out, const CallNode* node) {
    if (!node || !node->parent) return;
    appendCallPath(out, node->parent);
    appendCall(out, node);
}

std::string callPath(const CallNode* node) {
    std::string out;
    appendCallPath(out, node);
    return out;
}
