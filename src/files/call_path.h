// Call paths in the notation of the system file: "1C{strong}1DP" from the root's first child
// down to a node. The bookmark of the settings file and the host link use it too.
#pragma once

#include <string>

struct CallNode;

// Appends the call of one node: its level digit and strain letter, or P, D, R; then
// "{qualifier}" when the qualifier is not empty.
void appendCall(std::string& out, const CallNode* node);
// Appends the path of `node` (nothing for the root; the root's name is never part of it).
void appendCallPath(std::string& out, const CallNode* node);
std::string callPath(const CallNode* node);
