#include "model/editor_state.h"

#include <gtest/gtest.h>

#include <cstring>

// Whatever one test leaves in the program-wide state, the next one starts from scratch.
TEST(EditorState, ResetReturnsEveryProgramWideValueToItsStart) {
    resetEditorState();
    const EditorState fresh;

    newSystem();
    resetCardingAgreements();
    carding->signals[0][1][2] = 3;
    buildColorTable();
    colorValues[kColorPass].background = rgb(1, 2, 3);
    editor.loadFailure = {"x.bss", 7, "a bad line"};
    editor.merging = true;
    editor.lookForOtherResult = -1;
    editor.hostBlockOpen = true;
    editor.hostBlock.mapped = 5;
    editor.dataDirectoryChosen = true;
    editor.startDirectory = "/somewhere";
    editor.dataDir = "/data";
    editor.rootPage = kRootPageCarding;
    editor.cardView = kCardViewCarding;
    editor.cardScreen = kCardScreenConventions;

    resetEditorState();

    EXPECT_EQ(editor.root, nullptr);
    EXPECT_EQ(editor.colorList, nullptr);
    EXPECT_EQ(carding, nullptr);
    for (const ColorPair& pair : colorValues) {
        EXPECT_EQ(pair.background, ColorPair{}.background);
        EXPECT_EQ(pair.foreground, ColorPair{}.foreground);
    }
    EXPECT_TRUE(editor.loadFailure.reason.empty());
    EXPECT_EQ(editor.loadFailure.line, 0);
    EXPECT_FALSE(editor.merging);
    EXPECT_EQ(editor.lookForOtherResult, fresh.lookForOtherResult);
    EXPECT_FALSE(editor.hostBlockOpen);
    EXPECT_EQ(editor.hostBlock.fd, -1);
    EXPECT_EQ(editor.hostBlock.mapped, 0u);
    EXPECT_FALSE(editor.dataDirectoryChosen);
    EXPECT_TRUE(editor.startDirectory.empty());
    EXPECT_TRUE(editor.dataDir.empty());
    EXPECT_EQ(editor.rootPage, kRootPageBidding);
    EXPECT_EQ(editor.cardView, kCardViewNone);
    EXPECT_EQ(editor.cardScreen, kCardScreenNone);
}
