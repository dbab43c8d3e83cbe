#include "app/core_hooks.h"

#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "support/fake_platform.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CoreHooks : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        newSystem();
        fake.clearLog();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }

    FakePlatform fake; // fills the table as the core does, the view's steps recorded
};

// Each named request runs its menu command at once, as sending it to the main window does.
TEST_F(CoreHooks, EachCommandRequestSendsItsCommand) {
    const struct {
        const char* name;
        void (*request)();
        int command;
    } cases[] = {
        {"New", requestNew, kCmdNew},
        {"Open", requestOpen, kCmdOpen},
        {"Up", requestUp, kCmdUp},
        {"Define", requestDefine, kCmdDefine},
        {"We Open", requestWeOpen, kCmdWeOpen},
        {"Editor", requestEditorMode, kCmdEditor},
    };
    for (const auto& c : cases) {
        fake.clearLog();
        fake.sentCommands.clear();
        c.request();
        EXPECT_EQ(fake.sentCommands, std::vector<int>{c.command}) << c.name;
        EXPECT_EQ(fake.log, std::vector<std::string>{"sendCommand " + std::to_string(c.command)}) << c.name;
    }
}

// A windowless run has an empty table: every request does nothing, and the keyboard has no
// ring.
TEST_F(CoreHooks, AnEmptyTableMakesEveryRequestDoNothing) {
    upperHooks = UpperHooks{};
    CallNode* const current = editor.current;
    editor.cardScreen = CardScreen::Conventions;
    for (void (*request)() :
         {requestRefreshView, requestResetScroll, requestRefreshHover, requestDiscardBackBuffer, requestNew,
          requestOpen, requestUp, requestDefine, requestWeOpen, requestEditorMode, requestFreeCardLists,
          requestRebuildBrushes, requestListRecentFiles})
        request();
    requestInvalidateView(true);
    requestCloseConventionsManager(false);
    releaseCardPanelButton(0);
    requestWriteSetting("SETTINGS", "KEY", "value", 0);
    noteSystemFileUsed("/tmp/a.bss");
    EXPECT_EQ(keyboardRingPlace(), -1);
    EXPECT_TRUE(fake.log.empty()) << fake.log.front();
    EXPECT_TRUE(fake.sentCommands.empty());
    EXPECT_EQ(editor.current, current);
    EXPECT_EQ(editor.cardScreen, CardScreen::Conventions); // the conventions manager stayed open
}

// A destroyed window empties the view's part; the rest of the table stays.
TEST_F(CoreHooks, RemovingTheViewHooksKeepsTheCommands) {
    removeViewHooks();
    requestRefreshView();
    requestInvalidateView(false);
    requestUp();
    EXPECT_EQ(fake.log, std::vector<std::string>{"sendCommand " + std::to_string(kCmdUp)});
}

} // namespace
