// Which calls are legal after the current node, which defined nodes the filters and modes
// let the user see, how many continuation rows the current position has, and how the two
// filter boxes follow the current node.
#pragma once

struct CallNode;

// Whether Pass (1), Double (2) or Redouble (3) may follow editor.current.
bool isCallLegal(int kind);
// Whether a node's conditions fit the current filters (always in Editor mode).
bool matchesFilters(const CallNode* node);
// How many rows the call (level, strain) takes after `parent`.
int countCallChoices(const CallNode* parent, int level, int strain);
// The number of continuation rows after editor.current.
int countContinuationRows();
// Makes the filters and both boxes show the conditions of the current node (Editor mode).
void syncFilters();
