#include "view/hit_areas.h"

Rect offeredRects[kOfferedRectLimit];
Rect auctionCellRects[kAuctionCellLimit];
Rect panelButtonRects[kPanelButtonCount];
Rect rowButtonRects[kRowButtonLimit];
int rowButtonCommands[kRowButtonLimit];
int rowButtonCount = 0;
Rect popupRect;

void clearHitAreas() {
    for (Rect& r : offeredRects)
        r = {};
    for (Rect& r : auctionCellRects)
        r = {};
    for (Rect& r : panelButtonRects)
        r = {0, -2, 0, -2};
    for (Rect& r : rowButtonRects)
        r = {};
    for (int& c : rowButtonCommands)
        c = 0;
    rowButtonCount = 0;
    popupRect = {};
}
