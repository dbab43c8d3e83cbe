// What the model, host and file code asks of the layers above it. Those layers fill the hooks
// once at start-up (the view its four functions, the cards layer its card screens); until then,
// and in windowless runs such as the command-line modes, every request does nothing.
//
// After a change to the model the view is told in this order, as each caller needs: refresh the
// menu, control and scroll states, reset the scroll offset, repaint, recompute the hover.
#pragma once

struct ViewHooks {
    void (*refreshView)() = nullptr;
    void (*resetScroll)() = nullptr;
    void (*invalidateView)(bool update) = nullptr; // update: paint now, not at the next idle moment
    void (*refreshHover)() = nullptr;
    // Drops the view's off-screen image so that the next paint makes it at the window's new size.
    void (*discardBackBuffer)() = nullptr;
};

struct CardScreenHooks {
    // Closes the conventions manager; `discard` drops its changes instead of saving them.
    void (*closeConventionsManager)(bool discard) = nullptr;
    // Frees the card chooser's lists (the host link does when it closes).
    void (*freeCardLists)() = nullptr;
};

extern ViewHooks viewHooks;
extern CardScreenHooks cardScreenHooks;

void requestRefreshView();
void requestResetScroll();
void requestInvalidateView(bool update);
void requestRefreshHover();
void requestCloseConventionsManager(bool discard);
void requestFreeCardLists();
