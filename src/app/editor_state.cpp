/*
 * Defines the shared editing state, its host queries and its reset.
 */
#include "app/editor_state.h"

#include "app/colors.h"
#include "cards/carding.h"

EditorState editor;

bool isHosted() { return editor.hostWindow != 0; }

bool isBookmarkSetting() { return !isHosted() || editor.hostMode == 2; }

void resetEditorState() {
    freeTree();
    freeColorTable();
    freeCardingAgreements();
    // Must follow the frees: it overwrites the tree and colour pointers with null.
    editor = EditorState{};
}
