#include "view/qt/paint_view.h"

#include "model/domains.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/platform.h"
#include "platform/qt/device_context.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/pointer_keys.h"
#include "view/qt/call_popup.h"
#include "view/qt/continuations.h"
#include "view/qt/drawing.h"
#include "view/view_state.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

std::vector<WrittenText>* paintViewTrace = nullptr;

namespace {

const QColor kBlack(0, 0, 0);

ColorId vulEntry(VulPart part) {
    switch (part) {
    case VulPart::NotVulnerable:
        return kColorNotVul;
    case VulPart::Vulnerable:
        return kColorVul;
    case VulPart::Either:
        break;
    }
    return kColorMaybeVul;
}

// The first child of `node` that continues the remembered path.
CallNode* pathChild(const CallNode* node) {
    for (CallNode* c = node->firstChild; c; c = c->nextSibling)
        if (c->onPath) return c;
    return nullptr;
}

// The tooltip above an auction cell: as wide as its text plus 10, kTooltipRise pixels above the
// cell (at the top of the view when the cell is too high for that), kept 5 pixels inside the
// client's right edge.
void drawAuctionTooltip(DeviceContext& dc, const Rect& client, const Rect& cell, const char* text) {
    dc.selectFont(smallFont);
    const int width = dc.textExtent(QString::fromLatin1(text)).width + 10;
    Rect tip = cell.top >= kTooltipRise
                   ? Rect{cell.left, cell.top - kTooltipRise, cell.left + width, cell.bottom - kTooltipRise}
                   : Rect{cell.left, 0, cell.left + width, 22};
    if (tip.right > client.right) {
        tip.right = client.right - 5;
        tip.left = tip.right - width;
    }
    drawTooltip(dc, tip, text);
}

} // namespace

namespace {

// Makes the back buffer anew when it is missing or no longer of the client's size and ratio;
// `dirty` is then emptied, since a new buffer is drawn whole. False without memory for it.
bool prepareBackBuffer(QImage& backBuffer, const Rect& client, qreal devicePixelRatio, QRegion& dirty) {
    const QSize pixels(static_cast<int>(std::ceil(client.right * devicePixelRatio)),
                       static_cast<int>(std::ceil(client.bottom * devicePixelRatio)));
    if (backBuffer.isNull() || backBuffer.size() != pixels ||
        backBuffer.devicePixelRatio() != devicePixelRatio) {
        backBuffer = QImage(pixels, QImage::Format_RGB32);
        backBuffer.setDevicePixelRatio(devicePixelRatio);
        dirty = QRegion(); // a new buffer holds nothing yet
    }
    return !backBuffer.isNull(); // without memory for it the next paint tries again
}

// Only what this pass draws can be hit.
void forgetPaintedHits() {
    for (Rect& r : viewState.panelButtonRects) {
        r.top = -2;
        r.bottom = -2;
    }
    viewState.rowButtonCount = 0;
    for (Rect& r : viewState.auctionCellRects)
        r = {};
}

// The background with its frame, the filter boxes' labels, and what covers the list's place: a
// card screen, or at the root a card page and the system header box.
void drawBackground(DeviceContext& dc, const Rect& client) {
    const CallNode* current = editor.current;
    const bool editorMode = editor.editorMode != 0;
    const bool atRoot = current == editor.root;

    // The background, with a one-pixel black frame.
    dc.selectBrush(brushOf(kColorWindowBackground));
    dc.rectangle(0, 0, client.right, client.bottom);

    dc.selectFont(smallFont);
    dc.setTextColor(foregroundOf(kColorWindowBackground));
    if (editor.cardScreen == CardScreen::None &&
        (editorMode || (atRoot && editor.rootPage == RootPage::Bidding))) {
        dc.drawText(QStringLiteral("Vul:"), {0, 14, 55, 100}, Dt::SingleLine | Dt::Right);
        dc.drawText(QStringLiteral("Dealer:"), {0, 14, 315, 100}, Dt::SingleLine | Dt::Right);
    }
    if (editorMode)
        dc.drawText(QStringLiteral("Continuations:"), {kEditorListLeft, 14, client.right, 100},
                    Dt::SingleLine);

    bool header = true;
    if (editor.cardScreen != CardScreen::None) {
        if (editor.cardScreen == CardScreen::Chooser) {
            dc.textOut(5, 45, QStringLiteral("Default Convention Cards:"));
            dc.textOut(5, 175, QStringLiteral("Your Convention Cards:"));
        }
        drawCardPanel(dc, client);
        dc.selectBrush(brushOf(kColorMouseDown));
        dc.setTextColor(foregroundOf(kColorMouseDown));
        dc.rectangle(0, 0, client.right, 35);
        dc.selectFont(largeFont);
        const char* title = editor.cardScreen == CardScreen::Chooser ? "Select a Convention Card:"
                            : editor.hostMode == 2                   ? "Conventions to include:"
                                                                     : "Conventions included:";
        dc.textOut(5, 5, QString::fromLatin1(title));
    } else if (!editorMode &&
               (editor.rootPage == RootPage::CardSummary || editor.rootPage == RootPage::Carding)) {
        if (atRoot) {
            drawCardingPage(dc, client);
        } else {
            header = false;
        }
    }

    if (header && atRoot) {
        if (editor.cardScreen == CardScreen::None && (editorMode || editor.rootPage == RootPage::CardSummary))
            drawSystemHeader(dc, client);
        else
            viewState.headerBottom = kRootHeaderBottom;
    }
}

// The pop-up of the call under the pointer or held, an auction call before a row. One that
// reaches out of the part being repainted (the pointer moved onto a call with a taller or a
// differently placed one) is repainted next, whole. Any part of it outside counts: a region
// "contains" a rectangle that it merely overlaps.
void drawPointedPopup(DeviceContext& dc, const Rect& client, const QRegion& dirty) {
    viewState.popupRect = {};
    if (viewState.auctionHover != kNoKey || viewState.auctionPressed != kNoKey) {
        const int key = std::max(viewState.auctionHover, viewState.auctionPressed);
        drawCallPopup(dc, client, roundOfKey(key), seatOfKey(key));
    } else if (viewState.offeredHover != kNoKey || viewState.offeredPressed != kNoKey) {
        drawCallPopup(dc, client, kRowPopup, kRowPopup);
    }
    const Rect& shown = viewState.popupRect;
    const QRect popup(shown.left, shown.top, shown.width(), shown.height());
    if (!dirty.isEmpty() && !popup.isEmpty() && !QRegion(popup).subtracted(dirty).isEmpty())
        platform().invalidateRect(shown);
}

} // namespace

void paintView(QImage& backBuffer, const Rect& client, qreal devicePixelRatio, const QRegion& dirtyPart) {
    QRegion dirty = dirtyPart;
    if (!prepareBackBuffer(backBuffer, client, devicePixelRatio, dirty)) return;

    QPainter painter(&backBuffer);
    if (!dirty.isEmpty()) painter.setClipRegion(dirty);
    DeviceContext dc(painter);
    dc.setDirtyRegion(dirty);
    dc.setTrace(paintViewTrace);

    forgetPaintedHits();
    // What the list shows, and what of it the pointer can hit, comes from the layout.
    const ContinuationPage page = layOutContinuations(client);

    const CallNode* current = editor.current;
    const bool editorMode = editor.editorMode != 0;
    drawBackground(dc, client);
    if (!editorMode && current && current->parent && editor.cardScreen == CardScreen::None)
        drawAuction(dc, client, AuctionBand::Main);
    drawContinuations(dc, client, page);
    if (editorMode && editor.cardScreen == CardScreen::None) {
        drawAuction(dc, client, AuctionBand::Main);
        drawCurrentConditions(dc);
    }
    drawPointedPopup(dc, client, dirty);

    // The card panel lies over everything else.
    if (!editorMode && editor.cardScreen == CardScreen::None) drawCardPanel(dc, client);
}

void drawSystemHeader(DeviceContext& dc, const Rect& client) {
    const CallNode* root = editor.root;
    if (!root) return;
    const bool editorMode = editor.editorMode != 0;
    std::string_view body = root->description;
    if (body.empty())
        body = editorMode
                   ? "Click the Define button below to enter a name for and summary of your bidding system."
                   : "System summary:";

    dc.selectFont(smallFont);
    const int left = editorMode ? 75 : 0;
    const int right = editorMode ? 325 : client.right;
    const int top = editorMode ? 114 : 34;
    const int height = drawMarkedText(dc, left + 10, top, right - 10, client.bottom - 40, body, true, true);
    const int limit = editor.hostWindow && editor.hostMode == 2 ? client.bottom - 180 : client.bottom - 145;
    const int bottom = std::min(top + height + 35, limit);

    dc.selectBrush(brushOf(kColorPopupBackground));
    dc.roundRect(left, top, right, bottom, 8, 8);
    if (!editorMode) viewState.headerBottom = bottom;

    dc.selectBrush(brushOf(kColorPopupHeading));
    dc.setTextColor(foregroundOf(kColorPopupHeading));
    dc.roundRect(left, top, right, top + 25, 8, 8);
    const std::string name = std::string("System name: ") + root->qualifier;
    drawMarkedText(dc, left + 10, top + 2, right - 10, top + 25, name, true, false);

    dc.setTextColor(foregroundOf(kColorPopupBackground));
    drawMarkedText(dc, left + 10, top + 30, right - 10, bottom, body, true, false);
}

namespace {

// The left edge, the first call row's top and the column width of an auction grid.
struct GridPlace {
    int x0;
    int y0;
    int cw;
};

// The heading row above the grid: the defending side in columns 0 and 2, the opening side in 1
// and 3, each in the colours of its vulnerability; with `toClientEdge` the last column reaches the
// client's right edge.
void drawAuctionHeading(DeviceContext& dc, const Rect& client, GridPlace grid, bool toClientEdge,
                        const CallNode* current) {
    dc.selectFont(smallFont);
    const VulSplit split =
        splitVulnerability(current == editor.root ? editor.vulFilter : current->vulCondition);
    const VulPart opening = editor.weOpen ? split.ours : split.theirs;
    const VulPart defending = editor.weOpen ? split.theirs : split.ours;
    const QString them = editor.weOpen ? QStringLiteral("They") : QStringLiteral("We");
    const struct {
        QString text;
        VulPart part;
    } headings[4] = {{them, defending},
                     {QStringLiteral("Responder"), opening},
                     {them, defending},
                     {QStringLiteral("Opener"), opening}};
    for (int i = 0; i < 4; ++i) {
        const int cellLeft = grid.x0 + i * grid.cw;
        int cellRight = grid.x0 + (i + 1) * grid.cw;
        if (toClientEdge && i == 3) cellRight = client.right;
        const ColorId entry = vulEntry(headings[i].part);
        dc.selectBrush(brushOf(entry));
        dc.setTextColor(foregroundOf(entry));
        dc.rectangle(i == 0 ? cellLeft : cellLeft - 1, grid.y0 - kRowHeight, cellRight, grid.y0);
        dc.drawText(headings[i].text, {cellLeft, grid.y0 - kRowHeight, cellRight, grid.y0},
                    Dt::Center | Dt::VCenter | Dt::SingleLine);
    }
}

// The passes before the opening bid, from the right: the dealer filter says how many seats
// pass before the opener; "(Pass)" where a seat may or may not have been the dealer.
void drawDealerPasses(DeviceContext& dc, GridPlace grid) {
    const int dealer = editor.dealerFilter;
    int seats = 1;
    if (dealer == kDealerAny || dealer == kDealerThreeOrFour)
        seats = 4;
    else if (dealer == kDealerOneOrTwo)
        seats = 2;
    else if (dealer >= 2 && dealer <= 4)
        seats = dealer;
    const int passes = seats - 1;
    if (passes > 0) {
        dc.selectFont(largeFont);
        dc.setTextColor(kBlack);
        for (int k = 0; k < passes; ++k) {
            const int column = 2 - k;
            const bool maybe =
                dealer == kDealerAny ||
                ((dealer == kDealerOneOrTwo || dealer == kDealerThreeOrFour) && k == passes - 1);
            dc.drawText(
                maybe ? QStringLiteral("(Pass)") : QStringLiteral("Pass"),
                {grid.x0 + column * grid.cw, grid.y0, grid.x0 + (column + 1) * grid.cw, grid.y0 + kRowHeight},
                Dt::Center | Dt::VCenter | Dt::SingleLine);
        }
    }
}

// One call of the auction in its cell: its highlight (hovered, pressed, the call at hand, or in
// the Define band the call being defined), its label and, in the main window, its tooltip.
void drawAuctionCall(DeviceContext& dc, const Rect& client, const Rect& cell, const CallNode* child,
                     const CallNode* target, bool main, bool editorMode) {
    const QBrush* highlight = nullptr;
    const int key = auctionKey(child->round, child->seat);
    if (!main) {
        if (child == editor.defineNode) highlight = brushOf(kColorBidDefined);
    } else if (viewState.auctionHover == key && viewState.auctionPressed == key) {
        highlight = brushOf(kColorMouseDown);
    } else if (viewState.auctionHover == key || viewState.auctionPressed == key) {
        highlight = brushOf(kColorMouseOver);
    } else if (child == target) {
        highlight = brushOf(kColorBidDefined);
    }
    if (highlight) {
        dc.selectBrush(highlight);
        dc.roundRect(cell.left + 3, cell.top - 1, cell.right - 6, cell.bottom, 8, 8);
    }
    drawCallLabel(dc, cell.left, cell.top, cell.right, cell.bottom, child->level, child->strain);

    if (main && editor.tooltips && (key == viewState.auctionHover || key == viewState.auctionPressed)) {
        const char* text = nullptr;
        if (child != target)
            text = "Click to go up to this call";
        else if (editorMode && target->origin != kOriginIncluded)
            text = "Click to define this call";
        if (text) drawAuctionTooltip(dc, client, cell, text);
    }
}

} // namespace

void drawAuction(DeviceContext& dc, const Rect& client, AuctionBand band) {
    const CallNode* root = editor.root;
    if (!root) return;
    const bool main = band == AuctionBand::Main;
    const int editorMode = editor.editorMode ? 1 : 0;
    const CallNode* current = editor.current ? editor.current : root;

    const int gridWidth = std::min(client.width(), 400 - 20 * editorMode);
    const int cw = gridWidth / 4;
    int x0, y0, last;
    if (main) {
        x0 = client.left + 10 * editorMode;
        y0 = client.top + (editorMode ? kEditorAuctionTop : kViewerAuctionTop);
        const CallNode* n = current;
        if (!editorMode && editor.constructive && n->parent) n = n->parent;
        last = y0 + kRowHeight * n->round;
    } else {
        x0 = client.left + (client.width() - gridWidth) / 2;
        y0 = client.top + 32;
        const CallNode* n = editor.defineNode ? editor.defineNode : current;
        last = y0 + kRowHeight * n->round;
    }
    const int gridRight = x0 + gridWidth;

    drawAuctionHeading(dc, client, {x0, y0, cw}, main && !editorMode, current);

    // The rows of calls; in the main editor layout one more when the next call starts a row.
    int bottom = last;
    if (main && editorMode && current->seat == 4) bottom += kRowHeight;
    bottom = std::min(bottom, y0 + kRowHeight * kAuctionRowLimit);
    if (main) viewState.headerBottom = bottom;
    dc.selectBrush(brushOf(kColorAuction));
    dc.rectangle(x0, y0 - 1, gridRight, bottom);

    drawDealerPasses(dc, {x0, y0, cw});

    // The calls along the remembered path, up to the current one (the call before the
    // automatic Pass in Constructive mode is the target, shown as the call at hand).
    const CallNode* target = current;
    if (editor.constructive && current->parent) target = current->parent;
    auto cellOf = [&](int round, int seat) {
        const int left = x0 + cw * (seat - 1);
        const int top = y0 + kRowHeight * (round - 1);
        return Rect{left, top, left + cw, top + kRowHeight};
    };
    const CallNode* node = root;
    const CallNode* lastDrawn = root;
    for (;;) {
        const CallNode* child = pathChild(node);
        if (child && child == current && !editorMode && editor.constructive) return;
        if (!child || child->parent == current) break;
        if (child->round >= 13) return;
        const Rect cell = cellOf(child->round, child->seat);
        const int index = auctionCellIndex(child->round, child->seat);
        if (main && index >= 0) viewState.auctionCellRects[index] = cell;

        drawAuctionCall(dc, client, cell, child, target, main, editorMode != 0);
        if (child == editor.defineNode) return;
        node = child;
        lastDrawn = child;
    }

    // The "?" of the next call, in the editor layout.
    if (!editorMode) return;
    if (lastDrawn->round >= kLastOfferedRound && lastDrawn->seat == 4) return;
    const int seat = lastDrawn->seat == 4 ? 1 : lastDrawn->seat + 1;
    const int round = lastDrawn->seat == 4 ? lastDrawn->round + 1 : lastDrawn->round;
    const Rect cell = cellOf(round, seat);
    const int index = auctionCellIndex(round, seat);
    if (main && index >= 0) viewState.auctionCellRects[index] = cell;
    drawCallLabel(dc, cell.left, cell.top, cell.right, cell.bottom, 0, 0);
}

void drawCurrentConditions(DeviceContext& dc) {
    const CallNode* current = editor.current;
    if (!current) return;
    const Rect& r = kConditionSquareRect;
    if (current->parent)
        drawConditionSquare(dc, current->vulCondition, current->dealerCondition, r.left, r.top, r.right,
                            r.bottom);
    else
        drawConditionSquare(dc, editor.vulFilter, editor.dealerFilter, r.left, r.top, r.right, r.bottom);
}
