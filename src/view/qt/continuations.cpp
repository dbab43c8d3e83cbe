#include "view/qt/continuations.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/visibility.h"
#include "platform/qt/device_context.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/qt/drawing.h"

#include <algorithm>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kQualifierBlue(0, 0, 255);

// The viewer keeps its bottom band for the card panel and a heading above the list.
constexpr int kViewerBottomBand = 40;
constexpr int kViewerHeading = 25;
constexpr int kEditorListTop = 48;
constexpr int kLabelWidth = 50;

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

ColorId labelEntry(const CallNode* node, int level, int strain) {
    if (node->onPath) return kColorAuction;
    if (level > 0) return kColorBidDefined;
    if (strain == kCallPass) return kColorPass;
    if (strain == kCallDouble) return kColorDbl;
    return kColorRdbl;
}

void drawRow(DeviceContext& dc, int k, int left, int width, int top, CallNode* node, int level, int strain,
             bool leastLayout) {
    const bool editorMode = editor.editorMode != 0;
    const int hover = editor.offeredHover;
    const int pressed = editor.offeredPressed;
    const int bottom = top + kRowHeight;

    // The row, one pixel higher than its place so that neighbouring rows share a border line.
    const int rowKey = editorMode ? k : 1000 + k;
    if (hover == rowKey && pressed == rowKey) {
        useEntry(dc, kColorMouseDown);
    } else if (hover == rowKey || pressed == rowKey) {
        useEntry(dc, kColorMouseOver);
    } else if (node && node->origin == 1) {
        dc.selectBrush(DeviceContext::stockBrush(StockBrush::LightGray));
        dc.setTextColor(kBlack);
    } else {
        useEntry(dc, kColorContinuation);
    }
    dc.rectangle(left, top, left + width, bottom + 1);

    offeredRects[k] = {left, top, left + width, bottom};
    editor.offeredNode[k] = node;
    editor.offeredLevel[k] = level;
    editor.offeredStrain[k] = strain;

    // The label cell.
    const int labelKey = 1000 + k;
    if (hover == labelKey && pressed == labelKey)
        useEntry(dc, kColorMouseDown);
    else if (hover == labelKey || pressed == labelKey)
        useEntry(dc, kColorMouseOver);
    else if (node)
        dc.selectBrush(brushOf(labelEntry(node, level, strain)));
    else
        dc.selectBrush(brushOf(kColorContinuation));
    dc.rectangle(left, top, left + kLabelWidth, bottom + 1);
    const QColor rowColor = dc.textColor();

    drawCallLabel(dc, left, top, left + kLabelWidth, bottom, level, strain);
    dc.selectFont(smallFont);
    int x = left + kLabelWidth;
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
        if (hover == k || pressed == k)
            tip =
                node && node->origin == 1 ? "Click to make this call" : "Click to make and define this call";
        else if (hover == 1000 + k || pressed == 1000 + k)
            tip = "Click to make this call";
        if (tip) {
            dc.selectFont(smallFont);
            const int tipWidth = dc.textExtent(QString::fromLatin1(tip)).width + 10;
            drawTooltip(dc, {left + 5, top - 27, left + 5 + tipWidth, top - 5}, tip);
        }
    }
}

} // namespace

void drawContinuations(DeviceContext& dc, const Rect& client) {
    editor.offeredCount = -1;
    CallNode* current = editor.current;
    if (!current || current->round > kLastOfferedRound ||
        (current->round == kLastOfferedRound && current->seat == 4))
        return;
    const bool editorMode = editor.editorMode != 0;
    const int total = countContinuationRows();

    int rowsPerPage;
    int firstTop;
    if (editorMode) {
        rowsPerPage = editorPageRows(client);
        firstTop = kEditorListTop;
    } else {
        const int limit = client.bottom - kViewerBottomBand;
        rowsPerPage = std::max(0, (limit - editor.headerBottom - kViewerHeading) / kRowHeight);
        firstTop = limit - kRowHeight * rowsPerPage - 1;
        const Rect heading{client.left + 5, firstTop - kViewerHeading, client.right, firstTop};
        dc.setTextColor(foregroundOf(kColorWindowBackground));
        if (total == 0) {
            dc.selectFont(largeFont);
            dc.drawText(QString::fromLatin1(current->parent ? "All continuations are undefined."
                                                            : "All opening bids are undefined"),
                        heading, Dt::Center | Dt::VCenter | Dt::SingleLine);
        } else {
            dc.selectFont(smallFont);
            dc.drawText(QString::fromLatin1(headingOf(current)), heading, Dt::VCenter | Dt::SingleLine);
        }
    }
    // The tables hold a page of at most kOfferedRectLimit rows; a taller client area shows no more.
    rowsPerPage = std::min(rowsPerPage, kOfferedRectLimit);

    const int left = editorMode ? 400 : 0;
    int width = client.right - left;
    if (total > (editorMode ? rowsPerPage : editor.pageRows)) width -= kScrollBarWidth;
    editor.offeredTop = firstTop;
    const bool leastLayout = isLeastLayout(client);

    // The rows of the page: those from scrollOffset on, as many as it holds.
    int k = 0; // rows drawn
    int top = firstTop;
    for (const ContinuationRow& row : continuationRows(editor.scrollOffset + rowsPerPage)) {
        if (row.place < editor.scrollOffset) continue;
        drawRow(dc, k, left, width, top, row.node, row.level, row.strain, leastLayout);
        ++k;
        top += kRowHeight;
    }
    editor.offeredCount = k - 1;
}
