/*
 * Defines the shared editing state, its host-mode tests and its teardown.
 */
#include "model/editor_state.h"

#include "model/carding.h"
#include "model/colors.h"
#include "model/history.h"

EditorState editor;

bool isHosted() {
    return editor.hostWindow != 0;
}

bool isBookmarkSetting() {
    return !isHosted() || editor.hostMode == 2;
}

void resetEditorState() {
    discardHistory();
    freeTree();
    freeColorTable();
    freeCardingAgreements();
    // Must follow the frees: freeColorTable finds its entries through editor.colorList, emptied
    // here.
    editor = EditorState{};
    for (ColorPair& pair : colorValues)
        pair = ColorPair{};
}
