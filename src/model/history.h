// The history of edits: every change the user makes to the open system (Define, Delete,
// Paste, Merge, the carding dialog's Close, a new choice of conventions) is one step that Undo
// takes back and Redo makes again, and the modified flag (editor.clean) follows it.
//
// A step is a journal of what the model's operations did while the edit was open: a node's
// definition as it was before its first change, a node linked into the tree, a node (with its
// branch) unlinked from it, the carding values as they were. Each entry is undone by swapping:
// the definition held is exchanged with the node's, a linked node is unlinked again and kept,
// an unlinked one is linked back at its place. No node is ever copied or freed by Undo or
// Redo, so a node keeps its address, and the steps below and above it stay true. An edit that
// may change the whole system (Merge, the conventions) copies the system first, lets the
// change happen to the copy and keeps the original: Undo exchanges the two.
//
// Nodes that calls made while moving through the tree (a call made by clicking its row, the
// automatic Pass) are no edit: they carry no definition and are never written. Such nodes are
// only ever appended to a child list, so a node the history links back finds its neighbours.
//
// Depth is bounded by memory, not by a count: when the steps hold more than the budget (64 MB
// unless set otherwise) the oldest are dropped; the newest step always stays.
#pragma once

#include "model/carding.h"

#include <cstddef>
#include <string>

struct CallNode;

// Opens an edit named `label` ("Define 2♣"): until endEdit, every change the model's
// operations make to the tree is one step. `shownBefore` is the call Undo shows. An edit begun
// while one is open is part of the open one.
void beginEdit(std::string label, CallNode* shownBefore);
// Closes the edit; `shownAfter` is the call Redo shows. An edit that recorded nothing leaves no
// step. A step made while a step could be redone drops what could be redone. The system is
// then modified, unless the edit saved it (markSaved while open).
void endEdit(CallNode* shownAfter);
bool isEditOpen();

// Opens an edit that may replace the whole system: the open system is copied and the copy put
// in its place (editor.current and editor.copySource move to their copies); the original is
// kept for Undo. False when memory ran out: nothing changed and no edit is open.
bool beginSystemEdit(std::string label);
// The system as beginSystemEdit found it, while that edit is open (nullptr otherwise). It may
// be exchanged with the open one for a while (swapSnapshot), and must be exchanged back.
struct SystemSnapshot;
SystemSnapshot* systemEditOriginal();
// Puts the system back exactly as beginSystemEdit found it, frees what the edit made and
// closes the edit without a step (a Merge that failed or was cancelled).
void abandonSystemEdit();

// Told by the model's operations what they change while an edit is open (nothing otherwise,
// and nothing for nodes outside the open tree):
// the definition of `node` is about to change (its texts, disposition, lengths, marks, origin);
void noteNodeChange(CallNode* node);
// `node` was just linked under its parent;
void noteNodeCreated(CallNode* node);
// the carding values and cardingPresent were `before` and `presentBefore` and have changed.
void noteCardingChange(const CardingChoices& before, int presentBefore);
// deleteNode asks: true when the history unlinked `node` with its branch and keeps it (an edit
// is open); false when the caller must free it.
bool takeDeletedNode(CallNode* node);

// Undo / Redo of one step; false when there is none (or an edit is open). `shown` receives the
// call the step changed, in the open tree, or nullptr when it changed no call (carding).
bool undoEdit(CallNode** shown = nullptr);
bool redoEdit(CallNode** shown = nullptr);
bool canUndo();
bool canRedo();
// The names of the steps Undo and Redo would take; empty when there is none.
std::string undoLabel();
std::string redoLabel();

// The system was written to its file: undoing or redoing back to this point leaves it
// unmodified. Inside an edit the point is the end of that edit.
void markSaved();
// Forgets every step (Open, New, a host's open, the card chooser's Use). Ignored inside an
// edit: a New that an edit runs (the conventions reload) is part of it.
void resetHistory();
// Forgets every step whatever is open (for tests and shutdown).
void discardHistory();

void setHistoryBudget(std::size_t bytes);
// What the steps hold, in bytes, and how many steps there are (done and undone).
std::size_t historyBytes();
std::size_t historyStepCount();
