#include "model/upper_hooks.h"

ViewHooks viewHooks;
CardScreenHooks cardScreenHooks;

void requestRefreshView() {
    if (viewHooks.refreshView) viewHooks.refreshView();
}

void requestResetScroll() {
    if (viewHooks.resetScroll) viewHooks.resetScroll();
}

void requestInvalidateView(bool update) {
    if (viewHooks.invalidateView) viewHooks.invalidateView(update);
}

void requestRefreshHover() {
    if (viewHooks.refreshHover) viewHooks.refreshHover();
}

void requestCloseConventionsManager(bool discard) {
    if (cardScreenHooks.closeConventionsManager) cardScreenHooks.closeConventionsManager(discard);
}

void requestFreeCardLists() {
    if (cardScreenHooks.freeCardLists) cardScreenHooks.freeCardLists();
}
