// A deep copy of the open system: the tree with the current position and the copy source, the
// include list, the carding values, baseCardName, cardingPresent and clean. File > Merge and
// the conventions manager take one before they change the system; the history keeps the
// system as it was in one to take such a change back.
#pragma once

#include "model/carding.h"

#include <cstddef>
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
    CardingChoices carding;
};

// Copies the open system into `snapshot`; false when memory ran out (nothing is then held).
bool takeSnapshot(SystemSnapshot& snapshot);
// Frees the open system and puts the copy in its place; the snapshot is empty afterwards.
void restoreSnapshot(SystemSnapshot& snapshot);
// Exchanges the open system with the one the snapshot holds (tree, position, copy source,
// include list, carding, base card); clean stays as it is. Nothing is copied or freed, so
// every node keeps its address in whichever system it belongs to.
void swapSnapshot(SystemSnapshot& snapshot);
// Frees what the snapshot holds.
void discardSnapshot(SystemSnapshot& snapshot);
// The memory the snapshot's tree holds: its nodes with their texts.
std::size_t snapshotBytes(const SystemSnapshot& snapshot);
