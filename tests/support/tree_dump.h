// Every node of a tree, depth first, with every field a call line can set: what tests and fuzz
// targets compare to tell whether two readings built the same tree.
#pragma once

#include "files/call_path.h"
#include "model/call_node.h"

#include <string>

inline void dumpTree(const CallNode* node, std::string& out) {
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        out += callPath(c) + " w" + std::to_string(c->weOpen) + " g" + std::to_string(c->generic) + " d" +
               std::to_string(c->dealerCondition) + " v" + std::to_string(c->vulCondition) + " o" +
               std::to_string(c->origin) + " " + std::to_string(c->disposition) +
               std::to_string(c->minLength) + std::to_string(c->maxLength) + std::to_string(c->artificial) +
               c->outcomes + " " + c->description.str() + "\n";
        dumpTree(c, out);
    }
}
