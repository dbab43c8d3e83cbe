/*
 * Turns the carding agreements into titles, texts and rectangles and draws nothing itself.
 * layOutOpeningLeads walks the two linked lists of holdings, asks shownLeadCards which card is led
 * and places letter after letter with the measuring function it is given. layOutDefensiveSignals
 * builds its rows from signalHeading and signalLine. Both take their row height from the same
 * division of the frame, and both read the global carding, which may be null: the leads view then
 * has headings only, the signals view shows method 0 everywhere.
 */
#include "cards/carding_page.h"

#include "model/carding.h"
#include "model/editor_state.h"

#include <cstdio>
#include <cstring>

namespace {

// The signals view needs exactly this many rows: three situations, each with one heading and three
// priorities.
constexpr int kRowsPerFrame = 12;

const char* const kSignalHeadings[2][3] = {
    {"Partner leads vs NT:", "Declarer leads vs NT:", "Discards vs NT:"},
    {"Partner leads vs suits:", "Declarer leads vs suits:", "Discards vs suits:"},
};

// The division rounds down, so up to 11 pixels stay free at the bottom. A frame bottom of 634
// gives (634 - 34) / 12 = 50.
int rowHeightOf(const Rect& frame) {
    return (frame.bottom - kCardingFrameTop) / kRowsPerFrame;
}

} // namespace

// The root page is tested first because the carding view does not matter on the summary page. Any
// view number other than the two tested gets the signals title.
std::string cardingPageTitle() {
    if (editor.rootPage == RootPage::CardSummary) return "Convention Card Summary";
    if (editor.cardingPage == kCardingSummaryView) return kCardingSummaryTitle;
    if (editor.cardingPage == kLeadsView) return kOpeningLeadsTitle;
    return kDefensiveSignalsTitle;
}

std::vector<ShownLeadCard> shownLeadCards(const LeadHolding& holding) {
    std::vector<ShownLeadCard> cards;
    const bool smallCardLed = holding.leadCards[0] == 'x';
    int count = 0;
    for (const char* p = holding.holding; *p; ++p) {
        ShownLeadCard card;
        card.text = *p == 'T' ? std::string("10") : std::string(1, *p);
        // The test uses the stored character, so a ten is looked up as 'T' although it is shown as
        // "10".
        const bool counts =
            smallCardLed ? card.text[0] == 'x' : std::strchr(holding.leadCards, *p) != nullptr;
        // The choice counts from 1. With holding "KQx", leadCards "KQ" and choice 2, the king
        // makes count 1 and the queen makes it 2, so the queen is marked. A choice of 0 marks
        // nothing.
        if (counts && ++count == holding.choice) {
            card.led = true;
            ++count; // no later card is marked
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

const char* signalHeading(int kind, int situation) {
    if (kind < 0 || kind > 1 || situation < 0 || situation > 2) return "";
    return kSignalHeadings[kind][situation];
}

// A method number out of range leaves the name empty, so priority 0 gives just "1. ".
std::string signalLine(int priority, int method) {
    const bool known = method >= 0 && method < kSignalMethodCount;
    char text[80];
    std::snprintf(text, sizeof text, "%i. %s", priority + 1,
                  known ? std::string(kSignalNamesPage[method]).c_str() : "");
    return text;
}

Rect cardingFrame(const Rect& client) {
    return {client.left, kCardingFrameTop, client.right, client.bottom - kCardingPanelHeight};
}

OpeningLeadsLayout layOutOpeningLeads(const Rect& frame, const TextWidth& smallTextWidth) {
    OpeningLeadsLayout layout;
    const int top = kCardingFrameTop;
    const int bottom = frame.bottom;
    const int width = frame.right;
    const int rowHeight = rowHeightOf(frame);
    layout.rowHeight = rowHeight;
    layout.headingBand = {frame.left, top, width, top + rowHeight};
    layout.headingCells[0] = {frame.left + 5, top, width, top + rowHeight};
    layout.headingCells[1] = {frame.left + 5 + width / 2, top, width, top + rowHeight};
    // All x positions are reckoned from 0 with frame.right as the width, so the layout expects a
    // frame whose left edge is 0.
    layout.dividerX = width / 2;
    if (!carding) return layout;

    const int columnWidth = width / 4;
    const int firstRow = top + rowHeight;
    for (int table = 0; table < 2; ++table) {
        // Columns are a quarter of the width. At width 800 the notrump table starts at 5 and is
        // clipped at 200, its second column runs from 205 to 400, and the suit table starts at
        // 405.
        int columnLeft = 5 + table * (width / 2);
        int clipRight = columnLeft + columnWidth - 5;
        int rowTop = firstRow;
        for (const LeadHolding* h = carding->leadTables[table]; h; h = h->next) {
            int x = columnLeft;
            LeadHoldingRow row;
            row.left = columnLeft;
            row.top = rowTop;
            row.clipRight = clipRight;
            for (ShownLeadCard& card : shownLeadCards(*h)) {
                LeadLetter letter;
                letter.text = std::move(card.text);
                const int textWidth = smallTextWidth(letter.text);
                if (card.led) {
                    letter.marked = true;
                    // The mark needs room on both sides of the text. For x 5 and a text 10 wide it
                    // spans 6 to 18, the text starts at 7 and the next letter at 19.
                    letter.mark = {x + 1, rowTop + 1, x + textWidth + 3, rowTop + rowHeight - 3};
                    x += 2;
                }
                letter.x = x;
                x += textWidth + (letter.marked ? 2 : 0);
                row.letters.push_back(std::move(letter));
            }
            layout.rows.push_back(std::move(row));
            rowTop += rowHeight;
            // rowTop is already the next row's top here. With bottom 634 and row height 50 the
            // rows start at 84 to 584; 634 exceeds 614, so the twelfth holding opens the next
            // column.
            if (rowTop > bottom - 20) {
                rowTop = firstRow;
                columnLeft += columnWidth;
                clipRight += columnWidth;
            }
        }
    }
    return layout;
}

DefensiveSignalsLayout layOutDefensiveSignals(const Rect& frame) {
    DefensiveSignalsLayout layout;
    const int width = frame.right;
    const int rowHeight = rowHeightOf(frame);
    layout.rowHeight = rowHeight;
    layout.dividerX = width / 2;
    for (int kind = 0; kind < 2; ++kind) {
        const int left = kind * width / 2 + 5;
        int rowTop = kCardingFrameTop;
        for (int situation = 0; situation < 3; ++situation) {
            // Only the notrump heading asks for the band, since one band serves both halves. The
            // notrump rows must stay first in the list: painted later, the band would cover the
            // suit heading at the same height.
            layout.rows.push_back(
                {signalHeading(kind, situation), {left, rowTop, frame.right, rowTop + rowHeight}, kind == 0});
            rowTop += rowHeight;
            for (int priority = 0; priority < 3; ++priority) {
                const int value = carding ? carding->signals[kind][situation][priority] : 0;
                layout.rows.push_back(
                    {signalLine(priority, value), {left, rowTop, frame.right, rowTop + rowHeight}, false});
                rowTop += rowHeight;
            }
        }
    }
    return layout;
}
