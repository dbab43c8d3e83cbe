/*
 * Keeps the view's single state object, resets it and clears node references.
 */
#include "view/view_state.h"

ViewState viewState;

void resetViewState() {
    viewState = ViewState{};
}

void forgetViewNodes(const CallNode* node) {
    for (CallNode*& row : viewState.offeredNode)
        if (!node || row == node) row = nullptr;
}
