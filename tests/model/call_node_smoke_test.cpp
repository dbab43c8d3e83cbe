/*
 * Checks that a new system's root is both the current call and marked as on the path, resetting
 * the shared editor state before and after.
 */
#include "model/editor_state.h"
#include "model/call_node.h"

#include <gtest/gtest.h>

TEST(CallTree, NewSystemMakesMarkedRootCurrent) {
    resetEditorState();
    newSystem();
    ASSERT_NE(editor.root, nullptr);
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(editor.root->onPath, 1);
    resetEditorState();
}
