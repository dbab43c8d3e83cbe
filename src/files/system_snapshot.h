// A deep copy of the open system, taken before an operation that may fail half-way (File >
// Merge) and put back when it does: the tree with the current position and the copy source,
// the include list, the carding agreements, baseCardName, cardingPresent and clean.
#pragma once

#include "files/system_format.h"
#include "model/carding.h"
#include "model/editor_state.h"

#include <string>

struct CallNode;
struct IncludeEntry;

struct SystemSnapshot {
    CallNode* root = nullptr; // owned until restored or discarded
    IncludeEntry* includeList = nullptr;
    CallNode* current = nullptr;    // the copy of editor.current
    CallNode* copySource = nullptr; // the copy of editor.copySource
    std::string baseCardName;
    int cardingPresent = 0;
    int clean = 1;
    bool hasCarding = false;
    int notrumpChoices[kNotrumpHoldingCount] = {};
    int suitChoices[kSuitHoldingCount] = {};
    int signals[2][3][3] = {};
    char cardingText[kCardingTextBuffer] = {};
};

// Copies the open system into `snapshot`; false when memory ran out (nothing is then held).
bool takeSnapshot(SystemSnapshot& snapshot);
// Frees the open system and puts the copy in its place; the snapshot is empty afterwards.
void restoreSnapshot(SystemSnapshot& snapshot);
// Frees what the snapshot holds.
void discardSnapshot(SystemSnapshot& snapshot);
