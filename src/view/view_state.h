// The bidding view's own state, apart from the system, the modes and the file (EditorState):
// what the pointer is over and holds, the scroll position, the laid-out page of the continuation
// list (the offered-calls table), the hit lists and where the pop-up stands. There is one
// instance, `viewState`; resetViewState() returns it to its start-up values, as
// resetEditorState() does the editing state (tests and a second start run both).
#pragma once

#include "platform/platform.h"
#include "view/hit_areas.h"

struct CallNode;

struct ViewState {
    // The pointer's keys, -1 for none (view/pointer.h says what each holds), and how often the
    // view has taken the pointer's capture (0 or 1).
    int offeredHover = -1;
    int auctionHover = -1;
    int offeredPressed = -1;
    int auctionPressed = -1;
    int cardButtonHover = -1;
    int cardButtonPressed = -1;
    int captureCount = 0;

    // Scrolling: whether the scroll bar control exists, the list's first row shown, the rows
    // of the viewer's page, and the bottom of what the last paint drew above the list.
    bool scrollBar = false;
    int scrollOffset = 0;
    int pageRows = 0;
    int headerBottom = 0;

    // The offered-calls table: the page of the continuation list as layOutContinuations
    // (view/continuation_rows.h) laid it out; rows 0..offeredCount are valid, from y offeredTop.
    int offeredTop = 0;
    int offeredCount = -1;
    CallNode* offeredNode[kOfferedRowLimit] = {};
    int offeredLevel[kOfferedRowLimit] = {};
    int offeredStrain[kOfferedRowLimit] = {};

    // The hit lists (view/hit_areas.h), and where the description pop-up stands (empty when none
    // is shown).
    Rect offeredRects[kOfferedRectLimit] = {};
    Rect auctionCellRects[kAuctionCellLimit] = {};
    Rect panelButtonRects[kPanelButtonCount] = {};
    Rect rowButtonRects[kRowButtonLimit] = {};
    int rowButtonCommands[kRowButtonLimit] = {};
    int rowButtonCount = 0;
    Rect popupRect;
};

extern ViewState viewState;

// Returns every member to its start-up value.
void resetViewState();
// Lets go of `node` wherever the view's state holds it (the offered rows), or of every node
// with nullptr; a node that leaves the tree is never left referred to. The hook table's
// forgetNodes.
void forgetViewNodes(const CallNode* node);
