// The Define dialog's logic, run against a fake window: what it fills and enables, how its
// lists keep minimum <= maximum, where a definition goes, and the Next walk.
#include "dialogs/define_dialog.h"
#include "dialogs/dialog_state.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/model_fixture.h"
#include "platform/command_ids.h"
#include "support/fake_dialog_window.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins the texts of the selected items with commas in list order, such as "Clubs,Spades,Notrump",
// and gives an empty string when nothing is selected. The window is const, so the control is
// looked up with at, which throws for an id the window does not have.
std::string calls(const FakeDialogWindow& w, int list) {
    std::string out;
    const FakeControl& c = w.controls.at(list);
    for (std::size_t i = 0; i < c.items.size(); ++i)
        if (c.selected[i]) out += (out.empty() ? "" : ",") + c.items[i];
    return out;
}

// The order matters: enabledEditors pairs each id with the name at the same place in its own
// array, so an id added here needs a name added there.
constexpr int kEditable[] = {kDefineDescription, kDefineDisposition, kDefineMinLength, kDefineMaxLength,
                             kDefineOutcomes,    kDefineArtificial,  kDefineQualifier};

// The editable controls that are enabled, by name.
std::string enabledEditors(FakeDialogWindow& w) {
    const char* names[] = {"description", "disposition", "min", "max", "outcomes", "artificial", "qualifier"};
    std::string out;
    for (std::size_t i = 0; i < std::size(kEditable); ++i)
        if (w.controls[kEditable[i]].enabled) out += (out.empty() ? "" : " ") + std::string(names[i]);
    return out;
}

// For windows that a test fills directly, without a dialog running.
class NoHandler final : public DialogHandler {
  public:
    // Both handlers are empty, so a window made with this handler shows just what the test put in
    // by calling initDefineDialog or fillDefineDialog itself.
    void onInit(DialogWindow&) override {}
    void onCommand(DialogWindow&, int, int) override {}
};
NoHandler noHandler;

} // namespace

class DefineDialog : public ::testing::Test {
  protected:
    // The work is in fresh so that a test with several cases can also start each one from an empty
    // system.
    void SetUp() override { fresh(); }
    // An empty system outside Constructive mode, with no dialog position known yet.
    void fresh() {
        resetEditorState();
        resetViewState();
        resetDialogState();
        // -1 lifts any limit on new nodes. This comes before newSystem so that a limit left over
        // cannot get in the way of building the new system.
        limitNodeAllocations(-1);
        newSystem();
        editor.constructive = 0;
        // Our side opens, so in the auctions below the first call is ours, the second theirs, the
        // third ours again.
        editor.weOpen = 1;
        // -1 stands for an unknown position. With it the dialog is not moved when it opens.
        dialogState.defineDialogLeft = -1;
        dialogState.defineDialogTop = -1;
    }
    void TearDown() override {
        // Some tests set the limit to 0, and the limit is not part of the states reset below, so
        // it is lifted separately.
        limitNodeAllocations(-1);
        resetEditorState();
        resetViewState();
        resetDialogState();
    }

    // Opens the dialog for `node` as Define does and hands the open window to `user`.
    void define(CallNode* node, FakeDialogUser user) {
        // The callback has to be queued first, since the dialog runs inside defineCall. One
        // callback serves one window; tests that walk on with Next open several windows and so
        // queue their own callbacks and call defineCall directly.
        fake.users.push_back(std::move(user));
        defineCall(node);
    }

    DialogPlatform fake;
};

TEST_F(DefineDialog, InitialisationGrowsByTheBandAndFillsTheLists) {
    CallNode* call = play("1H P 2H");
    dialogState.defineDialogLeft = 120;
    dialogState.defineDialogTop = 45;
    define(call, [](FakeDialogWindow& w) {
        // Round 2: 22 * 2 + 30.
        EXPECT_EQ(defineBandHeight(), 74);
        // The client area grows from 213 to 287 in height to make room for the band above the
        // controls, while the width stays at 620.
        EXPECT_EQ(w.client.height, 213 + 74);
        EXPECT_EQ(w.client.width, 620);
        for (int id : kDefineControls)
            EXPECT_EQ(w.controls[id].rect.top, 74) << id;
        EXPECT_EQ(w.where.x, 120);
        EXPECT_EQ(w.where.y, 45);
        EXPECT_EQ(w.controls[kDefineDisposition].items.size(), 15u);
        // An item's index is the value stored in the node: disposition 5 is "Forcing", and a later
        // test finds 3 to be "Constructive".
        EXPECT_EQ(w.controls[kDefineDisposition].items[5], "Forcing");
        EXPECT_EQ(w.controls[kDefineMinLength].items,
                  (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
        // The two length lists differ in their last item. Index 8 is a length of 8 as a minimum
        // but "Any" as a maximum, so a maxLength of 8 sets no upper limit.
        EXPECT_EQ(w.controls[kDefineMaxLength].items,
                  (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "Any"}));
        // The six items stand in the order of the six Y or N letters in a node's outcomes.
        EXPECT_EQ(w.controls[kDefineOutcomes].items,
                  (std::vector<std::string>{"Clubs", "Diamonds", "Hearts", "Spades", "Notrump",
                                            "Defend undoubled"}));
        EXPECT_EQ(w.controls[kDefineDescription].limit, 499);
        EXPECT_EQ(w.controls[kDefineQualifier].limit, 50);
        // The flag is set while the dialog is open. Once it has closed, the flag and the node
        // being defined are both cleared, even after Cancel.
        EXPECT_TRUE(dialogState.defineDialog);
        w.press(kDefineCancel);
    });
    EXPECT_FALSE(dialogState.defineDialog);
    EXPECT_EQ(editor.defineNode, nullptr);
}

TEST_F(DefineDialog, WithoutAKnownPositionTheDialogStaysWhereTheSystemPutIt) {
    // The place the fake system gives a new window. As no position is remembered yet, the dialog
    // must leave it there.
    fake.initialPosition = {300, 200};
    define(play("1C"), [](FakeDialogWindow& w) {
        EXPECT_FALSE(w.moved);
        w.where = {310, 220}; // the user drags it
        w.press(kDefineCancel);
    });
    // The position is remembered on closing, after Cancel too, and the second opening below moves
    // the window to it.
    EXPECT_EQ(dialogState.defineDialogLeft, 310);
    EXPECT_EQ(dialogState.defineDialogTop, 220);
    define(editor.current, [](FakeDialogWindow& w) {
        EXPECT_TRUE(w.moved);
        EXPECT_EQ(w.where.x, 310);
        EXPECT_EQ(w.where.y, 220);
        w.press(kDefineCancel);
    });
}

TEST_F(DefineDialog, WhatIsEnabledForEachKindOfCall) {
    // Opponents' calls: 1C is ours (seat 4), the overcall 1H theirs.
    CallNode* ourSuit = play("1C");
    // Values chosen to be recognised later in the lists: disposition 5, lengths 3 to "Any", and
    // the first, fourth and fifth outcomes.
    ourSuit->disposition = 5;
    ourSuit->minLength = 3;
    ourSuit->maxLength = 8;
    ourSuit->artificial = 1;
    setOutcomes(ourSuit, "YNNYYN");
    CallNode* theirs = play(ourSuit, "1H");
    CallNode* ourNotrump = play(theirs, "1N");
    // A separate branch from the root. With 1D ours and the first pass theirs, the last pass is
    // ours.
    CallNode* ourPass = play(editor.root, "1D P P");
    ourPass->disposition = 3;
    struct Case {
        const char* name;
        CallNode* node;
        CallNode* current;
        int constructive;
        const char* enabled;
    };
    // Lengths are open just for our suit bid, and our pass keeps its disposition locked. The
    // qualifier is open for the root in either mode, but for an opponents' call only outside
    // Constructive and while the current node is theirs.
    const Case cases[] = {
        {"root", editor.root, editor.root, 0, "description qualifier"},
        {"root in Constructive", editor.root, editor.root, 1, "description qualifier"},
        {"our suit bid", ourSuit, ourSuit, 0, "description disposition min max outcomes artificial"},
        {"our notrump bid", ourNotrump, ourNotrump, 0, "description disposition outcomes artificial"},
        {"our pass", ourPass, ourPass, 0, "description outcomes artificial"},
        {"their bid", theirs, theirs, 0, "description qualifier"},
        // The qualifier follows the current node, not the one defined.
        {"their bid, current ours", theirs, ourSuit, 0, "description"},
        {"their bid in Constructive", theirs, theirs, 1, "description"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.current = c.current;
        editor.constructive = c.constructive;
        // A new window for each case keeps the enabled states of one case from showing up in the
        // next. The lists are not filled here, as only those states are checked.
        FakeDialogWindow w{"DESCRIBEBID", noHandler};
        fillDefineDialog(w, c.node);
        EXPECT_EQ(enabledEditors(w), c.enabled);
    }

    FakeDialogWindow w{"DESCRIBEBID", noHandler};
    editor.current = ourSuit;
    // The lists need their items before a selection can be shown in them, so initialisation comes
    // before filling.
    initDefineDialog(w);
    fillDefineDialog(w, ourSuit);
    EXPECT_EQ(calls(w, kDefineDisposition), "Forcing");
    EXPECT_EQ(calls(w, kDefineMinLength), "3");
    EXPECT_EQ(calls(w, kDefineMaxLength), "Any");
    // YNNYYN selects items 0, 3 and 4, which are Clubs, Spades and Notrump.
    EXPECT_EQ(calls(w, kDefineOutcomes), "Clubs,Spades,Notrump");
    EXPECT_TRUE(w.controls[kDefineArtificial].checked);
    EXPECT_EQ(w.controls[kDefineQualifierLabel].text, "Qualify");
    EXPECT_EQ(w.controls[kDefineDescriptionLabel].text, "Description");

    // An opponents' call shows nothing in the lists; a notrump bid no lengths.
    for (CallNode* node : {theirs, ourNotrump}) {
        // The same window is filled again after our suit bid had selected "3" and "Any", so
        // filling has to clear old selections as well as set new ones.
        fillDefineDialog(w, node);
        EXPECT_EQ(calls(w, kDefineMinLength), "");
        EXPECT_EQ(calls(w, kDefineMaxLength), "");
    }
    fillDefineDialog(w, theirs);
    EXPECT_EQ(calls(w, kDefineDisposition), "");
    EXPECT_EQ(calls(w, kDefineOutcomes), "");
    EXPECT_FALSE(w.controls[kDefineArtificial].checked);
    // Our pass shows its disposition, which cannot be changed.
    fillDefineDialog(w, ourPass);
    EXPECT_EQ(calls(w, kDefineDisposition), "Constructive");
    EXPECT_FALSE(w.controls[kDefineDisposition].enabled);

    fillDefineDialog(w, editor.root);
    // For the root the same two fields hold the system's name and summary, so only their labels
    // change.
    EXPECT_EQ(w.controls[kDefineQualifierLabel].text, "Name");
    EXPECT_EQ(w.controls[kDefineDescriptionLabel].text, "Summary");
}

TEST_F(DefineDialog, TheButtonsFollowTheCall) {
    struct Case {
        const char* auction; // empty: the root
        bool up;
        bool next;
    };
    // Up needs a call above, which the root lacks. Next needs a higher bid to go to: 7S still has
    // 7N after it, while 7N, a pass and a double have none.
    const Case cases[] = {{"", false, false},  {"1C", true, true},    {"7S", true, true},
                          {"7N", true, false}, {"1C P", true, false}, {"1C X", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auction);
        // An empty auction string stands for the root, which is not reached by playing calls.
        CallNode* node = *c.auction ? play(c.auction) : editor.root;
        FakeDialogWindow w{"DESCRIBEBID", noHandler};
        fillDefineDialog(w, node);
        EXPECT_EQ(w.controls[kDefineOkUp].enabled, c.up);
        EXPECT_EQ(w.controls[kDefineCancelUp].enabled, c.up);
        EXPECT_EQ(w.controls[kDefineOkNext].enabled, c.next);
        EXPECT_EQ(w.controls[kDefineCancelNext].enabled, c.next);
    }
}

TEST_F(DefineDialog, LengthListsKeepTheMinimumAtMostTheMaximum) {
    CallNode* call = play("1S");
    // The lengths start at 2 to 3. Picking minimum 5 pulls the maximum from 3 up to 5; later,
    // picking maximum 2 pulls the minimum from 4 down to 2. The list just picked always keeps its
    // value and the other one gives way.
    call->minLength = 2;
    call->maxLength = 3;
    define(call, [](FakeDialogWindow& w) {
        w.pick(kDefineMinLength, 5);
        EXPECT_EQ(w.listSelection(kDefineMaxLength), 5);
        w.pick(kDefineMinLength, 4); // a smaller minimum leaves the maximum
        EXPECT_EQ(w.listSelection(kDefineMaxLength), 5);
        w.pick(kDefineMaxLength, 2);
        EXPECT_EQ(w.listSelection(kDefineMinLength), 2);
        w.pick(kDefineMaxLength, 8); // "Any" is above every minimum
        EXPECT_EQ(w.listSelection(kDefineMinLength), 2);
        w.pick(kDefineMinLength, 8);
        EXPECT_EQ(w.listSelection(kDefineMaxLength), 8);
        w.press(kDefineOk);
    });
    EXPECT_EQ(call->minLength, 8);
    EXPECT_EQ(call->maxLength, 8);
}

TEST_F(DefineDialog, OkStoresEveryFieldOfOurBid) {
    CallNode* call = play("1H");
    define(call, [](FakeDialogWindow& w) {
        w.pick(kDefineDisposition, 4);
        w.pick(kDefineMinLength, 5);
        w.pick(kDefineMaxLength, 6);
        // A new call begins with all six outcomes selected. Taking away the first and the last
        // leaves NYYYYN.
        w.setListItemSelected(kDefineOutcomes, 0, false);
        w.setListItemSelected(kDefineOutcomes, 5, false);
        w.setChecked(kDefineArtificial, true);
        w.type(kDefineDescription, "Five hearts\r\n11-15");
        w.press(kDefineOk);
    });
    EXPECT_EQ(call->disposition, 4);
    EXPECT_EQ(call->minLength, 5);
    EXPECT_EQ(call->maxLength, 6);
    EXPECT_EQ(std::string(call->outcomes), "NYYYYN");
    EXPECT_EQ(call->artificial, 1);
    EXPECT_EQ(call->description, "Five hearts\r\n11-15");
    EXPECT_EQ(editor.clean, 0);
    // Outside Constructive mode no pass is added after the call, so the current node stays on the
    // call that was defined.
    EXPECT_EQ(editor.current, call);
    EXPECT_EQ(fake.opened, std::vector<std::string>{"DESCRIBEBID"});
}

TEST_F(DefineDialog, CancelChangesNothingAndOkWithoutChangeStillMarksTheSystemChanged) {
    CallNode* call = play("1H");
    call->description = "old";
    for (int button : {kDefineCancel, kDefineCancelUp}) {
        SCOPED_TRACE(button);
        editor.clean = 1;
        editor.current = call;
        // The node count shows that a cancelled dialog leaves no added call or variant in the
        // tree.
        const int nodes = countNodes(editor.root);
        define(call, [button](FakeDialogWindow& w) {
            w.pick(kDefineDisposition, 7);
            w.type(kDefineDescription, "new");
            w.press(button);
        });
        EXPECT_EQ(call->description, "old");
        EXPECT_EQ(call->disposition, 0);
        EXPECT_EQ(editor.clean, 1);
        EXPECT_EQ(countNodes(editor.root), nodes);
    }
    EXPECT_EQ(fake.sentCommands, std::vector<int>{kCmdUp}); // Cancel & Up only

    editor.clean = 1;
    // OK stores the fields without comparing them with the old values, so the system counts as
    // changed although the description is the same.
    define(call, [](FakeDialogWindow& w) { w.press(kDefineOk); });
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(call->description, "old");
}

TEST_F(DefineDialog, OkAndUpStoresThenSendsUp) {
    CallNode* call = play("1H P 2H");
    define(call, [](FakeDialogWindow& w) {
        w.type(kDefineDescription, "raise");
        w.press(kDefineOkUp);
    });
    EXPECT_EQ(call->description, "raise");
    // Up is asked for as a command, which the fake records.
    EXPECT_EQ(fake.sentCommands, std::vector<int>{kCmdUp});
}

TEST_F(DefineDialog, AQualifierWithABraceIsRefusedAndTheDialogStaysOpen) {
    CallNode* theirs = play("1C 1N");
    editor.current = theirs;
    // The answer for the message box has to be ready beforehand, because the refusal shows the box
    // while OK is being handled.
    fake.boxAnswers = {kAnswerOk};
    define(theirs, [this](FakeDialogWindow& w) {
        w.type(kDefineQualifier, "weak}1N");
        w.press(kDefineOk);
        // A result of -1 means the dialog has not ended. The focus goes back to the refused field,
        // and a second OK with a valid qualifier then succeeds.
        EXPECT_EQ(w.result, -1);
        EXPECT_EQ(w.focused, kDefineQualifier);
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, kQualifierBraceMessage);
        EXPECT_EQ(fake.boxes[0].caption, "Message");
        w.type(kDefineQualifier, "weak");
        w.press(kDefineOk);
    });
    EXPECT_STREQ(theirs->qualifier, "weak");
}

TEST_F(DefineDialog, TheDescriptionAndTheQualifierKeepTheirLimits) {
    CallNode* theirs = play("1C 1N");
    editor.current = theirs;
    // The window keeps typing within its limits; text set by other means is cut on the way in.
    const std::string euro = "\xE2\x82\xAC";
    define(theirs, [&](FakeDialogWindow& w) {
        // The euro sign takes three bytes, so the text has 501 bytes against a limit of 499. A
        // plain cut would leave one byte of the sign, so the whole sign goes and 498 bytes remain.
        // The qualifier likewise goes from 52 bytes, past its limit of 50, to 49.
        w.type(kDefineDescription, std::string(498, 'd') + euro);
        w.type(kDefineQualifier, std::string(49, 'q') + euro);
        w.press(kDefineOk);
    });
    EXPECT_EQ(theirs->description, std::string(498, 'd'));
    EXPECT_EQ(std::string(theirs->qualifier), std::string(49, 'q'));
}

TEST_F(DefineDialog, WhereTheDefinitionOfAnOpponentsCallGoes) {
    struct Case {
        const char* name;
        const char* existing; // description of the existing 1N; "" for an undefined one
        const char* existingQualifier;
        const char* typed;              // the qualifier typed
        std::vector<std::string> after; // the 1N children after OK, as qualifier=description
    };
    // A second node is made only when the call already has a description and the typed qualifier
    // names another variant. Otherwise the existing node is written to, and its qualifier takes
    // the letters just typed, so "Weak" becomes "WEAK".
    const Case cases[] = {
        {"a defined call gets a second variant", "strong", "", "weak", {"=strong", "weak=15"}},
        {"an undefined call is renamed in place", "", "", "weak", {"weak=15"}},
        {"the same qualifier in other letters finds the variant", "old", "Weak", "WEAK", {"WEAK=15"}},
        {"no qualifier keeps the call", "old", "", "", {"=15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own tree, since the children of the opening bid are compared in full
        // and variants from an earlier case would be among them.
        fresh();
        CallNode* opening = play("1C");
        // Empty braces give an empty qualifier, so one form serves the cases with and without one.
        CallNode* existing = play(opening, std::string("1N{") + c.existingQualifier + "}");
        existing->description = c.existing;
        editor.current = existing;
        define(existing, [&](FakeDialogWindow& w) {
            w.type(kDefineQualifier, c.typed);
            w.type(kDefineDescription, "15");
            w.press(kDefineOk);
        });
        std::vector<std::string> after;
        for (CallNode* child : children(opening))
            after.push_back(std::string(child->qualifier) + "=" + child->description);
        EXPECT_EQ(after, c.after);
        // The definition went to the variant that now stands on the path.
        EXPECT_EQ(editor.current->description, "15");
        EXPECT_EQ(editor.current->onPath, 1);
        // Just one of the variants may be on the path. When a new one is made, the old node has to
        // leave it.
        EXPECT_EQ(existing->onPath, editor.current == existing ? 1 : 0);
        EXPECT_TREE_SOUND();
    }
}

TEST_F(DefineDialog, ANewVariantTakesOnlyTheDialogsDefinition) {
    CallNode* theirs = play("1C 1N");
    // The description makes the call a defined one, so the new qualifier leads to a second variant
    // instead of a renamed call.
    theirs->description = "strong";
    theirs->vulCondition = 4;
    theirs->dealerCondition = 3;
    setOutcomes(theirs, "NNNNYY");
    editor.current = theirs;
    define(theirs, [](FakeDialogWindow& w) {
        w.type(kDefineQualifier, "weak");
        w.type(kDefineDescription, "12-14");
        w.press(kDefineOk);
    });
    // The variant is placed right behind the call it varies.
    CallNode* variant = theirs->nextSibling;
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->vulCondition, 4);
    EXPECT_EQ(variant->dealerCondition, 3);
    EXPECT_EQ(variant->round, theirs->round);
    EXPECT_EQ(variant->seat, theirs->seat);
    // The dialog shows no outcomes for an opponents' call, so these must come from the original
    // node, as the conditions do. The description and the qualifier come from the dialog.
    EXPECT_EQ(std::string(variant->outcomes), "NNNNYY");
    EXPECT_EQ(variant->description, "12-14");
    EXPECT_STREQ(variant->qualifier, "weak");
    EXPECT_EQ(theirs->description, "strong");
    EXPECT_STREQ(theirs->qualifier, "");
    EXPECT_EQ(editor.defineNode, nullptr);
}

TEST_F(DefineDialog, ANewVariantOfASuitBidPromisesNoLength) {
    // The opponents' lengths are not asked for: the new variant, like the call it varies,
    // says nothing of them (shown as "Any"), instead of promising a void.
    CallNode* theirs = play("1C 2H");
    theirs->description = "natural";
    editor.current = theirs;
    define(theirs, [](FakeDialogWindow& w) {
        w.type(kDefineQualifier, "weak");
        w.type(kDefineDescription, "6-10, six hearts");
        w.press(kDefineOk);
    });
    CallNode* variant = theirs->nextSibling;
    ASSERT_NE(variant, nullptr);
    EXPECT_STREQ(variant->qualifier, "weak");
    // The range 0 to no upper limit states nothing about length. A maximum of 0 would instead say
    // that the suit is void.
    EXPECT_EQ(variant->minLength, 0);
    EXPECT_EQ(variant->maxLength, kNoUpperLength);
    EXPECT_EQ(theirs->maxLength, kNoUpperLength);
}

TEST_F(DefineDialog, WithoutMemoryForAVariantTheDefinitionGoesIntoTheNode) {
    CallNode* theirs = play("1C 1N");
    theirs->description = "strong";
    editor.current = theirs;
    // Set after the calls have been played, so the first node refused is the variant itself.
    limitNodeAllocations(0);
    define(theirs, [](FakeDialogWindow& w) {
        w.type(kDefineQualifier, "weak");
        w.type(kDefineDescription, "12-14");
        w.press(kDefineOk);
    });
    EXPECT_EQ(theirs->nextSibling, nullptr);
    // The typed definition is kept at the cost of the old one: the node's "strong" is replaced by
    // "12-14" and the call now carries the qualifier.
    EXPECT_STREQ(theirs->qualifier, "weak");
    EXPECT_EQ(theirs->description, "12-14");
}

TEST_F(DefineDialog, TheRootTakesTheNameAndTheSummary) {
    // Both modes run on the same tree, which works because defining the root adds no node to it.
    for (int constructive : {0, 1}) {
        SCOPED_TRACE(constructive);
        editor.constructive = constructive;
        editor.current = editor.root;
        define(editor.root, [](FakeDialogWindow& w) {
            w.type(kDefineQualifier, "Acol with weak twos");
            w.type(kDefineDescription, "Four-card majors\r\n12-14 notrump");
            w.press(kDefineOk);
        });
        EXPECT_STREQ(editor.root->qualifier, "Acol with weak twos");
        EXPECT_EQ(editor.root->description, "Four-card majors\r\n12-14 notrump");
        // In Constructive mode too no Pass is made after the root: an auction opens with a bid.
        EXPECT_EQ(editor.current, editor.root);
        EXPECT_EQ(editor.root->firstChild, nullptr);
        EXPECT_EQ(editor.root->onPath, 1);
    }
}

TEST_F(DefineDialog, OkAndNextWalksThroughTheBidsOfOnePosition) {
    CallNode* oneNotrump = play("1N");
    CallNode* twoClubs = nullptr;
    // A known position, so that the first window is placed at 0, 0 and the move to 40, 30 can be
    // told apart from it.
    dialogState.defineDialogLeft = 0;
    dialogState.defineDialogTop = 0;
    // One callback for each window: the first presses OK & Next, which opens the second for the
    // following bid.
    fake.users.push_back([](FakeDialogWindow& w) {
        w.where = {40, 30}; // the user moves the dialog
        w.type(kDefineDescription, "15-17");
        w.press(kDefineOkNext);
    });
    fake.users.push_back([&](FakeDialogWindow& w) {
        // The node is noted while the second window is open, because defineNode is null again once
        // the walk has ended.
        twoClubs = editor.defineNode;
        EXPECT_EQ(w.where.x, 40);
        EXPECT_EQ(w.where.y, 30);
        w.press(kDefineCancel);
    });
    defineCall(oneNotrump);
    ASSERT_NE(twoClubs, nullptr);
    EXPECT_EQ(oneNotrump->description, "15-17");
    // The bid after 1N is 2C. It did not exist yet, so the walk adds it under the same parent and
    // moves the path from 1N to it.
    EXPECT_EQ(twoClubs->level, 2);
    EXPECT_EQ(twoClubs->strain, kStrainClubs);
    EXPECT_EQ(twoClubs->parent, editor.root);
    EXPECT_EQ(twoClubs->maxLength, 8);
    EXPECT_EQ(editor.current, twoClubs);
    EXPECT_EQ(oneNotrump->onPath, 0);
    EXPECT_EQ(twoClubs->onPath, 1);
    EXPECT_EQ(editor.defineNode, nullptr);
    EXPECT_TREE_SOUND();
}

TEST_F(DefineDialog, NextFindsTheExistingBidAndEndsAfterSevenNotrump) {
    CallNode* sevenSpades = play("7S");
    CallNode* sevenNotrump = play(editor.root, "7N{grand}");
    editor.current = sevenSpades;
    std::vector<CallNode*> shown;
    // Both queued copies hold a reference to the same list, so it collects the nodes in the order
    // their windows opened.
    auto next = [&](FakeDialogWindow& w) {
        shown.push_back(editor.defineNode);
        w.press(kDefineCancelNext);
    };
    fake.users = {next, next};
    defineCall(sevenSpades);
    // 7NT exists (with a qualifier, which any will do); after it the walk ends.
    EXPECT_EQ(shown, (std::vector<CallNode*>{sevenSpades, sevenNotrump}));
    // The root, 7S and 7N: the walk used the existing 7N instead of adding one without a
    // qualifier.
    EXPECT_EQ(countNodes(editor.root), 3);
    EXPECT_EQ(editor.current, sevenNotrump);
    EXPECT_EQ(editor.clean, 1); // Cancel & Next changes no definition
}

TEST_F(DefineDialog, WithoutMemoryForTheNextBidTheWalkEnds) {
    CallNode* call = play("2H");
    // 2H already exists, so the refused node is the 2S that Next would need. No second window
    // opens, and the current node stays on 2H.
    limitNodeAllocations(0);
    define(call, [](FakeDialogWindow& w) { w.press(kDefineOkNext); });
    EXPECT_EQ(editor.current, call);
    EXPECT_EQ(countNodes(editor.root), 2);
}

TEST_F(DefineDialog, ConstructiveDefinesOurCallBeforeTheAutomaticPass) {
    editor.constructive = 1;
    CallNode* oneHeart = play("1H");
    // In Constructive mode the opponents' pass follows our call, and it is the current node when
    // the dialog is asked for.
    CallNode* pass = play(oneHeart, "P");
    ASSERT_EQ(editor.current, pass);
    fake.users.push_back([&](FakeDialogWindow& w) {
        // Define was asked for on the pass, yet the node shown is its parent, our 1H.
        EXPECT_EQ(editor.defineNode, oneHeart);
        w.press(kDefineOkNext);
    });
    fake.users.push_back([&](FakeDialogWindow& w) {
        EXPECT_EQ(auctionOf(editor.defineNode), "1S");
        // Next adds 1S together with its own pass, so the node being defined and the current node
        // again differ by one call.
        EXPECT_EQ(auctionOf(editor.current), "1S P");
        w.press(kDefineOk);
    });
    defineCall(pass);
    // OK leaves current on the automatic Pass after the call defined.
    EXPECT_EQ(auctionOf(editor.current), "1S P");
    // The remembered path ends with the pass as well, in step with the current node.
    EXPECT_EQ(rememberedPath(), "1S P");
    EXPECT_TREE_SOUND();
}
