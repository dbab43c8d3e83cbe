/*
 * Dirties the program-wide editor, carding, colour and view state, runs the two resets and checks
 * that the values are back at their start. Expected values come partly from freshly constructed
 * objects and partly from literals. The test uses no fixture, so it begins with the same two
 * resets to be independent of whatever ran before it.
 */
#include "model/editor_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cstring>

// Whatever one test leaves in the program-wide state, the next one starts from scratch.
TEST(EditorState, ResetReturnsEveryProgramWideValueToItsStart) {
    resetEditorState();
    resetViewState();
    const EditorState fresh;

    newSystem();
    resetCardingAgreements();
    // Writing here needs the record that resetCardingAgreements has just built.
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
    editor.rootPage = RootPage::Carding;
    editor.cardView = CardView::Carding;
    editor.cardScreen = CardScreen::Conventions;
    // The view's own state: a held row under the pointer, a scrolled list, its rows and hits.
    viewState.offeredHover = viewState.offeredPressed = 1003;
    viewState.auctionHover = 104;
    viewState.cardButtonPressed = 11;
    viewState.captureCount = 1;
    viewState.scrollBar = true;
    viewState.scrollOffset = 7;
    viewState.offeredCount = 2;
    // Points into the tree that the editor reset discards, so the view reset has to clear it or a
    // dangling pointer would remain.
    viewState.offeredNode[2] = editor.root;
    viewState.offeredRects[2] = {400, 92, 677, 114};
    viewState.rowButtonCount = 3;
    viewState.popupRect = {5, 200, 255, 300};

    resetEditorState();
    resetViewState();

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
    // Compared with a fresh object, so this check follows the default if it is changed.
    EXPECT_EQ(editor.lookForOtherResult, fresh.lookForOtherResult);
    EXPECT_FALSE(editor.hostBlockOpen);
    // The descriptor rests at -1, since 0 is a valid file descriptor.
    EXPECT_EQ(editor.hostBlock.fd, -1);
    EXPECT_EQ(editor.hostBlock.mapped, 0u);
    EXPECT_FALSE(editor.dataDirectoryChosen);
    EXPECT_TRUE(editor.startDirectory.empty());
    EXPECT_TRUE(editor.dataDir.empty());
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    EXPECT_EQ(editor.cardView, CardView::None);
    EXPECT_EQ(editor.cardScreen, CardScreen::None);

    const ViewState view;
    EXPECT_EQ(viewState.offeredHover, view.offeredHover);
    // Nothing hovered or pressed is -1.
    EXPECT_EQ(viewState.offeredPressed, -1);
    EXPECT_EQ(viewState.auctionHover, -1);
    EXPECT_EQ(viewState.cardButtonPressed, -1);
    EXPECT_EQ(viewState.captureCount, 0);
    EXPECT_FALSE(viewState.scrollBar);
    EXPECT_EQ(viewState.scrollOffset, 0);
    // The count of offered rows rests at -1, unlike the row button count below, which rests at 0.
    EXPECT_EQ(viewState.offeredCount, -1);
    EXPECT_EQ(viewState.offeredNode[2], nullptr);
    EXPECT_EQ(viewState.offeredRects[2].width(), 0);
    EXPECT_EQ(viewState.rowButtonCount, 0);
    EXPECT_EQ(viewState.popupRect.width(), 0);
}
