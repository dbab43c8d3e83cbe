#include "model_fixture.h"
#include "view/continuation_rows.h"

#include "model/visibility.h"
#include "platform/command_ids.h"

class Visibility : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        editor.constructive = 0;
    }
};

TEST_F(Visibility, PassDoubleRedoubleAlongRealAuctions) {
    struct Case {
        const char* auction;
        int pass, dbl, redbl;
    };
    const Case cases[] = {
        {"", 0, 0, 0},            // an auction starts with a bid
        {"1H", 1, 1, 0},          //
        {"1H P", 1, 0, 0},        // the last bid is partner's
        {"1H P P", 0, 1, 0},      // balancing double; the final pass is never offered
        {"1H X", 1, 0, 1},        //
        {"1H X XX", 1, 0, 0},     //
        {"1H X P", 1, 0, 0},      // the doubler's partner may not redouble
        {"1H X P P", 0, 0, 1},    // opener may redouble
        {"1H P 1S X", 1, 0, 1},   // responder's side was doubled
        {"1H X XX P P", 0, 0, 0}, //
        {"1H P P X", 1, 0, 1},    //
        {"1H P 2H P", 1, 0, 0},   //
        {"1H P 2H", 1, 1, 0},     //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auction);
        newSystem();
        editor.current = play(c.auction);
        EXPECT_EQ(isCallLegal(kCallPass), c.pass);
        EXPECT_EQ(isCallLegal(kCallDouble), c.dbl);
        EXPECT_EQ(isCallLegal(kCallRedouble), c.redbl);
    }

    // In Constructive mode none of the three is ever offered.
    editor.current = play("1H X");
    editor.constructive = 1;
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(isCallLegal(kind), 0);
}

TEST_F(Visibility, DealerFilterAgainstEveryCondition) {
    // Row: the filter; column: the node's condition. "Any" as a condition fits only "Any".
    const int expected[7][7] = {
        {1, 1, 1, 1, 1, 1, 1}, // Any
        {0, 1, 0, 0, 0, 1, 0}, // 1
        {0, 0, 1, 0, 0, 1, 0}, // 2
        {0, 0, 0, 1, 0, 0, 1}, // 3
        {0, 0, 0, 0, 1, 0, 1}, // 4
        {0, 1, 1, 0, 0, 1, 0}, // 1 or 2
        {0, 0, 0, 1, 1, 0, 1}, // 3 or 4
    };
    editor.editorMode = 0;
    CallNode node;
    for (int filter = 0; filter < 7; ++filter) {
        for (int condition = 0; condition < 7; ++condition) {
            editor.dealerFilter = filter;
            node.dealerCondition = condition;
            EXPECT_EQ(matchesFilters(&node), expected[filter][condition])
                << "filter " << filter << ", condition " << condition;
        }
    }
}

TEST_F(Visibility, VulnerabilityFilterAgainstEveryCondition) {
    // Row: the filter; column: the node's condition. A condition fits unless our side or
    // their side is definite in both and different.
    const int expected[9][9] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1}, // Any
        {1, 1, 0, 0, 0, 1, 0, 1, 0}, // None Vul
        {1, 0, 1, 0, 0, 0, 1, 1, 0}, // Only We Vul
        {1, 0, 0, 1, 0, 1, 0, 0, 1}, // Only They Vul
        {1, 0, 0, 0, 1, 0, 1, 0, 1}, // Both vul
        {1, 1, 0, 1, 0, 1, 0, 1, 1}, // We not vul
        {1, 0, 1, 0, 1, 0, 1, 1, 1}, // We vul
        {1, 1, 1, 0, 0, 1, 1, 1, 0}, // They not vul
        {1, 0, 0, 1, 1, 1, 1, 0, 1}, // They vul
    };
    editor.editorMode = 0;
    CallNode node;
    for (int filter = 0; filter < 9; ++filter) {
        for (int condition = 0; condition < 9; ++condition) {
            editor.vulFilter = filter;
            node.vulCondition = condition;
            EXPECT_EQ(matchesFilters(&node), expected[filter][condition])
                << "filter " << filter << ", condition " << condition;
        }
    }
}

TEST_F(Visibility, EditorModeShowsEverythingAndNoNodeMatchesNothing) {
    CallNode node;
    node.dealerCondition = 2;
    node.vulCondition = 1;
    editor.dealerFilter = 3;
    editor.vulFilter = 4;
    EXPECT_EQ(matchesFilters(&node), 1);
    editor.editorMode = 0;
    EXPECT_EQ(matchesFilters(&node), 0);
    EXPECT_EQ(matchesFilters(nullptr), 0);
}

TEST_F(Visibility, ContinuationRowsInEditorAndViewerMode) {
    struct Case {
        const char* auction;
        int editorRows; // every legal call takes at least one row
    };
    const Case cases[] = {
        {"", 35},       // the 35 bids, nothing else at the root
        {"1H", 34},     // 1S up to 7NT (32 bids), Pass and Double
        {"1H P", 33},   // 32 bids and Pass
        {"1H X", 34},   // 32 bids, Pass and Redouble
        {"7C", 6},      // 7D 7H 7S 7N, Pass, Double
        {"7N", 2},      // no bid after 7NT: Pass and Double
        {"7N X XX", 1}, // Pass only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auction);
        newSystem();
        editor.editorMode = 1;
        editor.current = play(c.auction);
        EXPECT_EQ(continuationRowCount(), c.editorRows);
        // With nothing defined after it, the viewer has no rows.
        editor.editorMode = 0;
        EXPECT_EQ(continuationRowCount(), 0);
    }
}

TEST_F(Visibility, DefinedCallsCountOncePerVisibleNode) {
    CallNode* opening = play("1N");
    play(opening, "2C");
    play(opening, "2C{Puppet}");
    play(opening, "P");
    CallNode* generic = play(opening, "2D");
    generic->generic = 1;
    CallNode* theirs = play(opening, "2H");
    theirs->weOpen = 0;
    CallNode* thirdSeat = play(opening, "2S");
    thirdSeat->dealerCondition = 3;
    editor.current = opening;

    // Editor: the 30 bids from 2C, 2C taking two rows (the generic 2D none of its own), plus
    // Pass and Double.
    EXPECT_EQ(continuationRowCount(), 31 + 2);

    // Viewer: only defined, visible calls of our side.
    editor.editorMode = 0;
    EXPECT_EQ(continuationRowCount(), 4); // 2C twice, 2S and Pass
    editor.dealerFilter = 3;
    EXPECT_EQ(continuationRowCount(), 1); // the "Any" nodes fit only "Any"; 2S fits
    editor.dealerFilter = 6;
    EXPECT_EQ(continuationRowCount(), 1);
    editor.dealerFilter = 1;
    EXPECT_EQ(continuationRowCount(), 0);
}

TEST_F(Visibility, ConstructiveCountsFromOurCallAndOffersNoPass) {
    editor.constructive = 1;
    play("1H"); // current moves on to the automatic Pass
    CallNode* pass = makeCall(editor.current, 0, kCallPass, "");
    ASSERT_EQ(editor.current, pass);
    EXPECT_EQ(continuationRowCount(), 32); // 1S up to 7NT; no Pass, Double, Redouble
}

TEST_F(Visibility, IncludedMaterialCountsOnlyTheRowsTheListShows) {
    // Inside an included file's material the list offers that file's calls of our side; the
    // generic sequence and the opponents' call are children that take no row, so they leave
    // the scroll range alone too.
    CallNode* opening = play("1N");
    opening->origin = kOriginIncluded;
    play(opening, "2C")->origin = kOriginIncluded;
    CallNode* generic = play(opening, "2D");
    generic->generic = 1;
    CallNode* theirs = play(opening, "3C");
    theirs->weOpen = 0;
    editor.current = opening;
    for (int mode : {0, 1}) {
        editor.editorMode = mode;
        EXPECT_EQ(continuationRowCount(), 1) << "editorMode " << mode;
    }

    // One call deeper the parent's origin still decides: no undefined call is offered.
    CallNode* response = opening->firstChild;
    play(response, "2D");
    editor.current = response;
    EXPECT_EQ(continuationRowCount(), 1);
}

TEST_F(Visibility, SyncFiltersFollowsTheCallAtHand) {
    CallNode* opening = play("1H");
    opening->dealerCondition = 6;
    opening->vulCondition = 4;
    CallNode* response = play(opening, "P 2H");
    response->dealerCondition = 2;
    response->vulCondition = 8;

    editor.current = response;
    syncFilters();
    EXPECT_EQ(editor.dealerFilter, 2);
    EXPECT_EQ(editor.vulFilter, 8);
    EXPECT_EQ(fake.comboSelection(kDealerBox), 2);
    EXPECT_EQ(fake.comboSelection(kVulBox), 8);

    // Constructive: on the automatic Pass after 1H the boxes show 1H.
    editor.constructive = 1;
    editor.current = opening->firstChild;
    syncFilters();
    EXPECT_EQ(editor.dealerFilter, 6);
    EXPECT_EQ(editor.vulFilter, 4);

    // The root, and the viewer, leave the user's choice alone.
    editor.current = editor.root;
    syncFilters();
    EXPECT_EQ(editor.dealerFilter, 6);
    editor.editorMode = 0;
    editor.current = response;
    fake.clearLog();
    syncFilters();
    EXPECT_EQ(editor.dealerFilter, 6);
    EXPECT_TRUE(fake.log.empty());
}
