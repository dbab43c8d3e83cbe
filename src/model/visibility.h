// Which calls are legal after the current node, which defined nodes the filters and modes
// let the user see, and how the two filter boxes follow the current node.
#pragma once

struct CallNode;

// Whether Pass (1), Double (2) or Redouble (3) may follow editor.current.
bool isCallLegal(int kind);
// Whether a node's conditions fit the current filters (always in Editor mode).
bool matchesFilters(const CallNode* node);
// Makes the filters and both boxes show the conditions of the current node (Editor mode).
void syncFilters();
