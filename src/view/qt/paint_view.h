// The paint pass of the bidding view. paintView composes the whole client area in the back
// buffer from EditorState and the tree, in this order: the frame, the labels, the card screen
// or card pages (through the hook table), the system header box at the root, the auction,
// the continuation list, the condition square, the description pop-up, and last, in the viewer
// layout, the card panel. The list's rows and places come from layOutContinuations
// (view/continuation_rows.h), which the pass asks first; the pass records headerBottom and the
// auction's, the card panel's and the pop-up's hit rectangles of view/hit_areas.h.
//
//   paintView(backBuffer, client, ratio, dirty)   the whole pass, into the caller's back buffer
//   drawSystemHeader(dc, client)                   the box with the system's name and summary
//   drawAuction(dc, client, band)                  the auction grid; AuctionBand::Main in the
//                                                  main window, AuctionBand::Define in the Define
//                                                  dialog's auction band
//   drawCurrentConditions(dc)                      the current position's condition square
#pragma once

#include "platform/platform.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

class DeviceContext;
struct WrittenText;

// When set, every text the paint pass writes is appended to it (tests read what was written
// where).
extern std::vector<WrittenText>* paintViewTrace;

enum class AuctionBand {
    // The main window: the grid at x 10 (editor layout) or 0 (viewer), its first call row at
    // y 70 or 22, hover and press highlights, tooltips; writes headerBottom and the auction's
    // hit rectangles.
    Main,
    // The Define dialog: the grid centred in `client`, its first call row 32 pixels below
    // client.top, the call being defined (editor.defineNode) highlighted and the last one
    // drawn; records nothing.
    Define,
};

// Composes the client area `client` (its left and top are 0) into `backBuffer`. The buffer is
// made, at `devicePixelRatio` device pixels per logical pixel, when it is null or no longer of
// that size and ratio; it then holds the whole new image. Otherwise only `dirty` (empty: the
// whole area) is drawn again, the rest of the buffer keeping what it shows. The hit rectangles
// are recorded in full either way.
void paintView(QImage& backBuffer, const Rect& client, qreal devicePixelRatio,
               const QRegion& dirty = QRegion());

void drawSystemHeader(DeviceContext& dc, const Rect& client);
// In the Define band `client` is the part of the dialog the band may use; the grid is as wide
// as in the main window (at most 380 pixels in the editor layout) and centred in it.
void drawAuction(DeviceContext& dc, const Rect& client, AuctionBand band);
void drawCurrentConditions(DeviceContext& dc);
