/*
 * Draws the box that explains one call, taken from the auction or from the continuation row that
 * is hovered or pressed. drawCallPopup finds the node, has popupBox work out the rectangle, then
 * paints from the heading down to the description. Its helpers share a line rectangle that is
 * shifted from step to step, and they count on smallFont and the pop-up's text colour being
 * selected when they start, so they restore both. The rectangle is kept in viewState.popupRect,
 * which the pointer code uses to repaint the box when the hover changes.
 */
#include "view/qt/call_popup.h"
#include "view/qt/view_accessible.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/qt/device_context.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/pointer_keys.h"
#include "view/qt/drawing.h"
#include "view/view_options.h"
#include "view/view_state.h"

#include <algorithm>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// The text offsets left + 5 and left + 245 and the wrap width of 240 are written out for this
// width; change them together.
constexpr int kPopupWidth = 250;
constexpr int kHeadingHeight = 23;

// The node the pop-up describes, and the left edge the pop-up starts from.
const CallNode* popupNode(int round, int seat, int& left) {
    // The root has no parent, so the walk stops there and it never matches. A matching auction
    // call takes precedence over a hovered row.
    for (const CallNode* n = editor.current; n && n->parent; n = n->parent) {
        if (n->round == round && n->seat == seat) {
            left = 422;
            return n;
        }
    }
    // kNoKey is -1, so the larger key is the one that is set, and with neither set the row is -1
    // and there is no pop-up.
    const int row = rowOfKey(std::max(viewState.offeredHover, viewState.offeredPressed));
    // A row equal to offeredCount is accepted: the page's rows run from 0 to offeredCount
    // inclusive, as in the pointer's hit test.
    if (row < 0 || row > viewState.offeredCount || row >= kOfferedRectLimit) return nullptr;
    left = 5;
    return viewState.offeredNode[row];
}

QString lengthText(const CallNode* node) {
    // Tested before equality, so that an open upper end is never printed as a number.
    if (node->maxLength >= kNoUpperLength)
        return node->minLength == 0 ? QStringLiteral("Any #") : QStringLiteral("%1+").arg(node->minLength);
    if (node->minLength == node->maxLength) return QString::number(node->minLength);
    return QStringLiteral("%1-%2").arg(node->minLength).arg(node->maxLength);
}

void moveVertically(Rect& r, int dy) {
    r.top += dy;
    r.bottom += dy;
}

// Where the pop-up of `node` stands, as tall as its description needs; `left` is the edge the
// editor layout starts it from.
Rect popupBox(DeviceContext& dc, const Rect& client, const CallNode* node, int left) {
    const bool editorMode = editor.editorMode != 0;
    const bool plainNotrump = node->level > 0 && node->strain == kStrainNotrump && !node->artificial;
    int height = 70;
    if (!node->description.empty()) {
        dc.selectFont(smallFont);
        // The result is added as the height of the wrapped text. The width must stay the 240
        // pixels drawCallPopup draws with, or the lines would break differently and the box would
        // not fit them.
        height += drawMarkedText(dc, left + 5, 59, left + 5 + 240, client.bottom - 50, node->description,
                                 true, true);
    }
    if (plainNotrump) height -= 20; // no length line

    // Both layouts end up 50 pixels above the client's bottom: the editor takes off 10 + 40 here,
    // the viewer 10 here and 40 below. In a 379-pixel editor client, bottom is 329, and a box of
    // height 70 has its top at 259.
    int bottom = client.bottom - 10 - 40 * (editorMode ? 1 : 0);
    int top = bottom - height;
    int right;
    if (!editorMode) {
        // The viewer ignores the left edge passed in and aligns to the right: a client 394 wide
        // gives right 389 and left 139, or 372 and 122 beside a visible scroll bar.
        right = client.right - 5;
        if (viewState.scrollBar && platform().isControlVisible(kControlScrollBar)) right -= kScrollBarWidth;
        left = right - kPopupWidth;
        top -= 40;
        bottom -= 40;
        // Out of the way of the row it describes: just below the auction instead.
        const int key = std::max(viewState.offeredPressed, viewState.offeredHover);
        // In the viewer a whole row answers to its label key, so other keys give -1 and leave the
        // box at the bottom.
        const int row = isRowLabelKey(key) ? rowOfKey(key) : -1;
        if (row >= 0 && row <= viewState.offeredCount && row < kOfferedRectLimit &&
            viewState.offeredRects[row].bottom >= top) {
            top = viewState.headerBottom + 10;
            bottom = top + height;
        }
    } else {
        right = left + kPopupWidth;
        // When the box fits below the header it goes to the left edge, even for an auction call;
        // otherwise it keeps the edge popupNode chose, 422 for an auction call, which puts it
        // beside the auction.
        if (top > viewState.headerBottom + 5) {
            left = 5;
            right = 5 + kPopupWidth;
        }
    }
    return {left, top, right, bottom};
}

// The length in the suit: "5+", "Any #", "4-5" or "1", the suit's symbol, and "s" unless it is
// exactly one card; `line` ends where it began, its left edge back at the pop-up's.
void drawLengthLine(DeviceContext& dc, const CallNode* node, Rect& line, int left) {
    // Passes, notrump and other calls without a suit draw nothing and leave the line as it was.
    if (node->level > 0 && node->strain >= kStrainClubs && node->strain <= kStrainSpades) {
        const QString length = lengthText(node);
        dc.drawText(length, line, Dt::VCenter | Dt::SingleLine);
        line.left += dc.textExtent(length).width;
        dc.selectFont(smallSuitFont);
        // The suit symbol is drawn 2 pixels higher than the text; the shift is undone before the
        // "s" follows.
        moveVertically(line, -2);
        dc.setTextColor(suitColor(node->strain));
        const QChar glyph(suitGlyphs[node->strain]);
        dc.drawText(QString(glyph), line, Dt::VCenter | Dt::SingleLine);
        line.left += dc.textWidth(glyph) - 2;
        moveVertically(line, 2);
        dc.setTextColor(foregroundOf(kColorPopupBackground));
        dc.selectFont(smallFont);
        if (!(node->minLength == 1 && node->maxLength == 1)) {
            line.left += 1;
            dc.drawText(QStringLiteral("s"), line, Dt::VCenter | Dt::SingleLine);
        }
        line.left = left + 5;
    }
}

// The possible outcomes on `line`, right-aligned from its right edge leftwards: "Def", "NT",
// then the suits from spades to clubs. Returns the line as the outcomes leave it.
Rect drawOutcomes(DeviceContext& dc, const CallNode* node, const Rect& line) {
    Rect out = line;
    // Each outcome drawn moves the right edge left by its own width, so the next one lands beside
    // it and absent ones leave no gap.
    if (node->outcomes[5] == 'Y') {
        dc.drawText(QStringLiteral("Def"), out, Dt::Right | Dt::VCenter | Dt::SingleLine);
        out.right -= dc.textExtent(QStringLiteral("Def")).width + 5;
    }
    if (node->outcomes[4] == 'Y') {
        dc.drawText(QStringLiteral("NT"), out, Dt::Right | Dt::VCenter | Dt::SingleLine);
        out.right -= dc.textExtent(QStringLiteral("NT")).width;
    }
    dc.selectFont(smallSuitFont);
    moveVertically(out, -3);
    for (int suit = kStrainSpades; suit >= kStrainClubs; --suit) {
        dc.setTextColor(kBlack);
        if (node->outcomes[suit] != 'Y') continue;
        if (suit == kStrainHearts || suit == kStrainDiamonds || viewOptions.fourColorSuits)
            dc.setTextColor(suitColor(suit));
        // A drawn diamond lowers itself and a club after it by one pixel. The shifts therefore add
        // up to 0 with a diamond (-3 + 1 + 2) and to -1 without, and the description below follows
        // the returned line.
        if (suit == kStrainDiamonds) moveVertically(out, 1);
        const QChar glyph(suitGlyphs[suit]);
        dc.drawText(QString(glyph), out, Dt::Right | Dt::VCenter | Dt::SingleLine);
        out.right -= dc.textWidth(glyph);
    }
    moveVertically(out, 2);
    dc.setTextColor(foregroundOf(kColorPopupBackground));
    dc.selectFont(smallFont);
    return out;
}

} // namespace

void drawCallPopup(DeviceContext& dc, const Rect& client, int round, int seat) {
    if (!editor.current) return;
    int left = 0;
    const CallNode* node = popupNode(round, seat, left);
    if (!node) return;
    const bool plainNotrump = node->level > 0 && node->strain == kStrainNotrump && !node->artificial;

    const Rect box = popupBox(dc, client, node, left);
    const int top = box.top;
    const int right = box.right;
    const int bottom = box.bottom;
    left = box.left;
    viewState.popupRect = box;
    setPopupSpokenName(spokenCall(node->level, node->strain, node));
    dc.selectBrush(brushOf(kColorPopupBackground));
    dc.roundRect(left, top, right, bottom, 8, 8);
    dc.selectBrush(brushOf(kColorPopupHeading));
    // Painted after the body, whose upper part it covers; the label and heading text must come
    // later still.
    dc.roundRect(left, top, right, top + kHeadingHeight, 8, 8);
    drawCallLabel(dc, left + 22, top, left + 72, top + kHeadingHeight, node->level, node->strain);

    std::string_view heading;
    // The node's own qualifier wins; the title of the included file is used only when there is
    // none.
    if (node->qualifier[0])
        heading = node->qualifier;
    else if (node->origin == kOriginIncluded && node->includeEntry && node->includeEntry->title[0])
        heading = node->includeEntry->title;
    if (!heading.empty()) {
        dc.setTextColor(foregroundOf(kColorPopupHeading));
        dc.selectFont(smallFont);
        dc.drawText(QStringLiteral("(%1)").arg(displayString(heading)),
                    {left + 72, top, right - 5, top + kHeadingHeight}, Dt::VCenter | Dt::SingleLine);
    }
    drawConditionSquare(dc, node->vulCondition, node->dealerCondition, left, top, left + 22, top + 22);

    // The disposition, and "Artificial" at the right.
    Rect line{left + 5, top + 22, left + 245, top + 44};
    dc.selectFont(smallFont);
    dc.setTextColor(foregroundOf(kColorPopupBackground));
    if (node->disposition >= 0 && node->disposition < kDispositionCount)
        dc.drawText(kDispositionNames[node->disposition], line, Dt::VCenter | Dt::SingleLine);
    if (node->artificial)
        dc.drawText(QStringLiteral("Artificial"), line, Dt::Right | Dt::VCenter | Dt::SingleLine);
    moveVertically(line, 20);

    drawLengthLine(dc, node, line, left);
    // Undoes the step down made above, matching the 20 pixels popupBox took off the height. The
    // right half of that line is free because plainNotrump excludes artificial calls, whose
    // "Artificial" stands there.
    if (plainNotrump) moveVertically(line, -20); // the outcomes share the disposition's line

    const Rect out = drawOutcomes(dc, node, line);

    // The description below a separating line.
    if (!node->description.empty()) {
        // Normally out.top is top + 42, or one less without a diamond, so the text starts at top +
        // 67 or 66 and the separating line lies 2 pixels above it. For a plain notrump both are 20
        // pixels higher.
        const int blockTop = out.top + 25;
        drawMarkedText(dc, left + 5, blockTop, left + 245, bottom, node->description, true, false);
        dc.moveTo(left, blockTop - 2);
        dc.lineTo(left + kPopupWidth, blockTop - 2);
    }
}
