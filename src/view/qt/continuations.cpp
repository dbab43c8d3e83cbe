/*
 * Paints a ContinuationPage, reading the shared editor and viewState without changing them.
 * drawContinuations writes the heading, then hands each row to drawRow with its index on the page.
 * From that index drawRow forms the keys it compares with the hovered and pressed ones, which
 * decide the row's colours and its tooltip. The brush, font and text colour selected in the device
 * context carry over from one step to the next, so the order of the drawing calls matters.
 */
#include "view/qt/continuations.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/visibility.h"
#include "platform/qt/device_context.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/pointer_keys.h"
#include "view/qt/drawing.h"
#include "view/view_state.h"

#include <algorithm>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kQualifierBlue(0, 0, 255);

// The root is recognised by its missing parent, before round and seat are looked at. Below it the
// position alone decides: round 2, seat 3 gives "Opener's rebids:", and a position not named here
// gets the general heading.
const char* headingOf(const CallNode* current) {
    if (!current->parent) return "Opening bids:";
    if (current->round == 2 && current->seat == 1) return "Responses:";
    if (current->round == 2 && current->seat == 3) return "Opener's rebids:";
    if (current->round == 3 && current->seat == 1) return "Responder's rebids:";
    return "Continuations:";
}

// Selects an entry's brush and text colour.
void useEntry(DeviceContext& dc, ColorId id) {
    dc.selectBrush(brushOf(id));
    dc.setTextColor(foregroundOf(id));
}

// A call on the current path takes the auction colour whatever its kind. The level has to be
// tested before the strain because the numbers overlap: strain 1 is Pass at level 0 but diamonds
// in a bid.
ColorId labelEntry(const CallNode* node, int level, int strain) {
    if (node->onPath) return kColorAuction;
    if (level > 0) return kColorBidDefined;
    if (strain == kCallPass) return kColorPass;
    if (strain == kCallDouble) return kColorDbl;
    return kColorRdbl;
}

// Paints from back to front: the row's box, the label cell over its left end, then the texts and
// last the tooltip. row.node is null for a call without a definition, which still gets its box and
// label.
void drawRow(DeviceContext& dc, int k, const Rect& place, const ContinuationRow& row, bool leastLayout) {
    const CallNode* node = row.node;
    const int level = row.level;
    const int strain = row.strain;
    const int left = place.left;
    const int top = place.top;
    const int width = place.width();
    const bool editorMode = editor.editorMode != 0;
    const int hover = viewState.offeredHover;
    const int pressed = viewState.offeredPressed;
    const int bottom = top + kRowHeight;

    // The row, one pixel higher than its place so that neighbouring rows share a border line.
    const int wholeRowKey = editorMode ? rowKey(k) : rowLabelKey(k);
    // Hovered and pressed together show the mouse-down colours; just one of them, as when the
    // pointer has left a pressed row, shows mouse-over. Outside editor mode the row shares the
    // label's key, so both light up together.
    if (hover == wholeRowKey && pressed == wholeRowKey) {
        useEntry(dc, kColorMouseDown);
    } else if (hover == wholeRowKey || pressed == wholeRowKey) {
        useEntry(dc, kColorMouseOver);
    } else if (node && node->origin == kOriginIncluded) {
        // Rows of included calls use fixed colours, so the colour table does not affect them
        // unless the pointer highlights them.
        dc.selectBrush(DeviceContext::stockBrush(StockBrush::LightGray));
        dc.setTextColor(kBlack);
    } else {
        useEntry(dc, kColorContinuation);
    }
    dc.rectangle(left, top, left + width, bottom + 1);

    // The label cell.
    const int labelKey = rowLabelKey(k);
    // Only a highlighted label changes the text colour too; the other branches replace just the
    // brush and keep the row's text colour.
    if (hover == labelKey && pressed == labelKey)
        useEntry(dc, kColorMouseDown);
    else if (hover == labelKey || pressed == labelKey)
        useEntry(dc, kColorMouseOver);
    else if (node)
        dc.selectBrush(brushOf(labelEntry(node, level, strain)));
    else
        dc.selectBrush(brushOf(kColorContinuation));
    dc.rectangle(left, top, left + kLabelWidth, bottom + 1);
    // Has to be read before drawCallLabel, which leaves black or red behind; the description uses
    // it later.
    const QColor rowColor = dc.textColor();

    drawCallLabel(dc, left, top, left + kLabelWidth, bottom, level, strain);
    // drawCallLabel leaves a large font selected, while the marked texts and the width measured
    // below need the small one.
    dc.selectFont(smallFont);
    int x = left + kLabelWidth;
    // With left at 0 the square covers x 49 to 71, starting on the label cell's right border, and
    // the text begins at 77; below the root there is no square and it begins at 55. An undefined
    // call gets a square for conditions 0 and 0.
    if (!editor.current->parent) {
        drawConditionSquare(dc, node ? node->vulCondition : 0, node ? node->dealerCondition : 0, left + 49,
                            top, left + 71, bottom);
        x = left + 72;
    }
    x += 5;

    if (node) {
        if (node->qualifier[0]) {
            dc.setTextColor(kQualifierBlue);
            drawMarkedText(dc, x, top + 2, left + width, bottom, node->qualifier, true, false);
            x += dc.textExtent(std::string_view(node->qualifier)).width + 5;
        }
        if (!node->description.empty()) {
            // Undoes the qualifier's blue.
            dc.setTextColor(rowColor);
            // Beyond the least window a cut description says so; the pop-up shows it whole.
            if (leastLayout)
                drawMarkedText(dc, x, top + 2, left + width, bottom, node->description, true, false);
            else
                drawMarkedLine(dc, x, top + 2, left + width, bottom, node->description, true);
        }
    }

    if (editor.tooltips) {
        const char* tip = nullptr;
        if (hover == rowKey(k) || pressed == rowKey(k))
            tip = node && node->origin == kOriginIncluded ? "Click to make this call"
                                                          : "Click to make and define this call";
        else if (hover == labelKey || pressed == labelKey)
            tip = "Click to make this call";
        if (tip) {
            // Selected before measuring, since the box is sized from the text in the font
            // drawTooltip uses: a 200-pixel tip gets a 210-pixel box.
            dc.selectFont(smallFont);
            const int tipWidth = dc.textExtent(QString::fromLatin1(tip)).width + 10;
            drawTooltip(dc, {left + 5, top - kTooltipRise, left + 5 + tipWidth, top - 5}, tip);
        }
    }
}

} // namespace

void drawContinuations(DeviceContext& dc, const Rect& client, const ContinuationPage& page) {
    if (!page.shown) return;
    const CallNode* current = editor.current;
    if (page.heading) {
        // The heading's band lies directly above the first row, so page.top must already leave
        // kViewerHeading pixels for it.
        const Rect heading{client.left + 5, page.top - kViewerHeading, client.right, page.top};
        dc.setTextColor(foregroundOf(kColorWindowBackground));
        if (page.total == 0) {
            dc.selectFont(largeFont);
            dc.drawText(QString::fromLatin1(current->parent ? "All continuations are undefined."
                                                            : "All opening bids are undefined"),
                        heading, Dt::Center | Dt::VCenter | Dt::SingleLine);
        } else {
            dc.selectFont(smallFont);
            dc.drawText(QString::fromLatin1(headingOf(current)), heading, Dt::VCenter | Dt::SingleLine);
        }
    }
    const bool leastLayout = isLeastLayout(client);
    for (int k = 0; k < static_cast<int>(page.rows.size()); ++k)
        drawRow(dc, k, page.rowRect(k), page.rows[k], leastLayout);
}
