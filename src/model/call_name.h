// A call as players write it, for the texts the program shows (Edit > Undo's "Define 2♣").
// Texts are UTF-8.
#pragma once

#include <string>

struct CallNode;

// The call alone: "1♣", "3NT", "P", "X", "XX" (the root gives an empty text).
std::string callName(int level, int strain);
// The node's call with its qualifier in braces when it has one: "2♦{weak}".
std::string callNameWithQualifier(const CallNode* node);
