/*
 * Exercises undo and redo of edits to the bidding tree and the carding agreements. An edit is
 * opened, the change is made and, for node values and carding, announced, and then the edit is
 * closed, which leaves at most one step. Undo and redo move a position along those steps, put
 * values or whole branches back, and keep `editor.clean` in line with the saved position. Steps
 * refer to nodes by address, so the tests compare pointers, not just contents, to show that the
 * same nodes return.
 */
#include "model/history.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/model_fixture.h"
#include "model/system_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class History : public ModelTest {
  protected:
    // One edit that gives `node` the description `text`, as the Define dialog's OK does.
    void describe(CallNode* node, const std::string& text) {
        // The node is announced before it is written to, while it still holds the values that undo
        // must bring back.
        beginEdit("Define", node);
        noteNodeChange(node);
        node->description = text;
        endEdit(node);
    }
};

TEST_F(History, DefinitionSwapsBackAndForthAndNamesTheStep) {
    CallNode* oneClub = play("1C");
    // Gives the node a first text, so that undoing the second edit must return to Strong and not
    // to an empty description.
    describe(oneClub, "Strong");
    beginEdit("Define 1\u2663", oneClub);
    noteNodeChange(oneClub);
    oneClub->description = "Natural";
    oneClub->disposition = 5;
    // The qualifier goes through setQualifier, not a plain write, because child lookups depend on
    // it.
    setQualifier(oneClub, "nat");
    endEdit(oneClub);

    EXPECT_EQ(undoLabel(), "Define 1\u2663");
    EXPECT_FALSE(canRedo());
    CallNode* shown = nullptr;
    ASSERT_TRUE(undoEdit(&shown));
    EXPECT_EQ(shown, oneClub);
    EXPECT_EQ(oneClub->description, "Strong");
    EXPECT_EQ(oneClub->disposition, 0);
    EXPECT_STREQ(oneClub->qualifier, "");
    EXPECT_EQ(findChild(editor.root, 1, kStrainClubs, "", -1, 0, editor.weOpen, 0), oneClub)
        << "the lookup follows the qualifier put back";
    EXPECT_EQ(redoLabel(), "Define 1\u2663");
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(oneClub->description, "Natural");
    EXPECT_STREQ(oneClub->qualifier, "nat");
    EXPECT_EQ(findChild(editor.root, 1, kStrainClubs, "NAT", -1, 0, editor.weOpen, 0), oneClub);
    // With nothing left to redo, the call reports false.
    EXPECT_FALSE(redoEdit());
}

// The modified flag is the history's position against the saved one.
TEST_F(History, ModifiedFlagFollowsTheSavedPoint) {
    CallNode* oneClub = play("1C");
    describe(oneClub, "a");
    // 0 means modified and 1 means unchanged since the save.
    EXPECT_EQ(editor.clean, 0);
    editor.clean = 1; // the save
    markSaved();
    describe(oneClub, "b");
    EXPECT_EQ(editor.clean, 0);

    // The steps are a and b, with the save between them. Two undos pass the saved point and reach
    // the start, and two redos pass it again, so the flag reads 1, 0, 1, 0.
    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(editor.clean, 1) << "back at the saved state";
    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(editor.clean, 0) << "before the saved state";
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(editor.clean, 1);
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(editor.clean, 0) << "past the saved state";

    // A new edit after an undo drops what could be redone, the saved state with it.
    ASSERT_TRUE(undoEdit());
    ASSERT_TRUE(undoEdit());
    // The position is before step a here, so this edit discards both a and b. The save lay after a
    // and goes with them, which is why undoing c finds no saved state.
    describe(oneClub, "c");
    EXPECT_FALSE(canRedo());
    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(oneClub->description, "");
    EXPECT_EQ(editor.clean, 0) << "the saved state can no longer be reached";

    // A change made outside the history at the saved point (the filters' rebuild) leaves it
    // modified whatever is undone and redone.
    resetHistory();
    // No markSaved call follows the reset. Setting the flag is enough for the undo below to return
    // to 1.
    editor.clean = 1;
    describe(oneClub, "d");
    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(editor.clean, 1);
    // Set by hand with no edit open, which stands for a change the history holds no step for. Undo
    // cannot take such a change back, so returning to this position must not set the flag to 1
    // again.
    editor.clean = 0;
    ASSERT_TRUE(redoEdit());
    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(editor.clean, 0);
}

TEST_F(History, DeletedBranchComesBackAtItsPlaceAndIsFoundByTheIndex) {
    // Enough siblings for the lookups to build an index.
    std::vector<CallNode*> bids;
    for (int level = 1; level <= 7; ++level)
        for (int strain = 0; strain <= 4; ++strain)
            bids.push_back(addCall(editor.root, level, strain));
    // Seven levels of five strains give 35 children. Index 17 is 3 * 5 + 2, so this is level 4,
    // strain 2, with siblings on both sides.
    CallNode* middle = bids[17];
    CallNode* below = addCall(middle, 7, kStrainNotrump);
    ASSERT_EQ(findChild(editor.root, middle->level, middle->strain, "", -1, 0, editor.weOpen, 0), middle);
    // Both pointers are put inside the branch to see that its removal moves or clears them.
    editor.current = below;
    editor.copySource = below;

    beginEdit("Delete", middle);
    deleteNode(middle);
    endEdit(editor.current);
    EXPECT_EQ(editor.current, editor.root) << "the position left the branch";
    EXPECT_EQ(editor.copySource, nullptr) << "Paste cannot reach a branch out of the tree";
    EXPECT_EQ(findChild(editor.root, middle->level, middle->strain, "", -1, 0, editor.weOpen, 0), nullptr);
    // Calls made afterwards while moving about come after it in the list.
    CallNode* later = addCall(editor.root, 1, kStrainClubs, "later");

    ASSERT_TRUE(undoEdit());
    std::vector<CallNode*> expected = bids;
    // The branch must return to index 17, not to the end, while the later call stays last.
    expected.push_back(later);
    EXPECT_EQ(children(editor.root), expected);
    EXPECT_EQ(below->parent, middle);
    EXPECT_EQ(findChild(editor.root, middle->level, middle->strain, "", -1, 0, editor.weOpen, 0), middle);
    EXPECT_TREE_SOUND();

    // Takes the branch out again, so that the history owns it when it is reset.
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(findChild(editor.root, middle->level, middle->strain, "", -1, 0, editor.weOpen, 0), nullptr);
    EXPECT_TREE_SOUND();
    // The reset frees the branch it holds (the leak check sees it otherwise).
    resetHistory();
    EXPECT_FALSE(canUndo());
}

TEST_F(History, CreatedNodesLeaveAndComeBackWithWhatWasMadeBelowThem) {
    CallNode* oneClub = play("1C");
    beginEdit("Paste", oneClub);
    // Nothing announces the new node, yet closing the edit leaves a step, so creation inside an
    // open edit is recorded by itself.
    CallNode* made = addCall(oneClub, 1, kStrainHearts);
    endEdit(oneClub);
    // Created after the edit was closed, so it belongs to no step. It leaves and returns because
    // it hangs below `made`.
    CallNode* underMade = addCall(made, 1, kStrainSpades); // moving about below it
    editor.current = underMade;

    CallNode* shown = nullptr;
    ASSERT_TRUE(undoEdit(&shown));
    EXPECT_EQ(shown, oneClub);
    EXPECT_EQ(oneClub->firstChild, nullptr);
    EXPECT_EQ(editor.current, oneClub) << "the position left the branch that went";
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(oneClub->firstChild, made);
    EXPECT_EQ(made->firstChild, underMade);

    // An undone creation dropped by a new edit is freed with what hangs below it.
    ASSERT_TRUE(undoEdit());
    editor.copySource = nullptr;
    // Frees the undone Paste and its branch, so `made` and `underMade` must not be used from here
    // on. The one remaining step is this description.
    describe(oneClub, "x");
    EXPECT_EQ(historyStepCount(), 1u);
}

TEST_F(History, AnEditThatChangedNothingLeavesNoStep) {
    beginEdit("Paste", editor.root);
    endEdit(editor.root);
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(editor.clean, 1);
    // Edits do not nest: the inner one is part of the outer one.
    CallNode* oneClub = play("1C");
    beginEdit("Outer", oneClub);
    // The inner begin and end are absorbed: its end does not close the outer edit, and its label
    // Define is lost.
    describe(oneClub, "inner");
    EXPECT_FALSE(canUndo()) << "no step while an edit is open";
    endEdit(oneClub);
    EXPECT_EQ(historyStepCount(), 1u);
    EXPECT_EQ(undoLabel(), "Outer");
}

TEST_F(History, BudgetDropsTheOldestStepsAndKeepsTheNewest) {
    CallNode* oneClub = play("1C");
    describe(oneClub, "first");
    editor.clean = 1;
    markSaved();
    // With the first edit this makes 51 steps, and these 50 hold 400 characters each, so the text
    // dominates the size.
    for (int i = 0; i < 50; ++i)
        describe(oneClub, std::string(400, static_cast<char>('a' + i % 26)));
    const std::size_t all = historyBytes();
    setHistoryBudget(all / 5);
    EXPECT_LE(historyBytes(), all / 5);
    // A fifth of the bytes leaves room for roughly ten of the 51 steps, so 15 is a loose upper
    // bound.
    EXPECT_LT(historyStepCount(), 15u);
    // One byte is less than a step takes, so the total may exceed the budget by the one step that
    // is kept.
    setHistoryBudget(1);
    EXPECT_EQ(historyStepCount(), 1u) << "the newest step always stays";
    ASSERT_TRUE(undoEdit());
    EXPECT_EQ(editor.clean, 0) << "the saved state was dropped with its steps";
    EXPECT_FALSE(canUndo());
}

// A whole-system edit swaps trees instead of noting single nodes. The older step below it holds
// the address of `oneClub`, so undo must put the original tree back, not an equal copy.
TEST_F(History, SystemEditKeepsTheOriginalNodesForTheStepsBelow) {
    CallNode* oneClub = play("1C");
    describe(oneClub, "mine");
    CallNode* const root = editor.root;
    editor.cardingPresent = 1;

    ASSERT_TRUE(beginSystemEdit("Merge other.bss"));
    EXPECT_NE(editor.root, root) << "the edit works on a copy";
    CallNode* copy = editor.current;
    EXPECT_EQ(copy->description, "mine");
    addCall(editor.root, 2, kStrainClubs);
    // This flag lies outside the tree but is part of the step as well.
    editor.cardingPresent = 0;
    endEdit(editor.current);
    EXPECT_EQ(undoLabel(), "Merge other.bss");

    CallNode* shown = nullptr;
    ASSERT_TRUE(undoEdit(&shown));
    EXPECT_EQ(editor.root, root);
    EXPECT_EQ(shown, oneClub);
    EXPECT_EQ(editor.cardingPresent, 1);
    ASSERT_TRUE(undoEdit()) << "the step below still finds its node";
    EXPECT_EQ(oneClub->description, "");
    // The first redo works on the original node. The second puts the same copied tree back, so
    // `copy` is still valid.
    ASSERT_TRUE(redoEdit());
    ASSERT_TRUE(redoEdit());
    EXPECT_EQ(editor.current, copy);
    EXPECT_EQ(editor.cardingPresent, 0);

    // Abandoned, a system edit leaves the very system it found, and no step.
    ASSERT_TRUE(beginSystemEdit("Merge bad.bss"));
    CallNode* const merged = editor.root;
    addCall(editor.root, 3, kStrainClubs);
    // Used in place of endEdit. The added 3C goes with the working tree, and the label still names
    // the earlier merge.
    abandonSystemEdit();
    EXPECT_NE(editor.root, merged);
    EXPECT_EQ(findChild(editor.root, 3, kStrainClubs, "", -1, 0, editor.weOpen, 0), nullptr);
    EXPECT_EQ(undoLabel(), "Merge other.bss");
}

TEST_F(History, CardingChangeSwapsTheValuesAndTheCardingLine) {
    resetCardingAgreements();
    const CardingChoices before = cardingChoices();
    carding->signals[1][2][0] = 7;
    carding->leadTables[kLeadSuits]->choice = 2;
    beginEdit("Carding", nullptr);
    // The agreements were changed before the edit was opened, so the caller passes in the old
    // choices and the old flag value, 0.
    noteCardingChange(before, 0);
    editor.cardingPresent = 1;
    endEdit(nullptr);
    const CardingChoices after = cardingChoices();

    // Starts out non-null, so the null found below must have been written by undoEdit.
    CallNode* shown = editor.root;
    ASSERT_TRUE(undoEdit(&shown));
    EXPECT_EQ(shown, nullptr) << "carding is no call";
    EXPECT_TRUE(cardingChoices() == before);
    EXPECT_EQ(editor.cardingPresent, 0);
    ASSERT_TRUE(redoEdit());
    EXPECT_TRUE(cardingChoices() == after);
    EXPECT_EQ(editor.cardingPresent, 1);
}

} // namespace
