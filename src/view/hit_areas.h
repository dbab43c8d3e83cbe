// Where the elements of the bidding view stand: the hit lists, the rectangles that the pointer
// handlers hit-test, kept in the view's state (view/view_state.h). The continuation rows are laid
// out without a paint (layOutContinuations in view/continuation_rows.h); the rest the paint pass
// writes as it draws, the card panel painter (called from the paint pass) its buttons.
//
//   offeredRects[k]       continuation row k of the page (the offered-calls table beside it
//                         holds the row's node and call); valid up to offeredCount
//   auctionCellRects[i]   the auction call at round r, seat s, with i = r * 5 + s (rounds 0..19,
//                         seats 0..4), and the "?" placeholder of the next call. Every paint
//                         empties them first, so that only what it drew can be hit
//   panelButtonRects[i]   column button i (0 lowest .. 3) of the card panel; the paint pass sets
//                         the top and bottom of each to -2 (an empty rectangle) before drawing
//   rowButtonRects[i], rowButtonCommands[i]
//                         row button i (left to right) and the menu command it sends; the
//                         first rowButtonCount entries are valid (0 at the start of each paint)
//   popupRect             where the description pop-up was drawn; empty when none was
//
// Rectangles contain their left and top edges, not their right and bottom ones.
#pragma once

#include "platform/platform.h"

// The offered-calls table holds this many rows: a page of a window as tall as a large screen
// (the editor layout's least window shows 15).
constexpr int kOfferedRowLimit = 64;
constexpr int kOfferedRectLimit = kOfferedRowLimit;
constexpr int kAuctionCellLimit = 100;
constexpr int kPanelButtonCount = 4;
constexpr int kRowButtonLimit = 4;

// The index of an auction position in auctionCellRects; -1 outside the table.
constexpr int auctionCellIndex(int round, int seat) {
    const int i = round * 5 + seat;
    return round >= 0 && seat >= 0 && seat <= 4 && i < kAuctionCellLimit ? i : -1;
}

// Empties every rectangle of the view's state (tests and a fresh start).
void clearHitAreas();
