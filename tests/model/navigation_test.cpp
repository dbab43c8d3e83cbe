#include "model_fixture.h"

#include "model/navigation.h"
#include "platform/command_ids.h"

#include "cards/card_chooser.h"
#include "model/visibility.h"

#include <cstring>

namespace {

const std::vector<std::string> kMoveRefresh = {"resetScroll", "refreshView", "invalidateView 1",
                                               "focusMainWindow", "refreshHover"};

std::vector<std::string> lastEntries(const FakePlatform& fake, std::size_t n) {
    if (fake.log.size() < n) return fake.log;
    return {fake.log.end() - static_cast<std::ptrdiff_t>(n), fake.log.end()};
}

} // namespace

class Navigation : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        editor.constructive = 0;
    }

    // An offered call written as "1S" or "P", with its node when it is defined.
    static OfferedCall offered(const char* call, CallNode* node = nullptr) {
        if (call[0] == 'P') return {0, kCallPass, node};
        return {call[0] - '0', static_cast<int>(std::string_view("CDHSN").find(call[1])), node};
    }

    int defines() const { return fake.count("sendCommand " + std::to_string(kCmdDefine)); }
};

TEST_F(Navigation, UpAndDownFollowTheRememberedPath) {
    play("1C P 1H P 2N");
    goUp();
    EXPECT_EQ(lastEntries(fake, 5), kMoveRefresh);
    goUp();
    EXPECT_EQ(auctionOf(editor.current), "1C P 1H");
    goDown();
    EXPECT_EQ(auctionOf(editor.current), "1C P 1H P");
    goDown();
    goDown(); // at the end of the path Down stays
    EXPECT_EQ(auctionOf(editor.current), "1C P 1H P 2N");
    EXPECT_EQ(lastEntries(fake, 5), kMoveRefresh);

    // A new call from a higher node becomes the way down.
    goUp();
    goUp();
    goUp();
    makeOfferedCall(offered("1S"), false);
    EXPECT_EQ(auctionOf(editor.current), "1C P 1S");
    goUp();
    goDown();
    EXPECT_EQ(auctionOf(editor.current), "1C P 1S");
    EXPECT_EQ(rememberedPath(), "1C P 1S");
}

TEST_F(Navigation, UpAndDownAtTheRootAndTheCardPages) {
    play("1C");
    editor.current = editor.root;
    goUp();
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);

    // The viewer shows the card summary above the root; Down leaves it for the continuations
    // or, with card view 0, for the defensive carding summary.
    editor.editorMode = 0;
    goUp();
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
    editor.cardView = CardView::OffensiveBidding;
    goDown();
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    EXPECT_EQ(editor.current, editor.root);
    editor.rootPage = RootPage::CardSummary;
    editor.cardView = CardView::Carding;
    goDown();
    EXPECT_EQ(editor.rootPage, RootPage::Carding);
    EXPECT_EQ(editor.current, editor.root);
}

TEST_F(Navigation, UpAndTopOnlyCloseAShownConventionsManager) {
    CallNode* at = play("1C P");
    for (void (*command)() : {goUp, goTop}) {
        editor.cardScreen = CardScreen::Conventions;
        fake.clearLog();
        command();
        EXPECT_EQ(editor.cardScreen, CardScreen::None);
        EXPECT_EQ(editor.current, at);
        // Closing repaints; a move would also have reset the scroll offset.
        EXPECT_EQ(fake.count("resetScroll"), 0);
    }
}

TEST_F(Navigation, ConstructiveMovesTwoCallsAtATime) {
    editor.constructive = 1;
    makeOfferedCall(offered("1H"), false);
    ASSERT_EQ(auctionOf(editor.current), "1H P");
    makeOfferedCall(offered("2H"), false);
    ASSERT_EQ(auctionOf(editor.current), "1H P 2H P");

    goUp();
    EXPECT_EQ(auctionOf(editor.current), "1H P");
    goUp(); // one step reaches the root and the second is not taken
    EXPECT_EQ(editor.current, editor.root);
    goDown();
    EXPECT_EQ(auctionOf(editor.current), "1H P");
    goDown();
    EXPECT_EQ(auctionOf(editor.current), "1H P 2H P");

    // From our own call (not an automatic Pass) Up stops at the root.
    editor.current = editor.root->firstChild;
    goUp();
    EXPECT_EQ(editor.current, editor.root);
}

TEST_F(Navigation, TopAndBottom) {
    play("1C P 1H P 2N");
    goTop();
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(lastEntries(fake, 5), kMoveRefresh);
    editor.rootPage = RootPage::CardSummary;
    goBottom();
    EXPECT_EQ(auctionOf(editor.current), "1C P 1H P 2N");
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    EXPECT_EQ(lastEntries(fake, 5), kMoveRefresh);

    editor.editorMode = 0;
    goTop();
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
    editor.cardView = CardView::Carding;
    goBottom(); // the viewer's root with card view 0 shows the carding summary instead
    EXPECT_EQ(editor.rootPage, RootPage::Carding);
    EXPECT_EQ(editor.current, editor.root);
}

TEST_F(Navigation, BottomFromAnUnmarkedNodePassesToItsMarkedSibling) {
    CallNode* club = play("1C");
    clearMarks();
    CallNode* end = play("1D P 1S");
    end->dealerCondition = 4;
    end->vulCondition = 6;
    editor.current = club;
    goBottom();
    EXPECT_EQ(editor.current, end);
    // The boxes show the conditions of the call reached.
    EXPECT_EQ(editor.dealerFilter, 4);
    EXPECT_EQ(editor.vulFilter, 6);
}

TEST_F(Navigation, ClickingTheAuction) {
    CallNode* last = play("1C P 1H P");
    goToAuctionCall(2, 3); // the last call: Define
    EXPECT_EQ(editor.current, last);
    EXPECT_EQ(defines(), 1);
    EXPECT_EQ(fake.log.back(), "refreshView");
    EXPECT_EQ(fake.count("resetScroll"), 0);

    goToAuctionCall(1, 4); // an earlier call: up to it, no dialog
    EXPECT_EQ(auctionOf(editor.current), "1C");
    EXPECT_EQ(defines(), 1);
    EXPECT_EQ(lastEntries(fake, 2), (std::vector<std::string>{"resetScroll", "refreshView"}));

    editor.current->origin = kOriginIncluded; // a call of an included file is not defined here
    goToAuctionCall(1, 4);
    EXPECT_EQ(defines(), 1);

    goToAuctionCall(5, 1); // no such call in the auction: nothing moves
    EXPECT_EQ(auctionOf(editor.current), "1C");
}

TEST_F(Navigation, ClickingTheAuctionInConstructiveMode) {
    editor.constructive = 1;
    CallNode* autoPass = play("1C P 1H P");
    goToAuctionCall(2, 2); // our last call: back on its automatic Pass, which is where we were
    EXPECT_EQ(editor.current, autoPass);
    EXPECT_EQ(defines(), 1);
    goToAuctionCall(1, 4); // our opening: onto the Pass after it
    EXPECT_EQ(auctionOf(editor.current), "1C P");
    EXPECT_EQ(defines(), 1);
}

TEST_F(Navigation, AnUndefinedOpeningIsMadeUnderTheFiltersAndDefined) {
    editor.dealerFilter = 3;
    editor.vulFilter = 2;
    makeOfferedCall(offered("1H"), true);
    CallNode* made = editor.current;
    ASSERT_EQ(auctionOf(made), "1H");
    EXPECT_EQ(made->dealerCondition, 3);
    EXPECT_EQ(made->vulCondition, 2);
    EXPECT_EQ(made->round, 1);
    EXPECT_EQ(made->seat, 4);
    EXPECT_EQ(made->maxLength, 8);
    EXPECT_EQ(made->weOpen, 1);
    EXPECT_EQ(made->onPath, 1);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(lastEntries(fake, 4),
              (std::vector<std::string>{"refreshView", "resetScroll", "invalidateView 0",
                                        "sendCommand " + std::to_string(kCmdDefine)}));

    // Without mayDefine: the same call without the dialog.
    makeOfferedCall(offered("P"), false);
    EXPECT_EQ(auctionOf(editor.current), "1H P");
    EXPECT_EQ(editor.current->dealerCondition, 3); // later calls take the conditions of current
    EXPECT_EQ(defines(), 1);
}

TEST_F(Navigation, AnOpeningUnderOtherConditionsAsksToIgnoreTheFilters) {
    CallNode* any = addCall(editor.root, 1, 2);
    any->disposition = 5;
    editor.dealerFilter = 3;

    // No: a separate opening with exactly the filters' conditions.
    fake.boxAnswers = {kAnswerNo};
    makeOfferedCall(offered("1H", any), false);
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Ignore dealer and vul?");
    EXPECT_EQ(fake.boxes[0].caption, "Message");
    EXPECT_EQ(fake.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::YesNo);
    CallNode* third = editor.current;
    EXPECT_NE(third, any);
    EXPECT_EQ(third->dealerCondition, 3);
    EXPECT_EQ(third->disposition, 0);
    EXPECT_EQ(editor.dealerFilter, 3);

    // No again: that node is reused.
    editor.current = editor.root;
    fake.boxAnswers = {kAnswerNo};
    makeOfferedCall(offered("1H", any), false);
    EXPECT_EQ(editor.current, third);
    EXPECT_EQ(children(editor.root).size(), 2u);

    // Its own row asks nothing.
    editor.current = editor.root;
    makeOfferedCall(offered("1H", third), false);
    EXPECT_EQ(editor.current, third);
    EXPECT_EQ(fake.boxes.size(), 2u);

    // Yes: the filters go back to "Any" and the existing opening is taken.
    editor.current = editor.root;
    editor.dealerFilter = 3;
    fake.boxAnswers = {kAnswerYes};
    makeOfferedCall(offered("1H", any), false);
    EXPECT_EQ(editor.current, any);
    EXPECT_EQ(editor.dealerFilter, 0);
    EXPECT_EQ(editor.vulFilter, 0);
    EXPECT_EQ(children(editor.root).size(), 2u);
    EXPECT_EQ(rememberedPath(), "1H");

    // The viewer never asks: it moves to the row shown.
    editor.editorMode = 0;
    editor.current = editor.root;
    editor.dealerFilter = 6;
    makeOfferedCall(offered("1H", any), false);
    EXPECT_EQ(editor.current, any);
    EXPECT_EQ(fake.boxes.size(), 3u);
}

TEST_F(Navigation, TheOldPathBelowIsClearedExceptThroughTheChosenRow) {
    CallNode* opening = play("1C");
    CallNode* diamond = play(opening, "1D P");
    diamond = diamond->parent;
    CallNode* heart = play(opening, "1H");
    clearMarks();
    play("1C 1D P");
    editor.current = opening;

    makeOfferedCall(offered("1D", diamond), false); // 1D: its remembered continuation stays
    goBottom();
    EXPECT_EQ(auctionOf(editor.current), "1C 1D P");

    editor.current = opening;
    makeOfferedCall(offered("1H", heart), false); // 1H: the 1D path is forgotten
    EXPECT_EQ(diamond->onPath, 0);
    EXPECT_EQ(diamond->firstChild->onPath, 0);
    EXPECT_EQ(rememberedPath(), "1C 1H");
}

TEST_F(Navigation, ANewCallTakesTheOutcomesOfTheSameSidesPreviousCall) {
    CallNode* opening = play("1C");
    std::memcpy(opening->outcomes, "NNYYNY", 6);
    CallNode* pass = play(opening, "P");
    std::memcpy(pass->outcomes, "YYYYYY", 6);
    makeOfferedCall(offered("1H"), false);
    EXPECT_STREQ(editor.current->outcomes, "NNYYNY");
}

TEST_F(Navigation, ConstructiveModeMakesTheOpponentsPass) {
    editor.constructive = 1;
    makeOfferedCall(offered("1N"), true);
    EXPECT_EQ(auctionOf(editor.current), "1N P");
    EXPECT_EQ(defines(), 1);
}

TEST_F(Navigation, DefineOpensOnlyForOwnMaterial) {
    struct Case {
        const char* name;
        int parentOrigin, rowOrigin;
        bool atRoot;
        int defines;
    };
    const Case cases[] = {
        {"own call", kOriginOwn, kOriginOwn, false, 1},
        {"call of an included file", kOriginOwn, kOriginIncluded, false, 0},
        {"after a call of an included file", kOriginIncluded, kOriginOwnAlsoIncluded, false, 0},
        {"after an own call an include also names", kOriginOwnAlsoIncluded, kOriginOwn, false, 0},
        {"an opening an include also names", kOriginOwn, kOriginOwnAlsoIncluded, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newSystem();
        fake.clearLog();
        CallNode* from = c.atRoot ? editor.root : play("1C");
        from->origin = c.atRoot ? kOriginOwn : c.parentOrigin;
        CallNode* row = addCall(from, 1, 2);
        row->origin = c.rowOrigin;
        editor.current = from;
        makeOfferedCall(offered("1H", row), true);
        EXPECT_EQ(editor.current, row);
        EXPECT_EQ(defines(), c.defines);
    }
}

TEST_F(Navigation, WithoutMemoryTheCallIsNotMadeAndThePositionStays) {
    CallNode* at = play("1C");
    limitNodeAllocations(0);
    makeOfferedCall(offered("1H"), true);
    EXPECT_EQ(editor.current, at);
    EXPECT_EQ(defines(), 0);
    EXPECT_TREE_SOUND();
}

class Rebuild : public Navigation {
  protected:
    void SetUp() override {
        Navigation::SetUp();
        notrump = play("1N");
        notrump->disposition = 3;
        notrump->description = "15-17";
        response = play(notrump, "P 2C");
        response->disposition = 13;
        editor.clean = 1;
    }
    CallNode* notrump = nullptr;
    CallNode* response = nullptr;
};

TEST_F(Rebuild, TheSameAuctionUnderNewConditionsWithEmptyDefinitions) {
    int nodes = countNodes(editor.root);
    editor.vulFilter = 2;
    rebuildPathUnderFilters();
    CallNode* copy = editor.current;
    EXPECT_EQ(auctionOf(copy), "1N P 2C");
    EXPECT_NE(copy, response);
    EXPECT_EQ(rememberedPath(), "1N P 2C");
    EXPECT_EQ(countNodes(editor.root), nodes + 3);
    for (const CallNode* n = copy; n->parent; n = n->parent) {
        EXPECT_EQ(n->vulCondition, 2);
        EXPECT_EQ(n->dealerCondition, 0);
        EXPECT_EQ(n->disposition, 0);
        EXPECT_EQ(n->description, "");
        EXPECT_EQ(n->maxLength, 8);
        EXPECT_EQ(n->onPath, 1);
    }
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(lastEntries(fake, 1), (std::vector<std::string>{"refreshView"}));
    EXPECT_EQ(fake.count("resetScroll"), 1);
    // The old nodes stay as they were, unmarked.
    EXPECT_EQ(notrump->onPath, 0);
    EXPECT_EQ(response->onPath, 0);
    EXPECT_EQ(notrump->description, "15-17");
    EXPECT_EQ(response->disposition, 13);
    EXPECT_TREE_SOUND();

    // Back under "Any": the old auction again, nothing new.
    editor.vulFilter = 0;
    rebuildPathUnderFilters();
    EXPECT_EQ(editor.current, response);
    EXPECT_EQ(rememberedPath(), "1N P 2C");
    EXPECT_EQ(countNodes(editor.root), nodes + 3);
}

TEST_F(Rebuild, QualifiedCallsAreFoundAgain) {
    setQualifier(notrump, "Strong");
    editor.dealerFilter = 5;
    rebuildPathUnderFilters();
    EXPECT_EQ(auctionOf(editor.current), "1N{Strong} P 2C");
    int nodes = countNodes(editor.root);
    editor.dealerFilter = 0;
    rebuildPathUnderFilters();
    editor.dealerFilter = 5;
    rebuildPathUnderFilters();
    EXPECT_EQ(countNodes(editor.root), nodes);
}

TEST_F(Rebuild, NodesThatAlreadyFitStayOnThePath) {
    response->vulCondition = 2; // 1N and its Pass under "Any", 2C under "Only We Vul"
    editor.vulFilter = 0;
    rebuildPathUnderFilters();
    EXPECT_EQ(editor.current->parent, response->parent);
    EXPECT_NE(editor.current, response);
    EXPECT_EQ(notrump->onPath, 1);
    EXPECT_EQ(rememberedPath(), "1N P 2C");
    goBottom();
    EXPECT_EQ(editor.current->vulCondition, 0);
    EXPECT_EQ(editor.current->parent, response->parent);
}

TEST_F(Rebuild, MarksLeftBesideAnExistingCopyDoNotLeadTheAuctionAway) {
    // An earlier copy of 1N under "Only We Vul" with a remembered Double below it.
    CallNode* earlier = addCall(editor.root, 1, 4, "", 0, 2);
    CallNode* stale = addCall(earlier, 0, 2, "", 0, 2);
    stale->onPath = 1;
    editor.vulFilter = 2;
    editor.current = response;
    rebuildPathUnderFilters();
    EXPECT_EQ(auctionOf(editor.current), "1N P 2C");
    EXPECT_EQ(editor.current->parent->parent, earlier);
    EXPECT_EQ(rememberedPath(), "1N P 2C");
    goTop();
    goBottom();
    EXPECT_EQ(editor.current->parent->parent, earlier);
}

TEST_F(Rebuild, WithoutMemoryThePositionStays) {
    editor.vulFilter = 2;
    limitNodeAllocations(1);
    rebuildPathUnderFilters();
    EXPECT_EQ(editor.current, response);
    EXPECT_TREE_SOUND();
}

class Follow : public Navigation {
  protected:
    void SetUp() override {
        Navigation::SetUp();
        CallNode* strong = play("1N{Strong}");
        play(strong, "2C");
        play("1N");
        CallNode* heart = play("1H P");
        heart->parent->dealerCondition = 0;
        CallNode* third = addCall(editor.root, 1, 3, "", 5, 0);
        (void)third;
        clearMarks();
        editor.current = editor.root;
    }
};

TEST_F(Follow, QualifiersConditionsAndLetterCase) {
    CallNode* response = followAuction("001N{Strong}2C", false, false);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(auctionOf(response), "1N{Strong} 2C");
    EXPECT_EQ(followAuction("001n{STRONG}2c", false, false), response);
    EXPECT_EQ(response->onPath, 0); // a lookup without create marks nothing
    // Without braces the qualifier is the empty text: the plain 1N has no 2C.
    EXPECT_EQ(followAuction("001N2C", false, false), nullptr);
    EXPECT_EQ(auctionOf(followAuction("001n", false, false)), "1N");
    // The text's conditions must be the node's.
    EXPECT_EQ(auctionOf(followAuction("501S", false, false)), "1S");
    EXPECT_EQ(followAuction("001S", false, false), nullptr);
    EXPECT_EQ(followAuction("511S", false, false), nullptr);
    // A qualifier before the first call is skipped.
    EXPECT_EQ(auctionOf(followAuction("00{My system}1hp", false, false)), "1H P");
}

TEST_F(Follow, ShortAndMalformedTexts) {
    CallNode* at = play("1H");
    editor.current = at;
    EXPECT_EQ(followAuction("", false, false), at);
    EXPECT_EQ(followAuction("00P", false, false), at);
    EXPECT_EQ(followAuction("00P", true, false), editor.root);
    EXPECT_EQ(followAuction("00P", false, true), nullptr);

    struct Case {
        const char* text;
        const char* reached;
    };
    const Case cases[] = {
        {"001H9", "1H"},     // a character that starts no call ends the walk
        {"001HP1", "1H P"},  // a level digit at the end of the text
        {"001HP1X", "1H P"}, // a level digit without a strain letter
        {"001H P", "1H"},    // no separators
        {"00?1H", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CallNode* node = followAuction(c.text, false, false);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(auctionOf(node), c.reached);
    }
}

TEST_F(Follow, StandAloneCreatesOnlyAMissingPass) {
    int nodes = countNodes(editor.root);
    CallNode* reached = followAuction("001HP1S", true, false);
    EXPECT_EQ(auctionOf(reached), "1H P"); // the bookmark's last call is gone: stop before it
    EXPECT_EQ(countNodes(editor.root), nodes);
    EXPECT_EQ(rememberedPath(), "1H P");

    CallNode* pass = followAuction("001HPPP", true, false);
    EXPECT_EQ(auctionOf(pass), "1H P P"); // made, and the walk ends there
    EXPECT_EQ(countNodes(editor.root), nodes + 1);
    EXPECT_EQ(pass->onPath, 1);
    EXPECT_EQ(pass->maxLength, 8);
    EXPECT_EQ(pass->minLength, 0);
    EXPECT_EQ(pass->disposition, 0);
    EXPECT_STREQ(pass->outcomes, "YYYYYY");
    EXPECT_TREE_SOUND();
    // Following the same text again finds it.
    EXPECT_EQ(followAuction("001HPP1S", true, false), pass);
    EXPECT_EQ(countNodes(editor.root), nodes + 1);
}

TEST_F(Follow, HostedCreatesEveryMissingCallButAnOpening) {
    editor.hostWindow = 4242;
    int nodes = countNodes(editor.root);
    EXPECT_EQ(followAuction("001D1H", true, false), editor.root);
    EXPECT_EQ(countNodes(editor.root), nodes);

    CallNode* opening = addCall(editor.root, 1, 0, "", 3, 4);
    nodes = countNodes(editor.root);
    CallNode* reached = followAuction("341CP2H{Raise}D", true, false);
    EXPECT_EQ(auctionOf(reached), "1C P 2H{Raise} X");
    EXPECT_EQ(countNodes(editor.root), nodes + 3);
    for (const CallNode* n = reached; n != opening; n = n->parent) {
        EXPECT_EQ(n->dealerCondition, 3);
        EXPECT_EQ(n->vulCondition, 4);
        EXPECT_EQ(n->maxLength, 8);
        EXPECT_EQ(n->weOpen, editor.weOpen);
        EXPECT_EQ(n->onPath, 1);
    }
    EXPECT_TREE_SOUND();
    EXPECT_EQ(followAuction("341CP2H{raise}D", false, false), reached);

    // A missing call without create is not found at all.
    EXPECT_EQ(followAuction("001HP2S", false, false), nullptr);
}

TEST_F(Follow, AQualifierThatFollowsNoCallIsNeverMade) {
    editor.hostWindow = 4242;
    int nodes = countNodes(editor.root);
    EXPECT_EQ(auctionOf(followAuction("001H{}{b}P", true, false)), "1H");
    EXPECT_EQ(followAuction("001H{}{b}P", false, false), nullptr);
    EXPECT_EQ(countNodes(editor.root), nodes);
    EXPECT_EQ(auctionOf(followAuction("001H{}P{c}", true, false)), "1H P{c}");
    EXPECT_EQ(auctionOf(followAuction("001HP{c}{d}", true, false)), "1H P{c}");
    EXPECT_EQ(countNodes(editor.root), nodes + 1);
    EXPECT_TREE_SOUND();
}

TEST_F(Follow, QualifierLimits) {
    editor.hostWindow = 4242;
    int nodes = countNodes(editor.root);
    std::string fifty(50, 'q');
    CallNode* made = followAuction("001HP2C{" + fifty + "}", true, false);
    EXPECT_EQ(std::string(made->qualifier), fifty);
    EXPECT_EQ(countNodes(editor.root), nodes + 1);

    // 51 characters are never stored, and never found.
    std::string text = "001HP2D{" + std::string(51, 'q') + "}2H";
    EXPECT_EQ(auctionOf(followAuction(text, true, false)), "1H P");
    EXPECT_EQ(followAuction(text, false, false), nullptr);
    EXPECT_EQ(auctionOf(followAuction("001HP2D{" + std::string(60, 'q'), true, false)), "1H P");
    EXPECT_EQ(countNodes(editor.root), nodes + 1);

    // The text ends inside the braces: the qualifier read so far, and that call is the last.
    CallNode* open = followAuction("001HP2H{abc", true, false);
    EXPECT_STREQ(open->qualifier, "abc");
    EXPECT_EQ(countNodes(editor.root), nodes + 2);
    EXPECT_TREE_SOUND();
}

TEST_F(Follow, ConditionDigitsOutsideTheirDomainsFitNothing) {
    editor.hostWindow = 4242;
    int nodes = countNodes(editor.root);
    for (const char* text : {"701HP2C", "091HP2C", "-01HP2C", "0/1HP2C"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(followAuction(text, false, false), nullptr);
        EXPECT_EQ(followAuction(text, true, false), editor.root);
    }
    EXPECT_EQ(countNodes(editor.root), nodes);
}

TEST_F(Follow, WithoutMemoryTheDeepestNodeReachedIsTheAnswer) {
    editor.hostWindow = 4242;
    limitNodeAllocations(1);
    CallNode* reached = followAuction("001HP2C2D", true, false);
    EXPECT_EQ(auctionOf(reached), "1H P 2C");
    EXPECT_TREE_SOUND();
}

TEST_F(Follow, TheTailSearchTriesGenericSequences) {
    // Generic 2C - P - 2D under the root, defined for the other side.
    CallNode* club = addCall(editor.root, 2, 0);
    CallNode* pass = addCall(club, 0, 1);
    CallNode* diamond = addCall(pass, 2, 1);
    for (CallNode* n : {club, pass, diamond}) {
        n->generic = 1;
        n->weOpen = 0;
    }
    EXPECT_EQ(followAuctionTail("001NP2CP2D", 1), diamond);
    EXPECT_EQ(followAuctionTail("001N{x}P2CP2D", 1), diamond);
    EXPECT_EQ(followAuctionTail("001H1NP2C", 0), club); // the opponents' 1H is left out
    EXPECT_EQ(followAuctionTail("001H1NP2C", 1), nullptr);
    EXPECT_EQ(followAuctionTail("002C", 1), club);
    EXPECT_EQ(followAuctionTail("001N2H", 1), nullptr);
    EXPECT_EQ(followAuctionTail("00", 1), nullptr);
    // The generic nodes are invisible to the ordinary lookup.
    EXPECT_EQ(followAuction("002C", false, false), nullptr);
}
