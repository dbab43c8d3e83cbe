/*
 * Runs the program's commands through onCommand() and the functions behind it, against a fake
 * platform that answers dialogs from queues and logs what it is asked to do. The fixture leads the
 * fake's callbacks back to the real dispatcher and view code, so one command can set off another.
 * The tests share the globals `editor` and `viewState`, which are reset before and after each of
 * them. Answers must be queued before the command that asks for them; the checks then look at the
 * editor's state, the log and the files on disk.
 */
#include "app/commands.h"

#include "app/main_window.h"
#include "cards/card_chooser.h"
#include "files/file_commands.h"
#include "files/window_title.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/install_paths.h"
#include "support/fake_platform.h"
#include "view/layout.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Commands sent to the main window come back to the dispatcher, and the view hooks run the
// real layout code, as in the editor.
class Commands : public ::testing::Test {
  protected:
    // The globals are reset before newSystem() builds the root from which the tests hang their
    // calls. The log is cleared last, so that a test's counts leave out whatever the set-up itself
    // logged.
    void SetUp() override {
        resetEditorState();
        resetViewState();
        newSystem();
        fake.onCommand = [](int n) { onCommand(n, 0, 0); };
        fake.onRefreshView = [] { refreshView(); };
        fake.onResetScroll = [] { resetScroll(); };
        fake.onInvalidateView = [](bool update) { invalidateView(update); };
        // The process id and the test's name keep parallel runs and neighbouring tests out of each
        // other's files.
        dir = fs::temp_directory_path() / ("vantrel_commands_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        fake.clearLog();
    }
    // The globals outlive the fixture, so whatever a test leaves in them would reach the next one.
    // `fake` is a member and still exists here, as members are destroyed only after TearDown().
    void TearDown() override {
        resetEditorState();
        resetViewState();
        fs::remove_all(dir);
    }

    // An open file with unsaved changes.
    void openUnsavedFile() {
        // Only the path is set and no file is created, so a later fs::exists() tells whether a
        // save took place.
        editor.filePath = (dir / "system.bss").string();
        editor.fileName = "system.bss";
        // makeCall() leaves the new call current: the editor then stands on 1C, not on the root.
        makeCall(editor.root, 1, kStrainClubs, "");
        editor.clean = 0;
    }

    // The last argument is the notification code, which matters for the filter boxes; menu
    // commands pass 0.
    void run(int command) { onCommand(command, 0, 0); }

    FakePlatform fake;
    fs::path dir;
};

// ---- the save question ----------------------------------------------------------------------

TEST_F(Commands, NothingToSaveAsksNothing) {
    // A fresh system is clean, so no box appears, and -1 reports that nothing was asked.
    EXPECT_EQ(askToSave(), -1);
    EXPECT_TRUE(fake.boxes.empty());
}

// The result is not simply the button pressed: Yes comes back as Yes only once the file is
// written. The rounds share one system, so the path, the clean flag and the recorded boxes are set
// afresh in each.
TEST_F(Commands, SaveQuestionAnswers) {
    struct Case {
        const char* name;
        bool hasPath;
        int answer;
        bool chooseName; // whether the Save As dialog gets a name
        int result;
        bool written;
    };
    const Case cases[] = {
        {"No", true, kAnswerNo, false, kAnswerNo, false},
        {"Cancel", true, kAnswerCancel, false, kAnswerCancel, false},
        {"YesSavesToThePath", true, kAnswerYes, false, kAnswerYes, true},
        {"YesAsksForANameWithoutPath", false, kAnswerYes, true, kAnswerYes, true},
        // Nothing was saved, so going on would throw the changes away.
        {"YesWithSaveAsCancelledKeepsTheChanges", false, kAnswerYes, false, kAnswerCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a target file of its own, so a file written in one round cannot satisfy or
        // spoil the check of another.
        fs::path target = dir / (std::string(c.name) + ".bss");
        editor.filePath = c.hasPath ? target.string() : "";
        editor.clean = 0;
        // With no name queued the fake's Save As dialog counts as cancelled.
        if (c.chooseName) fake.saveAnswers.push_back({target.string(), target.filename().string()});
        fake.boxes.clear();
        fake.boxAnswers.push_back(c.answer);

        EXPECT_EQ(askToSave(), c.result);
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "Would you like to save your changes?");
        EXPECT_EQ(fake.boxes[0].caption, "Message");
        EXPECT_EQ(fake.boxes[0].icon, BoxIcon::Question);
        EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::YesNoCancel);
        EXPECT_EQ(fs::exists(target), c.written);
        // Answering No leaves the flag at 0: the question itself discards nothing, that is left to
        // the caller.
        EXPECT_EQ(editor.clean, c.written ? 1 : 0);
        fake.saveAnswers.clear();
    }
}

// ---- New ------------------------------------------------------------------------------------

TEST_F(Commands, NewAnsweredNoDiscardsTheSystem) {
    openUnsavedFile();
    editor.baseCardName = "base.bss";
    editor.fileDir = "/cards";
    editor.cardingPresent = 1;
    // The current call belongs to the tree that New throws away, so a copySource left as it is
    // would point at a node that is gone.
    editor.copySource = editor.current;
    fake.boxAnswers.push_back(kAnswerNo);

    EXPECT_TRUE(newCommand());
    EXPECT_EQ(fake.boxes.size(), 1u);
    EXPECT_TRUE(editor.fileName.empty());
    EXPECT_TRUE(editor.filePath.empty());
    EXPECT_TRUE(editor.baseCardName.empty());
    EXPECT_EQ(editor.fileDir, "/cards") << "the Open dialog still starts there";
    EXPECT_EQ(editor.clean, 1);
    ASSERT_NE(editor.root, nullptr);
    EXPECT_EQ(editor.root->firstChild, nullptr);
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(editor.copySource, nullptr);
    EXPECT_EQ(editor.cardingPresent, 0) << "a new system carries no carding";
    EXPECT_EQ(fake.title, "Vantrel - Untitled bidding system");
    EXPECT_FALSE(fs::exists(dir / "system.bss"));
    EXPECT_EQ(fake.count("refreshHover"), 1);
}

TEST_F(Commands, NewAnsweredCancelKeepsEverything) {
    openUnsavedFile();
    CallNode* oldRoot = editor.root;
    fake.boxAnswers.push_back(kAnswerCancel);

    // The false result tells the caller that New was called off. The root is compared by address,
    // since a rebuilt tree could look the same and still be another one.
    EXPECT_FALSE(newCommand());
    EXPECT_EQ(editor.root, oldRoot);
    EXPECT_NE(editor.root->firstChild, nullptr);
    EXPECT_EQ(editor.fileName, "system.bss");
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(fake.count("setWindowTitle Vantrel - Untitled bidding system"), 0);
}

TEST_F(Commands, NewAnsweredYesSavesFirst) {
    openUnsavedFile();
    fake.boxAnswers.push_back(kAnswerYes);
    run(kCmdNew);
    // The save has to come before the tree is replaced, or the file would hold the empty new
    // system.
    EXPECT_TRUE(fs::exists(dir / "system.bss"));
    EXPECT_EQ(editor.root->firstChild, nullptr);
    EXPECT_EQ(editor.clean, 1);
}

TEST_F(Commands, NewClosesTheConventionsManagerWithoutItsChanges) {
    editor.cardScreen = CardScreen::Conventions;
    // The system is clean here, so no answer is queued and New goes through without a question.
    EXPECT_TRUE(newCommand());
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
}

// ---- Exit and the close box ------------------------------------------------------------------

TEST_F(Commands, ExitWhenHostedOnlyHides) {
    openUnsavedFile();
    // A host window turns Exit into hiding. Unsaved changes are then neither asked about nor
    // written.
    editor.hostWindow = 42;
    run(kCmdExit);
    EXPECT_FALSE(fake.windowVisible);
    EXPECT_FALSE(fake.windowDestroyed);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_FALSE(fs::exists(dir / "system.bss"));
}

// Both ways out ask the same question but differ in who closes the window: Exit destroys it
// itself, while onCloseRequest() only returns whether it may close. That is why `closes` is taken
// from the fake in one branch and from the return value in the other.
TEST_F(Commands, ExitAndCloseBoxFollowTheSaveQuestion) {
    struct Case {
        const char* name;
        int answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"Yes", kAnswerYes, true, true},
        {"No", kAnswerNo, true, false},
        {"Cancel", kAnswerCancel, false, false},
    };
    for (bool viaExit : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(viaExit ? "Exit " : "close box ") + c.name);
            openUnsavedFile();
            // The Yes round leaves a file behind, which would make the No round after it fail.
            fs::remove(editor.filePath);
            fake.windowDestroyed = false;
            fake.boxAnswers.push_back(c.answer);
            bool closes;
            if (viaExit) {
                run(kCmdExit);
                closes = fake.windowDestroyed;
            } else {
                closes = onCloseRequest();
                EXPECT_FALSE(fake.windowDestroyed) << "the window itself closes when allowed";
            }
            EXPECT_EQ(closes, c.closes);
            EXPECT_EQ(fs::exists(editor.filePath), c.saved);
            // An answer still queued would mean that the question was never asked.
            EXPECT_TRUE(fake.boxAnswers.empty());
        }
    }
}

TEST_F(Commands, CleanSystemClosesWithoutAsking) {
    EXPECT_TRUE(onCloseRequest());
    run(kCmdExit);
    EXPECT_TRUE(fake.windowDestroyed);
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(Commands, CloseBoxWhenHostedHidesWithoutAsking) {
    openUnsavedFile();
    editor.hostWindow = 42;
    // The close is refused because the window has been hidden in its place.
    EXPECT_FALSE(onCloseRequest());
    EXPECT_FALSE(fake.windowVisible);
    EXPECT_TRUE(fake.boxes.empty());
}

// ---- modes ------------------------------------------------------------------------------------

TEST_F(Commands, WeOpenOffAndOnRestoresConstructive) {
    // Turning We open off forces constructive to 0, and turning it on brings back the earlier
    // value. Both values are needed: 0 alone would pass if nothing were restored, and 1 alone
    // would pass if it were always set to 1.
    for (int constructive : {1, 0}) {
        SCOPED_TRACE(constructive);
        editor.weOpen = 1;
        editor.constructive = constructive;
        run(kCmdWeOpen);
        EXPECT_EQ(editor.weOpen, 0);
        EXPECT_EQ(editor.constructive, 0);
        run(kCmdWeOpen);
        EXPECT_EQ(editor.weOpen, 1);
        EXPECT_EQ(editor.constructive, constructive);
    }
}

TEST_F(Commands, WeOpenClearsThePathAndGoesToTheTopInTheEditor) {
    editor.constructive = 0;
    CallNode* oneClub = makeCall(editor.root, 1, kStrainClubs, "");
    run(kCmdWeOpen);
    EXPECT_EQ(oneClub->onPath, 0);
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(fake.count("sendCommand 32790"), 1);

    // Outside the editor the same switch must leave the reader's place alone, so the current call
    // stays and the command counted above is not sent.
    editor.editorMode = 0;
    editor.current = oneClub;
    fake.clearLog();
    run(kCmdWeOpen);
    EXPECT_EQ(fake.count("sendCommand 32790"), 0);
    EXPECT_EQ(editor.current, oneClub);
}

TEST_F(Commands, ConstructiveOnMakesTheOpponentsPassAfterOurCall) {
    editor.constructive = 0;
    CallNode* opening = makeCall(editor.root, 1, kStrainClubs, ""); // seat 4: ours
    // The command toggles the mode, which is why constructive is set to 0 by hand before each run.
    run(kCmdConstructive);
    EXPECT_EQ(editor.constructive, 1);
    ASSERT_NE(editor.current, opening);
    EXPECT_EQ(editor.current->parent, opening);
    // A Pass is stored as level 0 with the strain kCallPass.
    EXPECT_EQ(editor.current->level, 0);
    EXPECT_EQ(editor.current->strain, kCallPass);

    // After the opponents' call no Pass is made for them.
    editor.constructive = 0;
    CallNode* overcall = makeCall(opening, 1, kStrainHearts, ""); // seat 1: theirs
    run(kCmdConstructive);
    EXPECT_EQ(editor.current, overcall);
    EXPECT_EQ(overcall->firstChild, nullptr);
}

TEST_F(Commands, ConstructiveOffLeavesTheAutomaticPassBeyondTheLastRound) {
    // The nodes are made straight from a definition, so that the rounds 12 and 13 can be set
    // without building a long auction. The definition is then changed for the Pass, which keeps
    // the weOpen value set for the 7NT.
    CallDefinition def;
    def.level = 7;
    def.strain = kStrainNotrump;
    def.round = 12;
    def.seat = 4;
    def.weOpen = 1;
    CallNode* last = createNode(editor.root, def);
    def.level = 0;
    def.strain = kCallPass;
    def.round = 13;
    def.seat = 1;
    CallNode* pass = createNode(last, def);

    editor.current = pass;
    run(kCmdConstructive);
    EXPECT_EQ(editor.constructive, 0);
    // The Pass in round 13 lies beyond the offered rounds, so the view steps back to its parent,
    // our call in round 12.
    EXPECT_EQ(editor.current, last);

    // An automatic Pass inside the offered rounds stays current.
    editor.constructive = 1;
    CallNode* opening = makeCall(editor.root, 1, kStrainClubs, "");
    CallNode* early = makeCall(opening, 0, kCallPass, "");
    run(kCmdConstructive);
    EXPECT_EQ(editor.current, early);
}

TEST_F(Commands, TooltipsToggleItsCheckMark) {
    run(kCmdTooltips);
    EXPECT_EQ(editor.tooltips, 0);
    EXPECT_FALSE(fake.menuChecked[kCmdTooltips]);
    // The second run shows that the check mark follows the option in both directions.
    run(kCmdTooltips);
    EXPECT_TRUE(fake.menuChecked[kCmdTooltips]);
}

TEST_F(Commands, EditorOffAtTheRootShowsTheSummaryPage) {
    refreshView(); // the editor's scroll bar exists
    ASSERT_TRUE(viewState.scrollBar);
    // An offset other than 0, so that the reset on leaving the editor can be seen.
    viewState.scrollOffset = 5;
    run(kCmdEditor);
    EXPECT_EQ(editor.editorMode, 0);
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
    EXPECT_EQ(viewState.scrollOffset, 0);
    EXPECT_EQ(fake.count("resizeMainWindow 400 0"), 1);
    EXPECT_FALSE(fake.isControlVisible(kCmdDefine));
    EXPECT_FALSE(fake.menuChecked[kCmdEditor]);
}

TEST_F(Commands, EditorOnRemakesTheScrollBarAtTheEditorsPlace) {
    editor.editorMode = 0;
    // At this client size the viewer puts the bar somewhere other than the editor's top of 48, so
    // a bar left in place cannot pass for a remade one.
    fake.client = {0, 0, 394, 450};
    refreshView();
    ASSERT_TRUE(viewState.scrollBar);
    EXPECT_NE(fake.scrollBarRect.top, 48) << "the viewer moved it";

    editor.current = makeCall(editor.root, 1, kStrainClubs, "");
    editor.rootPage = RootPage::Carding;
    fake.clearLog();
    run(kCmdEditor);
    EXPECT_EQ(editor.editorMode, 1);
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    EXPECT_EQ(fake.count("destroyScrollBar"), 1);
    EXPECT_EQ(fake.count("createScrollBar"), 1);
    // The bar is 694 - 677 = 17 pixels wide and 379 - 48 = 331 high. It lies to the right of the
    // 394 pixel client set above, so this cannot be the viewer's place.
    EXPECT_EQ(fake.scrollBarRect, (Rect{677, 48, 694, 379}));
    EXPECT_TRUE(fake.isControlVisible(kCmdDefine));
}

// The counterpart of leaving the editor at the root: with a call current, the continuations are
// shown instead of the summary page.
TEST_F(Commands, EditorInsideAnAuctionShowsTheContinuations) {
    editor.current = makeCall(editor.root, 1, kStrainClubs, "");
    run(kCmdEditor);
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
}

// ---- Delete, Copy, Paste ------------------------------------------------------------------------

TEST_F(Commands, DeleteAsksAndOnlyYesDeletes) {
    // With constructive off, Delete takes the current call alone; in constructive mode an
    // automatic Pass takes our call before it along.
    editor.constructive = 0;
    CallNode* opening = makeCall(editor.root, 1, kStrainClubs, "");
    CallNode* response = makeCall(opening, 1, kStrainHearts, "");
    // Set by hand so that the checks below see only what Delete does, not the calls made above.
    editor.clean = 1;

    fake.boxAnswers.push_back(kAnswerNo);
    run(kCmdDelete);
    ASSERT_EQ(fake.boxes.size(), 1u);
    // The escapes are the club, an en dash and the heart; the brackets mark the opponents' call.
    EXPECT_EQ(fake.boxes[0].text, "Delete 1\u2663 \u2013 (1\u2665)?");
    EXPECT_EQ(fake.boxes[0].caption, "Confirm");
    EXPECT_EQ(fake.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(opening->firstChild, response);
    EXPECT_EQ(editor.clean, 1);

    fake.boxAnswers.push_back(kAnswerYes);
    run(kCmdDelete);
    EXPECT_EQ(opening->firstChild, nullptr);
    // The parent becomes current, since the node that was current no longer exists.
    EXPECT_EQ(editor.current, opening);
    EXPECT_EQ(editor.clean, 0);
}

TEST_F(Commands, DeleteInConstructiveModeRemovesOurCallWithItsPass) {
    // 1C (ours) - automatic Pass - 1H (ours) - automatic Pass, standing on the last Pass.
    CallNode* opening = makeCall(editor.root, 1, kStrainClubs, "");
    CallNode* firstPass = makeCall(opening, 0, kCallPass, "");
    CallNode* response = makeCall(firstPass, 1, kStrainHearts, "");
    makeCall(response, 0, kCallPass, "");
    // The copied call is not the current node but its parent, so forgetting the current node alone
    // would not be enough.
    editor.copySource = response;

    fake.boxAnswers.push_back(kAnswerYes);
    run(kCmdDelete);
    // Two nodes go, the last Pass and the 1H above it, and the first Pass becomes current.
    EXPECT_EQ(firstPass->firstChild, nullptr);
    EXPECT_EQ(editor.current, firstPass);
    EXPECT_EQ(editor.copySource, nullptr) << "never left pointing at a freed node";

    // Paste with the copied call gone does nothing.
    fake.clearLog();
    run(kCmdPaste);
    EXPECT_EQ(firstPass->firstChild, nullptr);
    // A paste that succeeds logs this repaint once, so 0 shows that Paste stopped before changing
    // anything.
    EXPECT_EQ(fake.count("invalidateView 1"), 0);
}

TEST_F(Commands, DeleteAtTheRootDoesNothing) {
    // After the set-up the root is current, and Delete turns it down before asking.
    run(kCmdDelete);
    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_NE(editor.root, nullptr);
    EXPECT_EQ(editor.clean, 1);
}

TEST_F(Commands, CopyThenPasteCopiesTheContinuations) {
    editor.constructive = 0;
    CallNode* oneClub = makeCall(editor.root, 1, kStrainClubs, "");
    makeCall(oneClub, 1, kStrainHearts, "");
    CallNode* oneDiamond = makeCall(editor.root, 1, kStrainDiamonds, "");
    editor.current = oneClub;
    oneClub->firstChild->onPath = 0; // the remembered path is never copied
    editor.clean = 1;

    run(kCmdCopy);
    EXPECT_EQ(editor.copySource, oneClub);
    // The count comes first because indexing a missing entry would create a false one, which would
    // look like a disabled item.
    EXPECT_TRUE(fake.menuEnabled.count(kCmdPaste) && !fake.menuEnabled[kCmdPaste]) << "not onto itself";

    run(kCmdPaste); // onto the copied node itself
    // Had the paste gone through, a second child would stand beside the 1H.
    EXPECT_EQ(oneClub->firstChild->nextSibling, nullptr);

    editor.current = oneDiamond;
    fake.clearLog();
    run(kCmdPaste);
    // Only what lies below 1C is copied, not 1C itself, so the 1H lands directly under 1D.
    ASSERT_NE(oneDiamond->firstChild, nullptr);
    EXPECT_EQ(oneDiamond->firstChild->level, 1);
    EXPECT_EQ(oneDiamond->firstChild->strain, kStrainHearts);
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(fake.count("invalidateView 1"), 1);
}

TEST_F(Commands, PasteAfterNewFindsNothingToCopy) {
    // The copied call goes with the tree that New replaces. New has to drop the reference, or the
    // Paste that follows would read a node that is gone.
    editor.copySource = makeCall(editor.root, 1, kStrainClubs, "");
    run(kCmdNew);
    EXPECT_EQ(editor.copySource, nullptr);
    run(kCmdPaste);
    EXPECT_EQ(editor.root->firstChild, nullptr);
}

// ---- the filter boxes ---------------------------------------------------------------------------

TEST_F(Commands, FilterBoxesTakeTheSelectionOnlyWhenItChanged) {
    // The fake keeps one selection for each box; a box without an entry has nothing selected.
    fake.comboSelection_[kDealerBox] = 3;
    onCommand(kDealerBox, 0, 7); // some other notification
    EXPECT_EQ(editor.dealerFilter, 0);
    EXPECT_EQ(fake.count("refreshHover"), 1) << "every notification ends with hover";

    // A box's selection is read on notification 1; the 7 above left the filter at 0.
    onCommand(kDealerBox, 0, 1);
    EXPECT_EQ(editor.dealerFilter, 3);
    EXPECT_EQ(editor.clean, 1) << "at the root nothing is rebuilt";

    fake.comboSelection_[kVulBox] = 6;
    onCommand(kVulBox, 0, 1);
    EXPECT_EQ(editor.vulFilter, 6);

    fake.comboSelection_.erase(kVulBox); // nothing selected
    onCommand(kVulBox, 0, 1);
    // Without a selection the filter keeps the 6 it had.
    EXPECT_EQ(editor.vulFilter, 6);
}

TEST_F(Commands, FilterChangeInsideAnAuctionRebuildsIt) {
    editor.constructive = 0;
    CallNode* opening = makeCall(editor.root, 1, kStrainNotrump, "");
    editor.clean = 1;
    fake.comboSelection_[kVulBox] = 4;
    onCommand(kVulBox, 0, 1);
    EXPECT_EQ(editor.clean, 0);
    // The editor moves to another node that carries the new condition, 4, and the system counts as
    // changed. At the root the same notification changes only the filter.
    ASSERT_NE(editor.current, opening);
    EXPECT_EQ(editor.current->vulCondition, 4);
}

TEST_F(Commands, FilterChangeRefreshesTheViewerOnly) {
    fake.comboSelection_[kDealerBox] = 2;
    onCommand(kDealerBox, 0, 1);
    EXPECT_EQ(fake.count("refreshView"), 0);
    editor.editorMode = 0;
    onCommand(kDealerBox, 0, 1);
    EXPECT_EQ(fake.count("refreshView"), 1);
    // The log is not cleared between the two runs, so this count covers both, while the one
    // refreshView comes from the run outside the editor.
    EXPECT_EQ(fake.count("invalidateView 1"), 2);
}

// ---- file commands ------------------------------------------------------------------------------

TEST_F(Commands, OpenInTheHostsWorkModeShowsTheCardChooser) {
    editor.hostWindow = 42;
    editor.hostMode = 2;
    run(kCmdOpen);
    // The card chooser takes the place of the file dialog here.
    EXPECT_EQ(fake.count("chooseOpenFile"), 0);

    // Asked for by the chooser itself, Open shows the dialog and leaves its result.
    editor.lookForOtherResult = -1;
    run(kCmdOpen);
    // No file is queued, so the dialog counts as cancelled and the result goes from -1 to 0.
    EXPECT_EQ(fake.count("chooseOpenFile"), 1);
    EXPECT_EQ(editor.lookForOtherResult, 0) << "cancelled";
    editor.lookForOtherResult = 0;

    run(kCmdMerge);
    // Merge goes to the file dialog even in this mode; the count of 2 includes the Open before it.
    EXPECT_EQ(fake.count("chooseOpenFile"), 2);
}

TEST_F(Commands, OpenStandAloneShowsTheOpenDialog) {
    editor.cardScreen = CardScreen::Conventions;
    run(kCmdOpen);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
    EXPECT_EQ(fake.count("chooseOpenFile"), 1);
}

TEST_F(Commands, OpenStopsWhenTheSaveQuestionIsCancelled) {
    // A file on disk with one defined call.
    CallNode* oneClub = makeCall(editor.root, 1, kStrainClubs, "");
    // This value is looked for at the end, to tell the call read from disk from the 1C of the open
    // system.
    oneClub->disposition = 5;
    editor.filePath = (dir / "other.bss").string();
    ASSERT_TRUE(saveFile());
    // The saved tree is dropped, so its call can come back only by reading the file.
    newSystem();

    openUnsavedFile();
    CallNode* ours = editor.root->firstChild;
    struct Case {
        const char* name;
        int answer;
    };
    // Cancel, and Yes whose Save As dialog is cancelled (nothing saved), both keep the system.
    editor.filePath.clear();
    for (const Case& c : {Case{"Cancel", kAnswerCancel}, Case{"YesThenSaveAsCancelled", kAnswerYes}}) {
        SCOPED_TRACE(c.name);
        // A file stands ready to be picked in each round, so the save question alone can keep it
        // from being read.
        fake.openAnswers.push_back({(dir / "other.bss").string(), "other.bss"});
        fake.boxAnswers.push_back(c.answer);
        run(kCmdOpen);
        EXPECT_EQ(editor.root->firstChild, ours);
        EXPECT_EQ(ours->nextSibling, nullptr) << "nothing read into the open system";
        EXPECT_EQ(editor.fileName, "system.bss");
        EXPECT_EQ(editor.clean, 0);
    }

    fake.openAnswers.push_back({(dir / "other.bss").string(), "other.bss"});
    fake.boxAnswers.push_back(kAnswerNo);
    run(kCmdOpen);
    EXPECT_EQ(editor.fileName, "other.bss");
    ASSERT_NE(editor.root->firstChild, nullptr);
    EXPECT_EQ(editor.root->firstChild->disposition, 5);
    EXPECT_EQ(fake.title, "Vantrel - other.bss");
}

TEST_F(Commands, SaveAsHostedOutsideTheEditorIsTheCardDialog) {
    editor.hostWindow = 42;
    editor.editorMode = 0;
    run(kCmdSaveAs);
    EXPECT_EQ(fake.count("chooseSaveFile"), 0);

    // The host window is still set: being in the editor is enough to bring the file dialog back.
    editor.editorMode = 1;
    run(kCmdSaveAs);
    EXPECT_EQ(fake.count("chooseSaveFile"), 1);
}

TEST_F(Commands, SaveWritesTheOpenFile) {
    openUnsavedFile();
    // No name is queued for a Save As dialog, so the file can only come from the path already set.
    run(kCmdSave);
    EXPECT_TRUE(fs::exists(editor.filePath));
    EXPECT_EQ(editor.clean, 1);
}

// ---- the rest ---------------------------------------------------------------------------------

TEST_F(Commands, UseClosesTheManagerAndTellsTheHost) {
    editor.hostWindow = 42;
    editor.hostTitle = "Work";
    editor.cardScreen = CardScreen::Conventions;
    run(kCmdUseCard);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);
    EXPECT_EQ(fake.count("postToHost 3000 0"), 1);
    // With a host its title comes first, and a system without a name is shown as an untitled card.
    EXPECT_EQ(fake.title, "Work - Untitled Convention Card");
}

TEST_F(Commands, DefineClearsTheHoverKeys) {
    // Both keys start away from -1, the value for no hover, so that the clearing shows.
    viewState.offeredHover = 3;
    viewState.auctionHover = 201;
    run(kCmdDefine);
    EXPECT_EQ(viewState.offeredHover, -1);
    EXPECT_EQ(viewState.auctionHover, -1);
    EXPECT_EQ(fake.count("updateWindow"), 1);
    EXPECT_EQ(fake.count("focusMainWindow"), 1);
}

TEST_F(Commands, AboutHelpAndUnknownNumbers) {
    run(kCmdAbout);
    // Comparing the whole log shows that About does nothing else, not even the hover refresh that
    // follows a filter box's notification.
    EXPECT_EQ(fake.log, std::vector<std::string>{"showAboutBox"});
    fake.clearLog();
    // A program without its guide beside it says where the guide belongs.
    const std::string nowhere = testing::TempDir() + "vantrel-no-guide/bin";
    std::filesystem::create_directories(nowhere);
    setProgramDirectory(nowhere);
    fake.boxAnswers = {kAnswerOk};
    run(kCmdHelp);
    // The program directory outlives the test, so it is put back at once, ahead of the ASSERT that
    // could end the test early.
    setProgramDirectory("");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Error");
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(fake.boxes[0].text.rfind("The user guide is not installed: ", 0), 0u) << fake.boxes[0].text;
    // Only the tail of the path is checked, as the temporary directory differs between machines.
    EXPECT_NE(fake.boxes[0].text.find("/share/vantrel/guide/index.html"), std::string::npos)
        << fake.boxes[0].text;
    fake.clearLog();
    run(12345);
    // An unknown number leaves no trace at all in the log.
    EXPECT_TRUE(fake.log.empty());
}

TEST_F(Commands, Titles) {
    struct Case {
        const char* hostTitle;
        const char* fileName;
        const char* systemName;
        const char* title;
    };
    const Case cases[] = {
        {"", "", "", "Vantrel - Untitled bidding system"},
        {"", "natural.bss", "Natural", "Vantrel - natural.bss"},
        {"Work", "card.bss", "Strong club", "Work - Strong club"},
        {"Work", "card.bss", "", "Work - Untitled Convention Card"},
    };
    // Without a host the file name makes the title, and the system's name is passed over:
    // natural.bss wins over Natural. With a host its title leads and the system's name follows,
    // and the file name is passed over.
    for (const Case& c : cases) {
        editor.hostTitle = c.hostTitle;
        editor.fileName = c.fileName;
        // The system's name is kept as the qualifier of the root node.
        setQualifier(editor.root, c.systemName);
        updateTitle();
        EXPECT_EQ(fake.title, c.title);
    }
}

} // namespace
