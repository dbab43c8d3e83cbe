/*
 * Checks the carding page as data: its title, its frame, and the rows that layOutOpeningLeads and
 * layOutDefensiveSignals compute from the global carding record. Nothing is drawn; a test passes a
 * frame, changes a choice or signal if it needs to, and reads positions, texts and marks from the
 * returned layout. Both layouts split the frame into a notrump half on the left and a suit half on
 * the right, and list the notrump rows first.
 */
#include "cards/carding_page.h"

#include "cards_fixture.h"

#include <map>

namespace {

// The ten is shown as "10", so it measures 14 pixels where other cards take 7.
int sevenPerCharacter(std::string_view text) {
    return static_cast<int>(text.size()) * 7;
}

class CardingPage : public CardsTest {
  protected:
    // Each holding's letters joined, with the led card in brackets: "xx" leading the first x
    // is "[x]x".
    static std::vector<std::string> marked(const OpeningLeadsLayout& layout) {
        std::vector<std::string> rows;
        for (const LeadHoldingRow& row : layout.rows) {
            rows.emplace_back();
            for (const LeadLetter& l : row.letters)
                rows.back() += l.marked ? "[" + l.text + "]" : l.text;
        }
        return rows;
    }
};

TEST_F(CardingPage, TitlesFollowThePageAndTheView) {
    editor.rootPage = RootPage::CardSummary;
    EXPECT_EQ(cardingPageTitle(), "Convention Card Summary");
    editor.rootPage = RootPage::Carding;
    EXPECT_EQ(cardingPageTitle(), "Defensive Carding Summary");
    editor.cardingPage = 1;
    EXPECT_EQ(cardingPageTitle(), "Defensive Signals");
    editor.cardingPage = 2;
    EXPECT_EQ(cardingPageTitle(), "Opening Leads");
    // A page number without a title of its own falls back to the signals title.
    editor.cardingPage = 7;
    EXPECT_EQ(cardingPageTitle(), "Defensive Signals");
    // The frame stops at 300 of the client's 450 pixels, which leaves the space below it to the
    // panel buttons.
    EXPECT_EQ(cardingFrame({0, 0, 394, 450}), (Rect{0, 34, 394, 300}));
}

TEST_F(CardingPage, DefaultLeadsMarkTheLedCardAndShowTheTenAs10) {
    const OpeningLeadsLayout layout = layOutOpeningLeads({0, 34, 394, 321}, sevenPerCharacter);
    const std::vector<std::string> rows = marked(layout);
    // 22 notrump holdings and then 18 for suits, so a suit row's index is 22 plus its place in
    // that table.
    ASSERT_EQ(rows.size(), 22u + 18u);
    // Notrump table first: xxx leads the first x, Qxx the second, AKx the king.
    EXPECT_EQ(rows[1], "[x]xx");
    EXPECT_EQ(rows[4], "Qx[x]");
    EXPECT_EQ(rows[9], "A[K]x");
    EXPECT_EQ(rows[13], "[10]98");
    EXPECT_EQ(rows[15], "[A]KJ10");
    // The suit table: xxx leads the third x; AK the ace.
    EXPECT_EQ(rows[22 + 1], "xx[x]");
    EXPECT_EQ(rows[22 + 9], "[A]K");
    EXPECT_EQ(rows[22 + 10], "A[K]x");
    EXPECT_EQ(rows[22 + 17], "Q[10]9");
}

TEST_F(CardingPage, LeadRowsFillTwoColumnsPerHalfOfElevenRows) {
    // A frame from 34 to 321: rows of 23 pixels, a new column after 11 holdings.
    const OpeningLeadsLayout layout = layOutOpeningLeads({0, 34, 394, 321}, sevenPerCharacter);
    // The frame is 287 pixels high; the heading and eleven rows of 23 take 276 of them.
    EXPECT_EQ(layout.rowHeight, 23);
    EXPECT_EQ(layout.headingBand, (Rect{0, 34, 394, 57}));
    EXPECT_EQ(layout.dividerX, 197);
    std::map<int, int> holdingsPerColumn;    // column left -> holdings there
    std::map<int, std::pair<int, int>> tops; // column left -> first and last row top
    for (const LeadHoldingRow& row : layout.rows) {
        ++holdingsPerColumn[row.left];
        // Integer division makes 394 / 4 = 98, so the column at 5 is clipped at 98, five pixels
        // before the next one starts at 103.
        EXPECT_EQ(row.clipRight, row.left + 394 / 4 - 5);
        // Only a column's first row is inserted; later rows just move the second value, so the
        // pair ends up as first and last top.
        auto [it, fresh] = tops.try_emplace(row.left, row.top, row.top);
        if (!fresh) it->second.second = row.top;
    }
    // Notrump columns start at 5 and 103, the suits' at 202 and 300.
    EXPECT_EQ(holdingsPerColumn, (std::map<int, int>{{5, 11}, {103, 11}, {202, 11}, {300, 7}}));
    EXPECT_EQ(tops[5], std::make_pair(57, 57 + 10 * 23));
    EXPECT_EQ(tops[300], std::make_pair(57, 57 + 6 * 23));
}

TEST_F(CardingPage, TheMarkSitsBehindTheLetterWhichMovesTwoPixelsRight) {
    const OpeningLeadsLayout layout = layOutOpeningLeads({0, 34, 394, 321}, sevenPerCharacter);
    // The first holding, "xx" against notrump, leads its first x.
    const LeadLetter& first = layout.rows[0].letters[0];
    const LeadLetter& second = layout.rows[0].letters[1];
    ASSERT_TRUE(first.marked);
    // The row starts at 5 and 57, so the mark runs from 6 to 15 across and from 58 to 77 down,
    // around a letter 7 wide.
    EXPECT_EQ(first.mark, (Rect{6, 58, 5 + 7 + 3, 57 + 23 - 3}));
    EXPECT_EQ(first.x, 7);
    // The marked letter starts at 7 and is 7 wide, and the shift of 2 is added once more, which
    // gives 16 and keeps the next letter clear of the mark.
    EXPECT_EQ(second.x, 7 + 7 + 2);
    EXPECT_FALSE(second.marked);
}

TEST_F(CardingPage, AChoiceBeyondTheCandidatesMarksNothing) {
    // "xx" has only two cards, so a choice of 5 matches neither letter.
    carding->leadTables[kLeadNotrump]->choice = 5; // "xx"
    const OpeningLeadsLayout layout = layOutOpeningLeads({0, 34, 394, 321}, sevenPerCharacter);
    EXPECT_FALSE(layout.rows[0].letters[0].marked);
    EXPECT_FALSE(layout.rows[0].letters[1].marked);
}

TEST_F(CardingPage, SignalsWithoutAgreementsShowThreeNumberedLinesUnderEachHeading) {
    const DefensiveSignalsLayout layout = layOutDefensiveSignals({0, 34, 394, 300});
    // Two halves of three headings, each with three lines below it: 2 * 3 * 4 = 24.
    ASSERT_EQ(layout.rows.size(), 24u);
    EXPECT_EQ(layout.rowHeight, 22);
    EXPECT_EQ(layout.rows[0].text, "Partner leads vs NT:");
    EXPECT_TRUE(layout.rows[0].band);
    EXPECT_EQ(layout.rows[0].row, (Rect{5, 34, 394, 56}));
    EXPECT_EQ(layout.rows[1].text, "1. No agreement");
    EXPECT_EQ(layout.rows[3].text, "3. No agreement");
    EXPECT_EQ(layout.rows[4].text, "Declarer leads vs NT:");
    EXPECT_EQ(layout.rows[8].text, "Discards vs NT:");
    EXPECT_EQ(layout.rows[12].text, "Partner leads vs suits:");
    // Row 12 is level with row 0 at the top of the other half, but only row 0 carries the band.
    EXPECT_FALSE(layout.rows[12].band);
    EXPECT_EQ(layout.rows[12].row.left, 197 + 5);
    EXPECT_EQ(layout.rows[23].row, (Rect{202, 34 + 11 * 22, 394, 34 + 12 * 22}));
}

TEST_F(CardingPage, SignalsUseThePagesNames) {
    // The indices are half, heading and priority, and the row is 12 * half + 4 * heading + 1 +
    // priority: this one lands in row 12 + 8 + 1 = 21, the next in row 2. The page words method 4
    // by its discouraging cards, where the dialog's list says "Attitude (Even=Enc.)".
    carding->signals[1][2][0] = 4;
    carding->signals[0][0][1] = 2;
    const DefensiveSignalsLayout layout = layOutDefensiveSignals({0, 34, 394, 300});
    EXPECT_EQ(layout.rows[2].text, "2. Attitude (Hi=Disc.)");
    EXPECT_EQ(layout.rows[21].text, "1. Attitude (Odd=Disc.)");
}

} // namespace
