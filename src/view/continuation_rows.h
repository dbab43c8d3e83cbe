// The rows of the continuation list for the current state, without painting: every row the
// list offers (not only the page shown), in the order the list shows them, and the page of
// them that the view shows. The paint pass draws the page it is given; the pointer, the
// keyboard, the focus ring, the scroll range and accessibility read the same rows.
//
//   continuationRows(upTo)       the whole list (or its first upTo rows); continuationRowCount()
//   continuationPage(client)     the rows of the page shown in `client`, with their places
//   layOutContinuations(client)  continuationPage, recorded as the offered-calls table and the
//                                rows' hit rectangles, which the pointer reads
#pragma once

#include "platform/platform.h"
#include "view/layout.h"
#include "view/view_state.h"

#include <vector>

struct CallNode;

enum class RowKind {
    Defined,   // a call of the system
    Undefined, // a call not yet in the tree, offered by the editor layout
    Included,  // a call an included file made
};

struct ContinuationRow {
    int level = 0;
    int strain = 0;
    CallNode* node = nullptr; // nullptr for an undefined call
    RowKind kind = RowKind::Undefined;
    int place = 0; // the row's index in the whole list; the page shows it as place - scrollOffset
};

// The rows after editor.current under the present modes and filters, the first `upTo` of them
// (a page needs no more than the rows up to its last); empty where the list shows nothing
// (beyond the last offered round).
std::vector<ContinuationRow> continuationRows(int upTo = 1 << 30);
// How many rows the whole list has.
int continuationRowCount();

// The page of the list in the client area `client`.
struct ContinuationPage {
    bool shown = false;   // whether the view shows the list at all (a viewer's card page does not)
    bool heading = false; // the viewer's heading above the rows ("Responses:")
    int total = 0;        // the rows of the whole list
    int rowsPerPage = 0;  // how many rows the page has room for
    int top = 0;          // the top of its first row
    int left = 0;         // the rows' left edge and width (less the scroll bar when the list
    int width = 0;        // needs one)
    std::vector<ContinuationRow> rows; // the rows shown, from the scroll offset on
    // Row k of the page, as the pointer hits it (its bottom edge excluded).
    Rect rowRect(int k) const {
        return {left, top + k * kRowHeight, left + width, top + (k + 1) * kRowHeight};
    }
};

ContinuationPage continuationPage(const Rect& client);
// The page, recorded in the view's offered-calls table and offeredRects (view/view_state.h)
// for the pointer.
ContinuationPage layOutContinuations(const Rect& client);
