/*
 * Drives refreshView, onVerticalScroll, resetScroll and invalidateView against a fake platform and
 * checks what they ask of it: menu and button states, control visibility, scroll bar geometry and
 * range, and repaint rectangles. All of them work on two globals, editor and viewState, so the
 * fixtures reset both before and after a test to keep tests independent. A test builds an auction
 * with addCall or makeCall, adjusts the globals, calls the view function, then reads the fake's
 * records. Menu states and repaint regions come from tables run as parameterized tests; scrolling
 * and scroll bar behaviour have individual tests.
 */
#include "view/continuation_rows.h"
#include "view/layout.h"
#include "view/view_state.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both globals are reset before newSystem builds a fresh system on them. The log is
        // cleared last, so counts in a test start after this preparation.
        resetEditorState();
        resetViewState();
        newSystem();
        fake.clearLog();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so both can run
    // with the fake in place.
    FakePlatform fake;
};

// A call under `parent` with every field defaulted but those given.
CallNode* addCall(CallNode* parent, int level, int strain, const char* qualifier = "", int round = 0) {
    CallDefinition def;
    def.level = level;
    def.strain = strain;
    def.qualifier = qualifier;
    // Round 0 stands for "not given" and takes the parent's next round, so a caller cannot request
    // round 0 itself.
    def.round = round ? round : nextRound(parent);
    def.seat = nextSeat(parent);
    // Copied when the call is created: a test that wants another weOpen must change editor.weOpen
    // before adding calls.
    def.weOpen = editor.weOpen;
    return createNode(parent, def);
}

// Defines every opening bid and five more variants of 1C: with Constructive on (no Pass,
// Double or Redouble) the root has 40 continuation rows in either layout.
void makeFortyRootRows() {
    // These 35 bids add no rows, since an undefined bid is listed too; they only make each one
    // defined.
    for (int level = 1; level <= kMaxLevel; ++level)
        for (int strain = kStrainClubs; strain <= kStrainNotrump; ++strain)
            addCall(editor.root, level, strain);
    // The plain 1C already exists with an empty qualifier, so five further qualifiers give five
    // extra rows: 35 + 5 = 40.
    for (const char* q : {"b", "c", "d", "e", "f"})
        addCall(editor.root, 1, kStrainClubs, q);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(continuationRowCount(), 40);
}

// ---- menu and button states -------------------------------------------------------------

// The menu items in the order of the expectation strings: E enabled, G grayed, - not touched.
constexpr int kMenuOrder[] = {kCmdNew,  kCmdOpen,  kCmdSave,   kCmdSaveAs, kCmdMerge,        kCmdDelete,
                              kCmdCopy, kCmdPaste, kCmdEditor, kCmdWeOpen, kCmdConstructive, kCmdTooltips,
                              kCmdTop,  kCmdUp,    kCmdDown,   kCmdBottom, kCmdDefine};
// Runs parallel to kMenuOrder, index by index, and serves only the failure messages. A new item
// has to go into both arrays and into each expectation string at the same position.
constexpr const char* kMenuNames[] = {"New",  "Open",  "Save",   "SaveAs", "Merge",        "Delete",
                                      "Copy", "Paste", "Editor", "WeOpen", "Constructive", "Tooltips",
                                      "Top",  "Up",    "Down",   "Bottom", "Define"};
// Check marks, x checked, . unchecked: Editor, We open, Constructive, Tooltips.
constexpr int kCheckOrder[] = {kCmdEditor, kCmdWeOpen, kCmdConstructive, kCmdTooltips};
// Buttons, E enabled, D disabled: Define, Top, Up, Down, Bottom, Copy, Paste.
constexpr int kButtonOrder[] = {kCmdDefine, kCmdTop, kCmdUp, kCmdDown, kCmdBottom, kCmdCopy, kCmdPaste};
constexpr const char* kButtonNames[] = {"Define", "Top", "Up", "Down", "Bottom", "Copy", "Paste"};

// One row of the menu test: a state to build and the results expected after one refreshView. The
// strings are read by position, so their lengths must match the order arrays: 17, 4 and 7.
struct StateCase {
    const char* name;
    // Runs in the test body, after the fixture has made the new system, not when the table is
    // initialized.
    std::function<void()> setUp;
    // New Open Save SaveAs Merge Delete Copy Paste Editor WeOpen Constr Tooltips Top Up Down Bottom Define
    const char* menu;
    const char* checks;  // Editor WeOpen Constructive Tooltips
    const char* buttons; // Define Top Up Down Bottom Copy Paste
};

// root -> 1C -> 1H with 1H on the remembered path; current is 1C.
void auctionOneClubOneHeart() {
    // Switched off before the calls are made. Cases using this helper therefore expect the
    // Constructive check mark to be clear.
    editor.constructive = 0;
    CallNode* oneClub = makeCall(editor.root, 1, kStrainClubs, "");
    CallNode* oneHeart = makeCall(oneClub, 1, kStrainHearts, "");
    // Stepping back from 1H to 1C leaves a call on either side, which is why Top, Up, Down and
    // Bottom are all expected enabled.
    editor.current = oneClub;
    // Gives Paste something to paste; in the editor case without a copy source, Paste is grayed.
    editor.copySource = oneHeart;
}

// Sets the host fields alone, so each case still picks its own layout, card screen and page.
void hostedWorkMode() {
    editor.hostWindow = 42;
    editor.hostMode = 2;
}

// Reading the first row: "E-E-EGGG-EE-GGGGE" means New, Save, Merge, We open, Constructive and
// Define enabled, Delete, Copy, Paste and the four moves grayed, and Open, SaveAs, Editor and
// Tooltips not touched.
const StateCase kStateCases[] = {
    {"AfterNew", [] {},
     //  N O S A M D C P E W K T T U D B F
     "E-E-EGGG-EE-GGGGE", "xxxx", "EDDDDDD"},
    {"EditorInsideAuction",
     [] {
         auctionOneClubOneHeart();
         editor.tooltips = 0;
     },
     "E-E-EEEE-EE-EEEEE", "xx..", "EEEEEEE"},
    {"EditorOnIncludedCallWithWeOpenOff",
     [] {
         // Has to precede addCall, which copies the flag into the new call. It also grays
         // Constructive, which the hosted case at the end of the table expects enabled despite the
         // same flag.
         editor.weOpen = 0;
         editor.constructive = 0;
         CallNode* c = addCall(editor.root, 1, kStrainNotrump);
         // An included call can still be copied and deleted, but Define is grayed for it.
         c->origin = kOriginIncluded;
         editor.current = c;
     },
     "E-E-EEEG-EG-EEGGG", "x..x", "DEEDDED"},
    {"ViewerAtRootContinuations", [] { editor.editorMode = 0; }, "G---GGGG-GE-EEGGG", ".xxx", "DEEDDDD"},
    {"ViewerAtRootSummaryPage",
     [] {
         // At the root the viewer moves between pages: from the summary only Down and Bottom are
         // enabled, from the continuations only Top and Up.
         editor.editorMode = 0;
         editor.rootPage = RootPage::CardSummary;
         editor.cardView = CardView::DefensiveBidding;
     },
     "G---GGGG-GE-GGEEG", ".xxx", "DDDEEDD"},
    {"ViewerAtRootCardingPage",
     [] {
         editor.editorMode = 0;
         editor.rootPage = RootPage::Carding;
         editor.cardView = CardView::Carding;
         makeCall(editor.root, 1, kStrainClubs, "");
         // Back to the root with 1C still below it: on this page Down and Bottom stay grayed even
         // though a call exists to move to.
         editor.current = editor.root;
     },
     "G---GGGG-GE-EEGGG", ".xxx", "DEEDDDD"},
    {"ViewerInsideAuction",
     [] {
         auctionOneClubOneHeart();
         // The copy source from the helper is still set, yet the viewer grays Copy and Paste.
         editor.editorMode = 0;
     },
     "G---GGGG-GE-EEEEG", ".x.x", "DEEEEDD"},
    {"HostedCardChooser",
     [] {
         hostedWorkMode();
         editor.editorMode = 0;
         // The chooser overrides the page: the same summary page without it has Down and Bottom
         // enabled, here all four moves are grayed.
         editor.cardScreen = CardScreen::Chooser;
         editor.rootPage = RootPage::CardSummary;
         editor.cardView = CardView::DefensiveBidding;
     },
     "GGGGGGGGGGG-GGGGG", ".xxx", "DDDDDDD"},
    {"HostedConventionsManager",
     [] {
         hostedWorkMode();
         editor.editorMode = 0;
         // Unlike the chooser, this screen leaves Open, SaveAs, Editor, Top and Up enabled.
         editor.cardScreen = CardScreen::Conventions;
         editor.rootPage = RootPage::CardSummary;
     },
     "GE-EGGGGEGG-EEGGG", ".xxx", "DEEDDDD"},
    {"HostedSeatModeViewer",
     [] {
         editor.hostWindow = 42;
         editor.hostMode = 0;
         editor.editorMode = 0;
         editor.rootPage = RootPage::CardSummary;
         editor.weOpen = 0;
         editor.constructive = 0;
     },
     "GGG-GGGGGGG-GGGGG", "...x", "DDDDDDD"},
    {"HostedWorkModeEnablesConstructiveWithWeOpenOff",
     [] {
         hostedWorkMode();
         editor.weOpen = 0;
         editor.constructive = 0;
     },
     "EEEEEGGGEEE-GGGGE", "x..x", "EDDDDDD"},
};

// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the object's raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuStates : public ::testing::TestWithParam<StateCase> {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        // The log is not cleared afterwards, so an expected '-' also requires that newSystem left
        // the item alone.
        newSystem();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }
    FakePlatform fake;
};

TEST_P(MenuStates, EveryItemAndButton) {
    const StateCase& c = GetParam();
    c.setUp();
    refreshView();
    for (int i = 0; i < 17; ++i) {
        int command = kMenuOrder[i];
        char want = c.menu[i];
        // Looked up with find, because operator[] would insert a false entry and make an untouched
        // item look grayed.
        auto it = fake.menuEnabled.find(command);
        char got = it == fake.menuEnabled.end() ? '-' : it->second ? 'E' : 'G';
        EXPECT_EQ(got, want) << "menu item " << kMenuNames[i];
    }
    for (int i = 0; i < 4; ++i) {
        auto it = fake.menuChecked.find(kCheckOrder[i]);
        // Unlike menu items, check marks must be set on each refresh. ASSERT ends the test here,
        // before the missing entry would be dereferenced.
        ASSERT_NE(it, fake.menuChecked.end()) << "check mark " << i << " not set";
        EXPECT_EQ(it->second ? 'x' : '.', c.checks[i]) << "check mark " << i;
    }
    for (int i = 0; i < 7; ++i) {
        auto it = fake.controlEnabled.find(kButtonOrder[i]);
        ASSERT_NE(it, fake.controlEnabled.end()) << "button " << kButtonNames[i] << " not set";
        EXPECT_EQ(it->second ? 'E' : 'D', c.buttons[i]) << "button " << kButtonNames[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, MenuStates, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, DownIgnoresAnAutomaticPassBeyondTheLastRound) {
    editor.constructive = 0;
    CallNode* last = addCall(editor.root, 7, kStrainNotrump, "", 12);
    CallNode* pass = addCall(last, 0, kCallPass, "", 13);
    // Puts the Pass on the remembered path, where Down would normally find its target, so that
    // only its round can rule it out.
    pass->onPath = 1;
    editor.current = last;
    refreshView();
    EXPECT_FALSE(fake.isControlEnabled(kCmdDown));
    EXPECT_EQ(fake.menuItemState(kCmdBottom), ItemState::Grayed);
}

TEST_F(Layout, UntouchedItemsKeepTheirLastState) {
    refreshView(); // editor: Save enabled
    // Plants the opposite of what the editor layout set, so that a renewed enabling by the viewer
    // would show.
    fake.menuEnabled[kCmdSave] = false;
    editor.editorMode = 0;
    refreshView(); // nothing in the viewer decides Save
    EXPECT_FALSE(fake.menuEnabled[kCmdSave]);
}

TEST_F(Layout, ViewerShowsFilterBoxesOnlyAtTheRootsContinuationPage) {
    editor.editorMode = 0;
    editor.rootPage = RootPage::CardSummary;
    refreshView();
    EXPECT_FALSE(fake.isControlVisible(kVulBox));
    EXPECT_FALSE(fake.isControlVisible(kDealerBox));
    // Two boxes are hidden but the whole window is invalidated once.
    EXPECT_EQ(fake.invalidatedAll, 1);

    refreshView(); // no change of visibility: nothing more to repaint
    EXPECT_EQ(fake.invalidatedAll, 1);

    editor.rootPage = RootPage::Bidding;
    refreshView();
    EXPECT_TRUE(fake.isControlVisible(kVulBox));
    EXPECT_TRUE(fake.isControlVisible(kDealerBox));
    EXPECT_EQ(fake.invalidatedAll, 2);
}

TEST_F(Layout, CardScreenHidesFilterBoxesInEitherLayout) {
    editor.cardScreen = CardScreen::Conventions;
    refreshView();
    EXPECT_FALSE(fake.isControlVisible(kVulBox));
    EXPECT_FALSE(fake.isControlVisible(kDealerBox));
}

// ---- the scroll bar ---------------------------------------------------------------------

TEST_F(Layout, EditorScrollBarIsCreatedHiddenThenShownWithItsRange) {
    refreshView(); // 35 rows at the root
    EXPECT_TRUE(viewState.scrollBar);
    EXPECT_EQ(fake.count("createScrollBar"), 1);
    EXPECT_EQ(fake.scrollBarRect, (Rect{677, 48, 694, 379}));
    EXPECT_TRUE(fake.scrollBarVisible);
    EXPECT_EQ(fake.scrollMin, 0);
    // The highest offset is the row count less one page: 35 - 15 = 20.
    EXPECT_EQ(fake.scrollMax, 20);

    refreshView();
    EXPECT_EQ(fake.count("createScrollBar"), 1) << "made once, then kept";
}

TEST_F(Layout, EditorScrollBarAppearsWithTheSixteenthRow) {
    // With Constructive on the current node is the Pass after our opening; after 4NT fifteen
    // bids remain (5C..7NT), after 4S sixteen.
    makeCall(editor.root, 4, kStrainNotrump, "");
    // Relies on the first makeCall having moved editor.current to the new 4NT.
    makeCall(editor.current, 0, kCallPass, "");
    ASSERT_EQ(continuationRowCount(), 15);
    refreshView();
    EXPECT_FALSE(fake.scrollBarVisible);

    makeCall(editor.root, 4, kStrainSpades, "");
    makeCall(editor.current, 0, kCallPass, "");
    refreshView();
    EXPECT_TRUE(fake.scrollBarVisible);
    // Sixteen rows on a page of fifteen leave one step.
    EXPECT_EQ(fake.scrollMax, 1);
}

TEST_F(Layout, ViewerPageRowsFollowTheAuctionAndMoveTheScrollBar) {
    editor.editorMode = 0;
    editor.constructive = 0;
    fake.client = {0, 0, 394, 450};
    CallNode* deep = addCall(editor.root, 1, kStrainClubs, "", 11);
    // The round is overwritten because addCall would otherwise number these calls with the
    // parent's next round.
    for (const char* q : {"a", "b", "c", "d", "e", "f"})
        addCall(deep, 2, kStrainClubs, q)->round = 11;
    editor.current = deep;
    refreshView();
    EXPECT_EQ(viewState.pageRows, 5); // (450 - 87 - 242) / 22
    // Five rows of 22 pixels make the bar 110 high. It ends at 410, above the 40-pixel band at the
    // bottom, and its right edge is the client's.
    EXPECT_EQ(fake.scrollBarRect, (Rect{377, 300, 394, 410}));
    EXPECT_TRUE(fake.scrollBarVisible);
    EXPECT_EQ(fake.scrollMax, 1); // six 2C rows, five per page

    // After the last offered round the list shows no row, so nothing scrolls.
    CallNode* last = addCall(editor.root, 1, kStrainDiamonds, "", kLastOfferedRound);
    for (const char* q : {"a", "b", "c", "d", "e", "f"})
        addCall(last, 2, kStrainClubs, q)->round = kLastOfferedRound;
    editor.current = last;
    ASSERT_EQ(last->seat, 4);
    refreshView();
    EXPECT_FALSE(fake.scrollBarVisible);
}

TEST_F(Layout, ViewerUsesOurCallBeforeTheAutomaticPassForThePage) {
    editor.editorMode = 0;
    fake.client = {0, 0, 394, 450};
    CallNode* opening = addCall(editor.root, 1, kStrainClubs, "", 1);
    editor.current = addCall(opening, 0, kCallPass, "", 2);
    refreshView();
    // Using the Pass's round would give (450 - 87 - 44) / 22 = 14, so the result tells the two
    // apart.
    EXPECT_EQ(viewState.pageRows, 15); // (450 - 87 - 22) / 22: round 1, not the Pass's round 2
}

TEST_F(Layout, SummaryPageHidesTheScrollBarButSetsItsRange) {
    editor.editorMode = 0;
    editor.rootPage = RootPage::CardSummary;
    fake.client = {0, 0, 394, 450};
    makeFortyRootRows();
    refreshView();
    EXPECT_EQ(viewState.pageRows, 15);
    EXPECT_FALSE(fake.scrollBarVisible);
    // 40 rows - 15 per page = 25: the range is kept up to date even while the bar is hidden.
    EXPECT_EQ(fake.scrollMax, 25);
}

TEST_F(Layout, CardScreenHidesTheScrollBar) {
    makeFortyRootRows();
    refreshView();
    ASSERT_TRUE(fake.scrollBarVisible);
    // A planted value that shows whether the next refresh writes a range at all.
    fake.scrollMax = -1;
    editor.cardScreen = CardScreen::Chooser;
    refreshView();
    EXPECT_FALSE(fake.scrollBarVisible);
    EXPECT_EQ(fake.scrollMax, -1) << "no range while a card screen is shown";
}

TEST_F(Layout, FailedScrollBarLeavesItOutButSetsEverythingElse) {
    // Must be set before the first refreshView, which is where the bar gets created.
    fake.failScrollBarCreation = true;
    auctionOneClubOneHeart();
    refreshView();
    EXPECT_FALSE(viewState.scrollBar);
    EXPECT_FALSE(fake.scrollBarVisible);
    // Shows that the refresh went on after the failure; if Paste had never been set, operator[]
    // would yield false and fail here.
    EXPECT_TRUE(fake.menuEnabled[kCmdPaste]);
    // Without a scroll bar there is nothing to reset either.
    viewState.scrollOffset = 3;
    resetScroll();
    EXPECT_EQ(viewState.scrollOffset, 3);
    EXPECT_TRUE(fake.invalidated.empty());
}

// ---- scrolling ----------------------------------------------------------------------------

TEST_F(Layout, PageDownStepsStopAtTheLastFullPage) {
    makeFortyRootRows();
    refreshView();
    // A page step is one row less than the page, so one row stays in view: 0 + 14 = 14, then 14 +
    // 14 = 28 is cut to 40 - 15 = 25, and a third step has nowhere to go.
    const int expected[] = {14, 25, 25};
    for (int want : expected) {
        fake.clearLog();
        int before = viewState.scrollOffset;
        onVerticalScroll(ScrollAction::PageDown);
        EXPECT_EQ(viewState.scrollOffset, want);
        bool moved = want != before;
        // A step that does not move must cause no platform work: no new position, no invalidation
        // and no immediate paint.
        EXPECT_EQ(fake.count("setScrollPos " + std::to_string(want)), moved ? 1 : 0);
        EXPECT_EQ(fake.count("updateWindow"), moved ? 1 : 0);
        EXPECT_EQ(fake.invalidated.empty(), !moved);
    }
}

TEST_F(Layout, ScrollCodes) {
    makeFortyRootRows();
    refreshView();
    using enum ScrollAction;
    // One independent step: it starts from its own offset, not from where the step before ended.
    // thumb matters only to the two thumb actions.
    struct Step {
        int from;
        ScrollAction action;
        int thumb, to;
    };
    const Step steps[] = {
        {0, LineUp, 0, 0},                       // line up at the top stays
        {0, LineDown, 0, 1},                     // line down
        {5, LineUp, 0, 4},                       // line up
        {25, PageUp, 0, 11},                     // page up: one row less than a page
        {3, PageUp, 0, 0},                       // page up past the top
        {0, ThumbPosition, 30, 25},              // thumb released beyond the end
        {7, ThumbPosition, 12, 12},              // thumb released
        {7, ThumbTrack, 20, 7},                  // thumb still dragged: the list does not follow
        {7, EndScroll, 0, 7},                    // end of scrolling
        {7, static_cast<ScrollAction>(6), 0, 7}, // and any other code the platform passes
    };
    for (const Step& s : steps) {
        // Written directly, without moving the platform's bar; the log is then cleared so that the
        // paint count covers this action alone.
        viewState.scrollOffset = s.from;
        fake.clearLog();
        onVerticalScroll(s.action, s.thumb);
        const int code = static_cast<int>(s.action);
        EXPECT_EQ(viewState.scrollOffset, s.to) << "code " << code << " from " << s.from;
        EXPECT_EQ(fake.count("updateWindow"), s.from != s.to ? 1 : 0)
            << "code " << code << " from " << s.from;
    }
}

TEST_F(Layout, ScrollingAShortListStaysAtItsFirstRow) {
    makeCall(editor.root, 4, kStrainNotrump, "");
    makeCall(editor.current, 0, kCallPass, "");
    ASSERT_LT(continuationRowCount(), 16);
    // Fifteen rows fill exactly one page, so the highest offset is 0 and both actions must be held
    // there.
    onVerticalScroll(ScrollAction::LineDown);
    EXPECT_EQ(viewState.scrollOffset, 0);
    onVerticalScroll(ScrollAction::ThumbPosition, 9);
    EXPECT_EQ(viewState.scrollOffset, 0);
}

TEST_F(Layout, ViewerPagesByPageRows) {
    editor.editorMode = 0;
    fake.client = {0, 0, 394, 450};
    makeFortyRootRows();
    refreshView();
    // refreshView has to run first, since it computes the page size that the page step uses: 15 -
    // 1 = 14.
    ASSERT_EQ(viewState.pageRows, 15);
    onVerticalScroll(ScrollAction::PageDown);
    EXPECT_EQ(viewState.scrollOffset, 14);
}

TEST_F(Layout, ResetScrollReturnsToTheTopWithoutPaintingAtOnce) {
    makeFortyRootRows();
    refreshView();
    viewState.scrollOffset = 9;
    fake.clearLog();
    resetScroll();
    EXPECT_EQ(viewState.scrollOffset, 0);
    EXPECT_EQ(fake.count("setScrollPos 0"), 1);
    EXPECT_FALSE(fake.invalidated.empty());
    // The rows are only marked for repainting, whereas onVerticalScroll also calls updateWindow
    // when it moves.
    EXPECT_EQ(fake.count("updateWindow"), 0);
}

// ---- repaint regions ----------------------------------------------------------------------

struct RegionCase {
    const char* name;
    // Receives the fake so that a case can set the client size as well as the globals.
    std::function<void(FakePlatform&)> setUp;
    // Compared as a whole vector, so the order of the invalidations counts too. Each Rect reads
    // left, top, right, bottom.
    std::vector<Rect> regions;
};

const RegionCase kRegionCases[] = {
    {"EditorWithScrollBar",
     [](FakePlatform&) { makeFortyRootRows(); },
     {{0, 40, 400, 349}, {400, 0, 677, 379}, {205, 10, 228, 33}}},
    {"EditorListFitsItsPage",
     [](FakePlatform&) {
         // With fifteen rows no bar is needed, so the right-hand region runs to 694 and covers the
         // bar's 17 pixels; with forty rows it stops at 677.
         makeCall(editor.root, 4, kStrainNotrump, "");
         makeCall(editor.current, 0, kCallPass, "");
     },
     {{0, 40, 400, 349}, {400, 0, 694, 379}, {205, 10, 228, 33}}},
    {"ViewerInsideAuction",
     [](FakePlatform& f) {
         editor.editorMode = 0;
         f.client = {0, 0, 394, 450};
         editor.current = addCall(editor.root, 1, kStrainClubs, "", 1);
         for (const char* q : {"a", "b", "c", "d", "e"})
             addCall(editor.current, 1, kStrainHearts, q);
         // Set by hand because the test calls no refreshView. Five 1H rows exceed four per page,
         // so the list region stops at 377, left of the bar.
         viewState.pageRows = 4;
     },
     // The list's first row at 79: fifteen rows above the 40-pixel band, below the auction.
     {{0, 0, 394, 79}, {0, 49, 377, 410}, {0, 410, 394, 450}}},
    {"ViewerRootContinuationsLeavesTheFilterBoxesAlone",
     [](FakePlatform& f) {
         editor.editorMode = 0;
         f.client = {0, 0, 394, 450};
         viewState.pageRows = 15;
         makeFortyRootRows();
     },
     {{0, 49, 377, 410}, {0, 410, 394, 450}}},
    {"ViewerSummaryPageUsesTheFullWidth",
     [](FakePlatform& f) {
         editor.editorMode = 0;
         editor.rootPage = RootPage::CardSummary;
         f.client = {0, 0, 394, 450};
         viewState.pageRows = 15;
         // The first region ends at this value and the list region starts 30 pixels above it, at
         // 90; the auction case shows the same distance with 79 and 49.
         viewState.offeredTop = 120;
         makeFortyRootRows();
     },
     {{0, 0, 394, 120}, {0, 90, 394, 410}, {0, 410, 394, 450}}},
    {"CardChooser",
     [](FakePlatform& f) {
         // The editor layout is still on, but a card screen takes precedence: just its own strip
         // at the bottom is invalidated.
         editor.cardScreen = CardScreen::Chooser;
         f.client = {0, 0, 394, 450};
     },
     {{0, 300, 394, 450}}},
    {"ConventionsManager",
     [](FakePlatform& f) {
         editor.cardScreen = CardScreen::Conventions;
         f.client = {0, 0, 394, 450};
     },
     {{0, 405, 394, 450}, {0, 0, 394, 34}}},
};

void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

class Regions : public ::testing::TestWithParam<RegionCase> {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        newSystem();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }
    FakePlatform fake;
};

TEST_P(Regions, InvalidateView) {
    GetParam().setUp(fake);
    // Discards what building the case may have invalidated.
    fake.clearLog();
    invalidateView(false);
    EXPECT_EQ(fake.invalidated, GetParam().regions);
    EXPECT_EQ(fake.count("updateWindow"), 0);
    EXPECT_EQ(fake.invalidatedAll, 0) << "no erasing";

    // Without clearing again, the second call's regions would be appended to the first's. The flag
    // changes only whether updateWindow follows, not what is invalidated.
    fake.clearLog();
    invalidateView(true);
    EXPECT_EQ(fake.invalidated, GetParam().regions);
    EXPECT_EQ(fake.count("updateWindow"), 1);
}

INSTANTIATE_TEST_SUITE_P(Layout, Regions, ::testing::ValuesIn(kRegionCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
