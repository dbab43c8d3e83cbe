/*
 * Draws the button panel and the carding page from the rectangles and texts that the layout
 * functions return. paintCardingPage paints the title bar and the empty frame, then hands the
 * frame to one of three view painters. Font, brush and text colour are state of the device context
 * and last until the next selection, so the order of the select calls decides how later text and
 * shapes look.
 */
#include "cards/qt/card_painters_qt.h"

#include "cards/card_panel.h"
#include "cards/carding_page.h"
#include "model/carding.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/qt/device_context.h"
#include "view/qt/drawing.h"

#include <QString>

namespace {

constexpr int kCornerEllipse = 8;

// The returned function holds a reference to dc and must not outlive it. It measures in the font
// selected when it is called, so the font has to be selected before a layout is computed.
TextWidth widthIn(DeviceContext& dc) {
    return [&dc](std::string_view text) { return dc.textExtent(text).width; };
}

void selectColors(DeviceContext& dc, ColorId id) {
    dc.selectBrush(brushOf(id));
    dc.setTextColor(foregroundOf(id));
}

void paintCardingText(DeviceContext& dc, const Rect& frame) {
    dc.selectFont(smallFont);
    QString text = carding ? displayString(carding->description) : QString();
    // Each CR LF pair becomes one newline before the text is wrapped and drawn.
    text.replace("\r\n", "\n");
    dc.drawText(text, {frame.left + 5, frame.top, frame.right - 5, frame.bottom}, Dt::WordBreak);
}

void paintOpeningLeads(DeviceContext& dc, const Rect& frame) {
    dc.selectFont(smallFont);
    const OpeningLeadsLayout layout = layOutOpeningLeads(frame, widthIn(dc));
    selectColors(dc, kColorPopupHeading);
    const Rect& band = layout.headingBand;
    dc.rectangle(band.left, band.top, band.right, band.bottom);
    dc.drawText(std::string_view(kLeadTableHeadings[0]), layout.headingCells[0],
                Dt::SingleLine | Dt::VCenter);
    dc.drawText(std::string_view(kLeadTableHeadings[1]), layout.headingCells[1],
                Dt::SingleLine | Dt::VCenter);
    dc.moveTo(layout.dividerX, kCardingFrameTop);
    dc.lineTo(layout.dividerX, frame.bottom);
    // The led card's mark.
    dc.selectBrush(brushOf(kColorPopupBackground));
    for (const LeadHoldingRow& row : layout.rows) {
        for (const LeadLetter& letter : row.letters) {
            // The mark is filled, so it has to be drawn before its letter.
            if (letter.marked)
                dc.roundRect(letter.mark.left, letter.mark.top, letter.mark.right, letter.mark.bottom,
                             kCornerEllipse, kCornerEllipse);
            dc.drawText(letter.text, {letter.x, row.top, row.clipRight, frame.bottom}, Dt::SingleLine);
        }
    }
}

void paintDefensiveSignals(DeviceContext& dc, const Rect& frame) {
    dc.selectFont(smallFont);
    const DefensiveSignalsLayout layout = layOutDefensiveSignals(frame);
    // The text colour stays the title's.
    for (const SignalRow& row : layout.rows) {
        if (row.band) {
            dc.selectBrush(brushOf(kColorPopupHeading));
            // The band takes its height from the row but its sides from the frame, because the row
            // itself starts 5 pixels further in.
            dc.rectangle(frame.left, row.row.top, frame.right, row.row.bottom);
        }
        dc.drawText(row.text, row.row, Dt::SingleLine | Dt::VCenter);
    }
    // The divider comes after the rows, otherwise the heading bands would paint over it.
    dc.moveTo(layout.dividerX, kCardingFrameTop);
    dc.lineTo(layout.dividerX, frame.bottom);
}

} // namespace

void paintCardPanel(DeviceContext& dc, const Rect& client) {
    // The large font is selected before the layout because the button texts are measured in it.
    dc.selectFont(largeFont);
    for (const PanelButton& button : layoutCardPanel(client, widthIn(dc))) {
        selectColors(dc, static_cast<ColorId>(button.color));
        const Rect& r = button.rect;
        dc.roundRect(r.left, r.top, r.right, r.bottom, kCornerEllipse, kCornerEllipse);
        dc.drawText(button.text, r, Dt::SingleLine | Dt::Center | Dt::VCenter);
    }
}

void paintCardingPage(DeviceContext& dc, const Rect& client) {
    selectColors(dc, kColorMouseDown);
    // The bar's bottom is 35 and the frame's top is 34, so the two rectangles overlap by one
    // pixel.
    dc.rectangle(0, 0, client.right, kCardingTitleHeight);
    dc.selectFont(largeFont);
    dc.textOut(5, 5, cardingPageTitle());
    // On the summary page only the title bar is painted here, and the carding frame is left out.
    if (editor.rootPage == RootPage::CardSummary) return;
    const Rect frame = cardingFrame(client);
    dc.selectBrush(brushOf(kColorPopupBackground));
    dc.rectangle(frame.left, frame.top, frame.right, frame.bottom);
    switch (editor.cardingPage) {
    case kCardingSummaryView:
        paintCardingText(dc, frame);
        break;
    case kLeadsView:
        paintOpeningLeads(dc, frame);
        break;
    // Any other view number shows the signals, in step with the fallback in cardingPageTitle.
    default:
        paintDefensiveSignals(dc, frame);
        break;
    }
}
