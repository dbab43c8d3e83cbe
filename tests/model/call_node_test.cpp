#include "model_fixture.h"

#include "model/call_node.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "view/view_state.h"

#include <cstring>

using CallNodes = ModelTest;

TEST_F(CallNodes, NewSystemMakesAnEmptyMarkedRoot) {
    editor.cardView = CardView::OffensiveBidding;
    play("1C P 1H");
    setQualifier(editor.root, "x");
    newSystem();
    const CallNode* root = editor.root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(editor.current, root);
    EXPECT_EQ(root->firstChild, nullptr);
    EXPECT_EQ(root->lastChild, nullptr);
    EXPECT_EQ(root->level, 0);
    EXPECT_EQ(root->strain, 0);
    EXPECT_EQ(root->round, 1);
    EXPECT_EQ(root->seat, 3);
    EXPECT_EQ(root->maxLength, 0);
    EXPECT_EQ(root->minLength, 0);
    EXPECT_EQ(root->weOpen, 0);
    EXPECT_STREQ(root->outcomes, "YYYYYY");
    EXPECT_STREQ(root->qualifier, "");
    EXPECT_EQ(root->onPath, 1);
    EXPECT_EQ(editor.cardView, CardView::None);
}

TEST_F(CallNodes, MakeCallCreatesFromTheParentAndMovesThere) {
    CallNode* opening = play("1H");
    opening->vulCondition = 3;
    opening->dealerCondition = 2;
    std::memcpy(opening->outcomes, "YNYNYN", 6);
    editor.clean = 1;

    CallNode* pass = makeCall(opening, 0, 1, "");
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(editor.current, pass);
    EXPECT_EQ(pass->parent, opening);
    EXPECT_EQ(pass->onPath, 1);
    EXPECT_EQ(pass->round, 2);
    EXPECT_EQ(pass->seat, 1);
    EXPECT_EQ(pass->vulCondition, 3);
    EXPECT_EQ(pass->dealerCondition, 2);
    EXPECT_EQ(pass->maxLength, 8);
    EXPECT_EQ(pass->minLength, 0);
    EXPECT_EQ(pass->disposition, 0);
    EXPECT_EQ(pass->weOpen, editor.weOpen);
    EXPECT_STREQ(pass->outcomes, "YNYNYN");
    EXPECT_EQ(editor.clean, 1);
    // In Editor mode the boxes follow the new call.
    EXPECT_EQ(editor.vulFilter, 3);
    EXPECT_EQ(editor.dealerFilter, 2);
    EXPECT_EQ(fake.comboSelection(kVulBox), 3);
    EXPECT_EQ(fake.comboSelection(kDealerBox), 2);
}

TEST_F(CallNodes, MakeCallFindsAnExistingCallWhateverItsConditionsAndSide) {
    CallNode* opening = play("1H");
    CallNode* pass = play(opening, "P");
    pass->vulCondition = 5;
    pass->dealerCondition = 6;
    pass->weOpen = 0;
    pass->generic = 1;
    CallNode* strong = play(opening, "2C{Strong}");

    EXPECT_EQ(makeCall(opening, 0, 1, ""), pass);
    EXPECT_EQ(makeCall(opening, 2, 0, "STRONG"), strong);
    // A different qualifier, or none, is another call.
    CallNode* plain = makeCall(opening, 2, 0, "");
    EXPECT_NE(plain, strong);
    EXPECT_EQ(children(opening).size(), 3u);
    EXPECT_TREE_SOUND();
}

TEST_F(CallNodes, DeleteKeepsEveryLinkOfTheChildList) {
    struct Case {
        int remove;          // index of the child deleted
        const char* remains; // the calls left, in order
    };
    const Case cases[] = {{0, "1H 1S"}, {1, "1D 1S"}, {2, "1D 1H"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        newSystem();
        CallNode* opening = play("1C");
        play(opening, "1D P 1H");
        play(opening, "1H X");
        play(opening, "1S");
        std::vector<CallNode*> before = children(opening);
        deleteNode(before[c.remove]);
        std::string remains;
        for (CallNode* child : children(opening))
            remains += (remains.empty() ? "" : " ") + auctionOf(child).substr(3);
        EXPECT_EQ(remains, c.remains);
        EXPECT_EQ(opening->firstChild, children(opening).front());
        EXPECT_EQ(opening->lastChild, children(opening).back());
        EXPECT_TREE_SOUND();
    }
}

TEST_F(CallNodes, DeletingTheOnlyChildEmptiesTheList) {
    CallNode* opening = play("1C");
    play(opening, "1D P");
    deleteNode(opening->firstChild);
    EXPECT_EQ(opening->firstChild, nullptr);
    EXPECT_EQ(opening->lastChild, nullptr);
    EXPECT_EQ(countNodes(editor.root), 2);
    EXPECT_TREE_SOUND();
}

TEST_F(CallNodes, DeleteIgnoresTheRootAndNothing) {
    play("1C P");
    deleteNode(editor.root);
    deleteNode(nullptr);
    CallNode* loose = createNode(nullptr, CallDefinition{});
    deleteNode(loose); // no parent: left alone
    EXPECT_EQ(countNodes(editor.root), 3);
    EXPECT_TREE_SOUND();
    freeChain(loose);
}

TEST_F(CallNodes, NoReferenceOutlivesTheNodeItNames) {
    CallNode* opening = play("1C");
    CallNode* response = play(opening, "P 1H");
    CallNode* other = play(opening, "1D");
    editor.copySource = response;
    editor.defineNode = response;
    viewState.offeredNode[3] = response;
    viewState.offeredNode[4] = other;
    editor.current = response;

    deleteNode(opening->firstChild); // the Pass with the 1H below it
    EXPECT_EQ(editor.copySource, nullptr);
    EXPECT_EQ(editor.defineNode, nullptr);
    EXPECT_EQ(viewState.offeredNode[3], nullptr);
    EXPECT_EQ(viewState.offeredNode[4], other);
    // The position leaves the deleted branch for its parent.
    EXPECT_EQ(editor.current, opening);

    // Paste after the source went is a no-op, not a read of freed memory.
    pasteContinuations(editor.copySource, editor.current);
    EXPECT_EQ(children(opening).size(), 1u);

    editor.copySource = other;
    newSystem();
    EXPECT_EQ(editor.copySource, nullptr);
    EXPECT_EQ(viewState.offeredNode[4], nullptr);
}

TEST_F(CallNodes, FindChildTestsCallSideGenericFiltersQualifierAndConditions) {
    CallNode* root = editor.root;
    CallNode* plain = addCall(root, 1, 2);
    CallNode* strong = addCall(root, 1, 2, "Strong", 3, 0);
    CallNode* generic = addCall(root, 1, 2);
    generic->generic = 1;
    generic->weOpen = 0;
    CallNode* theirs = addCall(root, 1, 2);
    theirs->weOpen = 0;
    CallNode* notrump = addCall(root, 1, 4, "", 6, 4);

    struct Case {
        const char* name;
        int level, strain;
        const char* qualifier;
        int dealer, vul, weOpen, generic;
        CallNode* expected;
    };
    const Case cases[] = {
        {"any qualifier, any conditions", 1, 2, nullptr, -1, 0, 1, 0, plain},
        {"the empty qualifier is a qualifier", 1, 2, "", -1, 0, 1, 0, plain},
        {"qualifier ignores case", 1, 2, "sTRONG", -1, 0, 1, 0, strong},
        {"exact conditions", 1, 2, nullptr, 3, 0, 1, 0, strong},
        {"both conditions must be equal", 1, 2, nullptr, 3, 1, 1, 0, nullptr},
        {"empty qualifier under those conditions", 1, 2, "", 3, 0, 1, 0, nullptr},
        {"the other side", 1, 2, nullptr, -1, 0, 0, 0, theirs},
        {"generic, our side", 1, 2, nullptr, -1, 0, 1, 1, generic},
        {"generic, their side", 1, 2, nullptr, -1, 0, 0, 1, generic},
        {"a call not there", 1, 3, nullptr, -1, 0, 1, 0, nullptr},
        {"notrump by its conditions", 1, 4, "", 6, 4, 1, 0, notrump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findChild(root, c.level, c.strain, c.qualifier, c.dealer, c.vul, c.weOpen, c.generic),
                  c.expected);
    }
    EXPECT_EQ(findChild(nullptr, 1, 2, nullptr, -1, 0, 1, 0), nullptr);

    // Outside Editor mode the filters decide first: under dealer "3" the "Any" node is hidden.
    editor.editorMode = 0;
    editor.dealerFilter = 3;
    EXPECT_EQ(findChild(root, 1, 2, nullptr, -1, 0, 1, 0), strong);
    EXPECT_EQ(findChild(root, 1, 4, nullptr, -1, 0, 1, 0), notrump);
    editor.vulFilter = 1; // "None Vul" against "Both vul"
    EXPECT_EQ(findChild(root, 1, 4, nullptr, -1, 0, 1, 0), nullptr);
}

TEST_F(CallNodes, TextsKeepTheirLimits) {
    std::string longQualifier(60, 'q');
    CallNode* node = play("1C");
    CallNode* cut = makeCall(node, 1, 2, longQualifier);
    EXPECT_EQ(std::strlen(cut->qualifier), 50u);

    // A two-byte character across the limit is left out whole.
    std::string accented = std::string(49, 'a') + "\xC3\xA9" + "b";
    CallDefinition def;
    def.qualifier = accented;
    std::string description(600, 'd');
    def.description = description;
    def.outcomes = "NNNNNNNNNN";
    CallNode* made = createNode(nullptr, def);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made->qualifier), std::string(49, 'a'));
    EXPECT_EQ(made->description.size(), 503u);
    EXPECT_STREQ(made->outcomes, "NNNNNN");
    freeChain(made);
}

TEST_F(CallNodes, ClearPathUnmarksThePathButNotTheRoot) {
    play("1C P 1H");
    CallNode* side = play(editor.root->firstChild, "1D");
    ASSERT_EQ(rememberedPath(), "1C P 1H");
    clearPath();
    EXPECT_EQ(editor.root->onPath, 1);
    EXPECT_EQ(rememberedPath(), "");
    // clearPath walks the path, so a marked node beside it is left for the next walk.
    EXPECT_EQ(side->onPath, 1);
}

// A tree with a source node whose continuations are to be pasted: 1D with 1H (and a reply),
// 2C (with its reply), Pass and Double; and a destination 1S at the same depth.
class Paste : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        source = play("1D");
        CallNode* heart = play(source, "1H");
        play(heart, "X");
        CallNode* club = play(source, "2C");
        club->disposition = 5;
        club->description = "Natural\r\novercall";
        play(club, "2D");
        play(source, "P");
        play(source, "X");
        dest = play("1S");
        clearMarks();
    }
    CallNode* source = nullptr;
    CallNode* dest = nullptr;
};

TEST_F(Paste, OnlySufficientBidsAndPassDoubleRedoubleArePasted) {
    editor.clean = 1;
    pasteContinuations(source, dest);
    std::string pasted;
    for (CallNode* c : children(dest))
        pasted += auctionOf(c) + ";";
    EXPECT_EQ(pasted, "1S 2C;1S P;1S X;");
    CallNode* club = dest->firstChild;
    EXPECT_EQ(club->disposition, 5);
    EXPECT_EQ(club->description, "Natural\r\novercall");
    ASSERT_NE(club->firstChild, nullptr);
    EXPECT_EQ(auctionOf(club->firstChild), "1S 2C 2D");
    EXPECT_EQ(editor.clean, 0);
    EXPECT_TREE_SOUND();
}

TEST_F(Paste, PastingTwiceUpdatesTheFirstCopies) {
    pasteContinuations(source, dest);
    int nodes = countNodes(editor.root);
    CallNode* club = children(source)[1];
    club->disposition = 9;
    club->description.clear();
    pasteContinuations(source, dest);
    EXPECT_EQ(countNodes(editor.root), nodes);
    EXPECT_EQ(dest->firstChild->disposition, 9);
    EXPECT_EQ(dest->firstChild->description, "");

    // Under other filters the copies are made under those conditions, once.
    editor.dealerFilter = 3;
    pasteContinuations(source, dest);
    pasteContinuations(source, dest);
    EXPECT_EQ(countNodes(editor.root), nodes + 4);
    EXPECT_EQ(children(dest).back()->dealerCondition, 3);
    EXPECT_TREE_SOUND();
}

TEST_F(Paste, AVeryWideBranchIsCopiedWithoutRecursionPerSibling) {
    // A child of the source with 60,000 variants below it: one level of recursion per
    // sibling would overflow the stack.
    CallNode* wide = play(source, "3C");
    constexpr int kVariants = 60000;
    for (int i = 0; i < kVariants; ++i)
        addCall(wide, 3, kStrainDiamonds, "v" + std::to_string(i));
    clearMarks();
    const int before = countNodes(editor.root);
    pasteContinuations(source, dest);
    CallNode* copy = children(dest).back();
    ASSERT_EQ(auctionOf(copy), "1S 3C");
    EXPECT_EQ(static_cast<int>(children(copy).size()), kVariants);
    EXPECT_STREQ(copy->lastChild->qualifier, "v59999");
    EXPECT_EQ(countNodes(editor.root), before + 5 + kVariants);
}

TEST_F(Paste, TheRememberedPathToTheDestinationIsNotCopied) {
    // The destination lies below the source's Pass, which is on the remembered path.
    CallNode* target = play(source, "P 2H");
    ASSERT_EQ(target->parent->onPath, 1);
    pasteContinuations(source, target);
    std::string pasted;
    for (CallNode* c : children(target))
        pasted += auctionOf(c) + ";";
    EXPECT_EQ(pasted, "1D P 2H X;");
    EXPECT_TREE_SOUND();
}

TEST_F(Paste, ABranchIsNeverPastedIntoItself) {
    // Nothing marked, but the destination still lies inside the Pass branch.
    CallNode* target = play(source, "P 2H");
    clearMarks();
    int nodes = countNodes(editor.root);
    pasteContinuations(source, target);
    EXPECT_EQ(countNodes(editor.root), nodes + 1); // only the Double
    EXPECT_TREE_SOUND();
}

TEST_F(Paste, CopiesTakeTheSeatsOfTheirNewPlace) {
    // 1D's continuations (seat 1) pasted one seat later, after 1S P.
    CallNode* later = play(dest, "P");
    pasteContinuations(source, later);
    ASSERT_NE(later->firstChild, nullptr);
    EXPECT_EQ(later->firstChild->seat, 2);
    EXPECT_TREE_SOUND();
}

TEST_F(Paste, PastingIntoAnAncestorReadsOnlyWhatWasThere) {
    // 1C P has the continuation P with 1H after it; pasted under 1C, that Pass merges into
    // 1C P itself and its 1H lands in the very list being pasted.
    newSystem();
    CallNode* opening = play("1C");
    CallNode* pass = play(opening, "P");
    play(pass, "P 1H");
    clearMarks();
    pasteContinuations(pass, opening);
    EXPECT_EQ(countNodes(editor.root), 6);
    EXPECT_EQ(children(pass).size(), 2u);
    EXPECT_EQ(auctionOf(pass->lastChild), "1C P 1H");
    EXPECT_TREE_SOUND();
}

TEST_F(Paste, RunningOutOfMemoryKeepsWhatWasCopied) {
    limitNodeAllocations(3); // the snapshot of 2C and 2D, then the copy of 2C only
    pasteContinuations(source, dest);
    limitNodeAllocations(-1);
    ASSERT_EQ(children(dest).size(), 1u);
    EXPECT_EQ(auctionOf(dest->firstChild), "1S 2C");
    EXPECT_EQ(dest->firstChild->firstChild, nullptr);
    EXPECT_TREE_SOUND();
}

TEST_F(Paste, NothingWithoutSourceOrDestination) {
    int nodes = countNodes(editor.root);
    pasteContinuations(nullptr, dest);
    pasteContinuations(source, nullptr);
    copyBranch(source->firstChild, nullptr, 0);
    EXPECT_EQ(countNodes(editor.root), nodes);
}
