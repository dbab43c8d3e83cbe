/*
 * Checks the buttons layoutCardPanel returns and what cardPanelButtonReleased does when one is let
 * go. Tests set the global editor and viewState, call the layout with the fake client rectangle
 * and a fixed-width text measure, and compare the buttons with what is expected. The layout also
 * writes hit rectangles, and for the row its count and commands, into viewState, so a test that
 * lays out twice may have to clear these in between. The release tests pass a column button's
 * number, whose meaning depends on the current page, and then read editor or the commands the fake
 * platform recorded.
 */
#include "cards/card_panel.h"

#include "cards/card_chooser.h"
#include "cards_fixture.h"
#include "model/colors.h"
#include "view/view_state.h"

namespace {

// Every character 7 pixels wide: enough to tell the layouts apart.
int sevenPerCharacter(std::string_view text) {
    // The cast keeps the measure in int, like the rectangles: "Summary" gives 7 * 7 = 49.
    return static_cast<int>(text.size()) * 7;
}

class CardPanel : public CardsTest {
  protected:
    // Lays the panel out from the current global state. Hit areas are cleared first so that those
    // of an earlier call do not carry over.
    std::vector<std::string> texts() {
        clearHitAreas();
        std::vector<std::string> out;
        for (const PanelButton& b : layoutCardPanel(fake.client, sevenPerCharacter))
            out.push_back((b.identity >= kFirstRowButton ? "row " : "") + b.text);
        return out;
    }
    // Makes the new call the current node, so the bidding view is no longer at its root.
    // editor.root must exist already.
    void belowTheRoot() { editor.current = play(); }
    // Adds one call under the root and returns it without moving editor.current.
    CallNode* play() {
        CallDefinition d;
        d.level = 1;
        d.round = 1;
        d.seat = 1;
        d.weOpen = 1;
        return createNode(editor.root, d);
    }
};

// The state to set up for one layout, and the button texts it must give.
struct PanelCase {
    const char* name;
    int hostMode; // -1: stand-alone
    RootPage rootPage;
    // 0 is the carding summary, 1 the signals, 2 the leads; it matters only while rootPage is
    // Carding.
    int cardingPage;
    bool belowRoot;
    // Decides whether "Use" appears: in Work mode the card summary without a file keeps "Open" but
    // loses "Use".
    bool withFile;
    std::vector<std::string> expected; // drawing order: the row first, then the column bottom up
};

// Goes through the pages stand-alone and under the host modes, where 0 is NS, 1 is EW and 2 is
// Work.
TEST_F(CardPanel, ButtonsInEveryStateOfTheirTables) {
    // Bottom up, so an index here is also the number cardPanelButtonReleased takes: 0 is "Show
    // Defensive Carding", 3 is "Manage Conventions".
    const std::vector<std::string> summaryColumn = {"Show Defensive Carding", "Show Defensive Bidding",
                                                    "Show Offensive Bidding", "Manage Conventions"};
    // On the carding page the button of the view being shown turns into "Show Carding Summary" in
    // its own place: page 1 changes the second text, page 2 the third. Under a host, a row takes
    // over the lowest button's part, and in NS "Edit Defensive Carding" is absent.
    const PanelCase cases[] = {
        {"stand-alone card summary", -1, RootPage::CardSummary, 0, false, true, summaryColumn},
        {"stand-alone bidding view at the root",
         -1,
         RootPage::Bidding,
         0,
         false,
         true,
         {"Convention Card Summary"}},
        {"stand-alone bidding view below the root", -1, RootPage::Bidding, 0, true, true, {"Go Up"}},
        {"stand-alone carding summary",
         -1,
         RootPage::Carding,
         0,
         false,
         true,
         {"Convention Card Summary", "Show Defensive Signals", "Show Opening Leads",
          "Edit Defensive Carding"}},
        {"stand-alone signals shown",
         -1,
         RootPage::Carding,
         1,
         false,
         true,
         {"Convention Card Summary", "Show Carding Summary", "Show Opening Leads", "Edit Defensive Carding"}},
        {"stand-alone leads shown",
         -1,
         RootPage::Carding,
         2,
         false,
         true,
         {"Convention Card Summary", "Show Defensive Signals", "Show Carding Summary",
          "Edit Defensive Carding"}},
        {"Work, bidding view below the root",
         2,
         RootPage::Bidding,
         0,
         true,
         true,
         {"row Summary", "row Go Up", "row Use", "row Open"}},
        {"Work, bidding view at the root",
         2,
         RootPage::Bidding,
         0,
         false,
         true,
         {"row Summary", "row Use", "row Open"}},
        {"Work, carding page",
         2,
         RootPage::Carding,
         0,
         false,
         true,
         {"row Summary", "row Use", "row Open", "Show Defensive Signals", "Show Opening Leads",
          "Edit Defensive Carding"}},
        {"Work, card summary",
         2,
         RootPage::CardSummary,
         0,
         false,
         true,
         {"row Use", "row Open", "Show Defensive Carding", "Show Defensive Bidding", "Show Offensive Bidding",
          "Manage Conventions"}},
        {"Work, card summary without a file",
         2,
         RootPage::CardSummary,
         0,
         false,
         false,
         {"row Open", "Show Defensive Carding", "Show Defensive Bidding", "Show Offensive Bidding",
          "Manage Conventions"}},
        {"NS, bidding view below the root",
         0,
         RootPage::Bidding,
         0,
         true,
         true,
         {"row Summary", "row Go Up"}},
        {"EW, bidding view at the root",
         1,
         RootPage::Bidding,
         0,
         false,
         true,
         {"row Convention Card Summary"}},
        {"NS, carding page",
         0,
         RootPage::Carding,
         0,
         false,
         true,
         {"row Convention Card Summary", "Show Defensive Signals", "Show Opening Leads"}},
        {"NS, card summary",
         0,
         RootPage::CardSummary,
         0,
         false,
         true,
         {"Show Defensive Carding", "Show Defensive Bidding", "Show Offensive Bidding",
          "Manage Conventions"}},
    };
    for (const PanelCase& c : cases) {
        // The state is global and outlives a loop pass, so each case starts afresh; otherwise a
        // file path or host mode would leak into the next one. The new system comes after the
        // reset and before belowTheRoot, which needs its root.
        resetEditorState();
        resetViewState();
        newSystem();
        // Needed for the stand-alone cases, because hostedIn sets the viewer mode itself but is
        // skipped for them.
        editor.editorMode = 0;
        if (c.hostMode >= 0) hostedIn(c.hostMode);
        editor.rootPage = c.rootPage;
        editor.cardingPage = c.cardingPage;
        if (c.belowRoot) belowTheRoot();
        if (c.withFile) editor.filePath = "/cards/Mine.bss";
        // The case name in the message tells which entry failed, as all share this one line.
        EXPECT_EQ(texts(), c.expected) << c.name;
    }
}

// A card screen replaces the buttons of the page beneath it: rootPage stays on the card summary
// throughout, yet none of that page's four buttons shows.
TEST_F(CardPanel, CardScreensShowTheirOwnButtons) {
    hostedIn(0);
    editor.cardScreen = CardScreen::Conventions;
    editor.rootPage = RootPage::CardSummary;
    EXPECT_EQ(texts(), (std::vector<std::string>{"Convention Card Summary"})); // no row in NS
    hostedIn(2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"row Summary", "row Open"}));

    // The chooser: Use and Show only while a card is selected.
    card(own() / "A.bss", "A");
    editor.cardScreen = CardScreen::None;
    openCardChooser();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Cancel", "Look for Other Convention Cards"}));
    // Selecting a line adds two buttons at the end of the column; the first two keep their places.
    fake.clickListBoxLine(kOwnCardListBox, 0);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Cancel", "Look for Other Convention Cards",
                                        "Use Selected Convention Card", "Show Selected Convention Card"}));
}

TEST_F(CardPanel, GeometryAndColours) {
    editor.rootPage = RootPage::CardSummary;
    // Button 1 is both hovered and pressed, which must give the pressed colour.
    viewState.cardButtonHover = 1;
    viewState.cardButtonPressed = 1;
    const std::vector<PanelButton> column = layoutCardPanel(fake.client, sevenPerCharacter);
    ASSERT_EQ(column.size(), 4u);
    // All as wide as the widest text (22 characters) + 10, centred, 30 high, 35 apart.
    const int width = 22 * 7 + 10;
    // The width is 164, so left is (394 - 164) / 2 = 115 and right is 279. Button 0 spans 415 to
    // 445, five pixels above the client's bottom at 450, and button 3 spans 310 to 340.
    const int left = (394 - 22 * 7 - 10) / 2;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(column[i].rect, (Rect{left, 415 - 35 * i, left + width, 445 - 35 * i})) << i;
        // Clicks are tested against these rectangles, so they must equal the drawn ones.
        EXPECT_EQ(viewState.panelButtonRects[i], column[i].rect);
    }
    EXPECT_EQ(column[0].color, kColorButton);
    EXPECT_EQ(column[1].color, kColorMouseDown);
    // Now another button is the pressed one, and button 1, still hovered, gets the hover colour.
    viewState.cardButtonPressed = 2;
    EXPECT_EQ(layoutCardPanel(fake.client, sevenPerCharacter)[1].color, kColorMouseOver);

    // The bidding view draws only its lowest button, measured with the three texts it does
    // not show: "Convention Card Summary" (23 characters) is the widest now.
    editor.rootPage = RootPage::Bidding;
    const std::vector<PanelButton> single = layoutCardPanel(fake.client, sevenPerCharacter);
    ASSERT_EQ(single.size(), 1u);
    // 171 pixels instead of 164: the width follows the widest text of the page's whole table, not
    // just the drawn buttons.
    EXPECT_EQ(single[0].rect.width(), 23 * 7 + 10);
    EXPECT_EQ(viewState.panelButtonRects[0], single[0].rect);
}

TEST_F(CardPanel, RowButtonsShareOneWidthWhenTheyFitAndAreHitBeforeTheColumn) {
    hostedIn(2);
    editor.filePath = "/cards/Mine.bss";
    editor.rootPage = RootPage::Bidding;
    belowTheRoot();
    const std::vector<PanelButton> row = layoutCardPanel(fake.client, sevenPerCharacter);
    ASSERT_EQ(row.size(), 4u);
    // The widest is "Summary" (49 pixels): four of 59, 5 apart, centred on the column's place.
    const int total = 4 * (49 + 15);
    const int columnLeft = (394 - 22 * 7 - 10) / 2;
    const int columnWidth = 22 * 7 + 10;
    // 115 + (164 - 256) / 2 = 69: the row is wider than the column and sticks out on both sides.
    // The buttons start at 69, 133, 197 and 261.
    const int first = columnLeft + (columnWidth - total) / 2;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row[i].rect, (Rect{first + 64 * i, 415, first + 64 * i + 59, 445})) << i;
        // Row identities count up from kFirstRowButton, apart from the column's, which start at 0.
        EXPECT_EQ(row[i].identity, kFirstRowButton + i);
    }
    EXPECT_EQ(viewState.rowButtonCount, 4);
    // Commands lie in the same order as the rectangles: "Summary", "Go Up", "Use", "Open". The two
    // arrays must stay in step, since an index found in one is used in the other.
    EXPECT_EQ(std::vector<int>(viewState.rowButtonCommands, viewState.rowButtonCommands + 4),
              (std::vector<int>{kCmdTop, kCmdUp, kCmdUseCard, kCmdOpen}));
    EXPECT_EQ(viewState.rowButtonRects[3], row[3].rect);
    // Column button 0 is left out under the row and cannot be hit.
    EXPECT_EQ(viewState.panelButtonRects[0].top, -1);
    EXPECT_EQ(viewState.panelButtonRects[0].bottom, -2);
}

// The column has two positions under a row, depending on whether its button 0 is drawn too.
TEST_F(CardPanel, UnderTheRowTheColumnStandsAboveItWithoutAGap) {
    hostedIn(2);
    editor.filePath = "/cards/Mine.bss";
    // Work mode on the card summary page: all four page buttons above "Use" and "Open".
    editor.rootPage = RootPage::CardSummary;
    std::vector<PanelButton> drawn = layoutCardPanel(fake.client, sevenPerCharacter);
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0].rect.bottom, 445);
    // The two row buttons come first in the list, so column button i is at 2 + i. Button 0 ends at
    // 410, five pixels above the row's top at 415, and the others follow 35 apart.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[2 + i].identity, i);
        EXPECT_EQ(drawn[2 + i].rect.bottom, 410 - 35 * i) << i;
        EXPECT_EQ(viewState.panelButtonRects[i], drawn[2 + i].rect) << i;
    }
    // The carding page: the row stands for button 0, so button 1 sits right above the row and
    // the highest button stays below the carding frame (which ends at 300).
    clearHitAreas();
    editor.rootPage = RootPage::Carding;
    drawn = layoutCardPanel(fake.client, sevenPerCharacter);
    ASSERT_EQ(drawn.size(), 6u);
    // Three row buttons precede it. Button 1 keeps its stand-alone place, 415 - 35 = 380 to 410,
    // and is not moved up a further step.
    EXPECT_EQ(drawn[3].identity, 1);
    EXPECT_EQ(drawn[3].rect.bottom, 410);
    EXPECT_EQ(drawn[5].rect.top, 310);
}

TEST_F(CardPanel, TooWideARowGivesEachButtonItsOwnWidth) {
    hostedIn(2);
    editor.filePath = "/cards/Mine.bss";
    editor.rootPage = RootPage::Bidding;
    belowTheRoot();
    // At 30 pixels a character the shared width would need 4 * (7 * 30 + 15) = 900 pixels, far
    // more than the client's 394.
    auto wide = [](std::string_view text) { return static_cast<int>(text.size()) * 30; };
    const std::vector<PanelButton> row = layoutCardPanel(fake.client, wide);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].rect.width(), 7 * 30 + 10); // "Summary"
    EXPECT_EQ(row[2].rect.width(), 3 * 30 + 10); // "Use"
    // The gap stays 5 even when the widths differ.
    EXPECT_EQ(row[1].rect.left, row[0].rect.right + 5);
}

TEST_F(CardPanel, SummaryPageButtonsSwitchPagesAndSides) {
    editor.rootPage = RootPage::CardSummary;
    editor.weOpen = 0;          // the opponents' sequences are shown
    cardPanelButtonReleased(2); // "Show Offensive Bidding"
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    EXPECT_EQ(editor.cardView, CardView::OffensiveBidding);
    EXPECT_EQ(editor.weOpen, 1);
    // 32788 swaps the side shown. The fake platform runs sent commands through the real command
    // table, which is how weOpen came to be 1.
    EXPECT_EQ(fake.count("sendCommand 32788"), 1);

    // The last release left this page, and button 2 means something else elsewhere, so the page is
    // set again before each release.
    editor.rootPage = RootPage::CardSummary;
    cardPanelButtonReleased(2); // ours are shown: no switch
    EXPECT_EQ(editor.weOpen, 1);
    // The count runs over the whole test, so staying at 1 proves that no second switch was sent.
    EXPECT_EQ(fake.count("sendCommand 32788"), 1);

    editor.rootPage = RootPage::CardSummary;
    cardPanelButtonReleased(1); // "Show Defensive Bidding" switches to theirs
    EXPECT_EQ(editor.weOpen, 0);
    EXPECT_EQ(editor.cardView, CardView::DefensiveBidding);

    editor.rootPage = RootPage::CardSummary;
    // A leftover page and a pressed button are set on purpose: the release must start carding at
    // its summary and clear the pressed mark to -1.
    editor.cardingPage = 2;
    viewState.cardButtonPressed = 0;
    cardPanelButtonReleased(0); // "Show Defensive Carding"
    EXPECT_EQ(editor.rootPage, RootPage::Carding);
    EXPECT_EQ(editor.cardingPage, 0);
    EXPECT_EQ(editor.cardView, CardView::Carding);
    EXPECT_EQ(viewState.cardButtonPressed, -1);
}

TEST_F(CardPanel, CardingPageButtonsToggleBetweenTheViewsAndTheSummary) {
    editor.rootPage = RootPage::Carding;
    editor.cardingPage = 0;
    cardPanelButtonReleased(1);
    EXPECT_EQ(editor.cardingPage, 1); // signals
    cardPanelButtonReleased(2);
    EXPECT_EQ(editor.cardingPage, 2); // straight to the leads
    // The same button again, now labelled "Show Carding Summary", goes back to page 0.
    cardPanelButtonReleased(2);
    EXPECT_EQ(editor.cardingPage, 0); // "Show Carding Summary"
    cardPanelButtonReleased(0);
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
    // At the root of the bidding view the single button leads to the card summary.
    editor.rootPage = RootPage::Bidding;
    cardPanelButtonReleased(0);
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
    // Below the root it goes up.
    belowTheRoot();
    cardPanelButtonReleased(0);
    // Exactly one: the release at the root above changed the page without sending this command.
    EXPECT_EQ(fake.count("sendCommand 32782"), 1);
}

TEST_F(CardPanel, ManageConventionsOpensTheManagerAndAnyButtonThereLeavesIt) {
    editor.rootPage = RootPage::CardSummary;
    cardPanelButtonReleased(3);
    EXPECT_EQ(editor.cardScreen, CardScreen::Conventions);
    // While the conventions screen is open, number 0 closes it and does not act as the summary
    // page's button 0.
    cardPanelButtonReleased(0);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
}

} // namespace
