/*
 * Checks the mode layouts, the keyboard shortcuts and the host timer of the main window against a
 * fake platform that records requests and answers queries. The code under test works on global
 * state, so every test starts from a reset editor, view and dialog state with a new system loaded.
 * Tests set those globals or the fake's answers, call one entry point, and then look at the fake's
 * log, its sent commands or its destroyed flag.
 */
#include "app/main_window.h"

#include "dialogs/dialog_state.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "support/fake_platform.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

class MainWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetDialogState();
        newSystem();
        // Set-up may already have logged platform calls; clearing them last lets the counts below
        // cover only what a test itself causes.
        fake.clearLog();
    }
    void TearDown() override {
        // The hook is global and would otherwise stay installed for the tests that follow.
        upperHooks.discardBackBuffer = nullptr;
        resetEditorState();
        resetViewState();
        resetDialogState();
    }

    FakePlatform fake;
};

constexpr int kLayoutControls[] = {kVulBox,    kDealerBox, kCmdUp,    kCmdDown,  kCmdTop,
                                   kCmdBottom, kCmdCopy,   kCmdPaste, kCmdDefine};

// Lives at namespace scope so that the hook's lambda can count without capturing anything.
int discarded = 0;

TEST_F(MainWindow, LayoutsShowTheirControlsAndSizeTheWindow) {
    discarded = 0;
    upperHooks.discardBackBuffer = [] { ++discarded; };

    editor.editorMode = 0;
    // A non-zero offset makes the reset to 0 visible; the second layout starts from 3 for the same
    // reason.
    viewState.scrollOffset = 7;
    applyModeLayout();
    for (int control : kLayoutControls)
        EXPECT_FALSE(fake.isControlVisible(control)) << control;
    EXPECT_EQ(fake.count("resizeMainWindow 400 0"), 1);
    // The client area is 6 narrower than the requested window in both layouts: 400 gives 394 and
    // 700 gives 694.
    EXPECT_EQ(fake.client, (Rect{0, 0, 394, 450}));
    EXPECT_EQ(viewState.scrollOffset, 0);
    EXPECT_EQ(discarded, 1);

    editor.editorMode = 1;
    viewState.scrollOffset = 3;
    applyModeLayout();
    for (int control : kLayoutControls)
        EXPECT_TRUE(fake.isControlVisible(control)) << control;
    EXPECT_EQ(fake.count("resizeMainWindow 700 379"), 1);
    EXPECT_EQ(fake.client, (Rect{0, 0, 694, 379}));
    EXPECT_EQ(viewState.scrollOffset, 0);
    EXPECT_EQ(discarded, 2);
}

TEST_F(MainWindow, EditorLayoutTurnsTheCardPanelToTheSideBeingEdited) {
    CallNode* ours = makeCall(editor.root, 1, kStrainClubs, "");
    // Changed between the two calls so that they belong to different sides. It stays 0 through
    // every case below, yet "ours" must still turn to the offensive page, so the side has to come
    // from the call and not from the flag's present value.
    editor.weOpen = 0;
    CallNode* theirs = makeCall(editor.root, 1, kStrainHearts, "");
    struct Case {
        CallNode* current;
        CardView cardViewBefore;
        CardView cardViewAfter;
    };
    const Case cases[] = {
        {ours, CardView::DefensiveBidding, CardView::OffensiveBidding},   // our side opened: offensive
        {theirs, CardView::OffensiveBidding, CardView::DefensiveBidding}, // the opponents opened: defensive
        {ours, CardView::None, CardView::OffensiveBidding}, // nothing chosen yet counts as a side too
        {ours, CardView::Carding, CardView::Carding},       // the carding page stays
        {editor.root, CardView::DefensiveBidding,
         CardView::DefensiveBidding}, // at the root no side is being edited
    };
    for (const Case& c : cases) {
        editor.current = c.current;
        editor.cardView = c.cardViewBefore;
        applyModeLayout();
        EXPECT_EQ(editor.cardView, c.cardViewAfter) << "from " << static_cast<int>(c.cardViewBefore);
    }
    // The viewer layout leaves the choice alone.
    editor.editorMode = 0;
    editor.current = ours;
    // The same pairing flips to the offensive page in the first case above, so an unchanged value
    // here is due to the mode alone.
    editor.cardView = CardView::DefensiveBidding;
    applyModeLayout();
    EXPECT_EQ(editor.cardView, CardView::DefensiveBidding);
}

struct KeyCase {
    const char* name;
    Key key;
    // One number serves as command, button and menu item, which is why the same value indexes all
    // of the fake's maps below.
    int command;
    bool viaButton; // Up, Down and Enter follow the button; Home, End and Delete the menu
};

const KeyCase kKeys[] = {
    {"Up", Key::Up, kCmdUp, true},           {"Down", Key::Down, kCmdDown, true},
    {"Enter", Key::Enter, kCmdDefine, true}, {"Home", Key::Home, kCmdTop, false},
    {"End", Key::End, kCmdBottom, false},    {"Delete", Key::Delete, kCmdDelete, false},
};

TEST_F(MainWindow, KeysSendTheirCommandOnlyWhenButtonOrMenuAllowsIt) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.name);
        fake.sentCommands.clear();
        // A control or item without an entry counts as enabled and unchecked, so emptying the maps
        // gives every key a state in which its command is allowed.
        fake.controlEnabled.clear();
        fake.menuEnabled.clear();
        fake.menuChecked.clear();
        fake.menu = true;

        onKeyDown(k.key);
        EXPECT_EQ(fake.sentCommands, std::vector<int>{k.command}) << "enabled";

        fake.sentCommands.clear();
        if (k.viaButton) {
            fake.controlEnabled[k.command] = false;
            fake.menuEnabled[k.command] = true; // the menu does not matter
            onKeyDown(k.key);
            EXPECT_TRUE(fake.sentCommands.empty()) << "button disabled";
            // A hidden button that is enabled still counts (the viewer hides them).
            fake.controlEnabled[k.command] = true;
            fake.controlVisible[k.command] = false;
            onKeyDown(k.key);
            EXPECT_EQ(fake.sentCommands, std::vector<int>{k.command}) << "hidden but enabled";
        } else {
            // An enabled button must not help a key that follows the menu.
            fake.controlEnabled[k.command] = true;
            fake.menuEnabled[k.command] = false;
            onKeyDown(k.key);
            EXPECT_TRUE(fake.sentCommands.empty()) << "item grayed";
            // Enabled again so that the check mark is the only thing left to block the command;
            // the mark is cleared in turn before the menu is taken away.
            fake.menuEnabled[k.command] = true;
            fake.menuChecked[k.command] = true;
            onKeyDown(k.key);
            EXPECT_TRUE(fake.sentCommands.empty()) << "item checked";
            fake.menuChecked[k.command] = false;
            fake.menu = false;
            onKeyDown(k.key);
            EXPECT_TRUE(fake.sentCommands.empty()) << "no menu";
        }
    }
    fake.sentCommands.clear();
    onKeyDown(Key::Other);
    EXPECT_TRUE(fake.sentCommands.empty());
}

TEST_F(MainWindow, HostTimerEndsTheProgramOnlyAfterAMinuteWithoutHeartbeat) {
    editor.hostWindow = 42;
    // Time only moves on between this line and the timer's own reading, so 61 seconds is never
    // less than that, and 30 leaves ample room below the minute.
    editor.lastHeartbeat = std::time(nullptr) - 30;
    onHostTimer();
    EXPECT_FALSE(fake.windowDestroyed);

    editor.lastHeartbeat = std::time(nullptr) - 61;
    onHostTimer();
    EXPECT_TRUE(fake.windowDestroyed);
}

TEST_F(MainWindow, HostTimerEndsTheProgramWhenTheHostHasReadNothingForAMinute) {
    // The heartbeat goes on, but the answers wait unread.
    editor.hostWindow = 42;
    // A fresh heartbeat rules out the other reason for ending, leaving only the stalled output.
    editor.lastHeartbeat = std::time(nullptr);
    fake.outputStalledSeconds = 30;
    onHostTimer();
    EXPECT_FALSE(fake.windowDestroyed);

    fake.outputStalledSeconds = 61;
    onHostTimer();
    EXPECT_TRUE(fake.windowDestroyed);
}

TEST_F(MainWindow, HostTimerDoesNothingStandAlone) {
    // A heartbeat of 0 is decades old and far over the limit, so only the absence of a host window
    // keeps the program running.
    editor.lastHeartbeat = 0; // never heard from a host
    onHostTimer();
    EXPECT_FALSE(fake.windowDestroyed);
}

} // namespace
