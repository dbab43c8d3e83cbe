/*
 * Resets the view's hit rectangles and row buttons to match nothing.
 */
#include "view/hit_areas.h"

#include "view/view_state.h"

void clearHitAreas() {
    for (Rect& r : viewState.offeredRects)
        r = {};
    for (Rect& r : viewState.auctionCellRects)
        r = {};
    // Equal edges enclose no point, since right and bottom are excluded.
    for (Rect& r : viewState.panelButtonRects)
        r = {0, -2, 0, -2};
    for (Rect& r : viewState.rowButtonRects)
        r = {};
    for (int& c : viewState.rowButtonCommands)
        c = 0;
    viewState.rowButtonCount = 0;
    viewState.popupRect = {};
}
