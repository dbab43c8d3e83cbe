// Where the elements of the view lie, which menu items and buttons are enabled, grayed or
// checked, the scroll bar of the continuation list, and what is repainted after a change.
// These run the real rules over the platform's primitives. Code below the view reaches them
// through the hook table (model/upper_hooks.h), which the app fills with them.
#pragma once

#include "platform/platform.h"

// SM_CXVSCROLL: the width of a vertical scroll bar.
constexpr int kScrollBarWidth = 17;
constexpr int kRowHeight = 22;
constexpr int kEditorPageRows = 15;

// Where the parts of the view stand (logical pixels of the least window).
constexpr int kEditorListLeft = 400;  // the editor layout's continuation list, right of the auction
constexpr int kEditorListTop = 48;    // its first row, and the top of its scroll bar
constexpr int kLabelWidth = 50;       // a continuation row's label cell
constexpr int kViewerBottomBand = 40; // the viewer's card panel band, never part of the list
constexpr int kViewerHeading = 25;    // the viewer's heading above the list ("Responses:")
constexpr int kEditorAuctionTop = 70; // the first call row of the auction grid
constexpr int kViewerAuctionTop = 22;
constexpr int kAuctionRowLimit = 12; // the auction grid shows at most 12 call rows
// At the root, where neither an auction nor a header box is drawn, the viewer's list may start here.
constexpr int kRootHeaderBottom = 44;
// The editor layout's square of the current position's conditions, between the two filter boxes;
// its frame reaches one pixel past the right and bottom edges.
constexpr Rect kConditionSquareRect{205, 10, 227, 32};
// A tooltip box stands this far above the top of the element it explains.
constexpr int kTooltipRise = 27;

// The rows of a page of the editor layout's list: 15 in the least window, one more for every
// 22 pixels of extra height, at most what the offered-calls table holds.
int editorPageRows(const Rect& client);
// Whether `client` is the present layout's least client area (694 x 379 in the editor layout,
// 394 x 450 in the viewer's): the layout exactly as its coordinates give it. A larger window
// cuts a description that does not fit its row with an ellipsis.
bool isLeastLayout(const Rect& client);

void refreshView();
void resetScroll();
void invalidateView(bool update);
// What the scroll bar asks of the list. The values are the scroll codes the platform layer
// passes (SB_LINEUP 0 .. SB_ENDSCROLL 8); the thumb's tracking and the end of scrolling ask
// nothing, and neither does any other code.
enum class ScrollAction {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2, // a page less one row
    PageDown = 3,
    ThumbPosition = 4, // to the released thumb's position
    ThumbTrack = 5,
    EndScroll = 8,
};
void onVerticalScroll(ScrollAction action, int thumbPosition = 0);
