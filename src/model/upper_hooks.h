// The one table through which code reaches the layers above it: the model, the host link, the
// files, the view, the dialogs and the card code ask here, by name, for what only a higher layer
// can do. The app layer fills the table once, when the main window is made: installUpperHooks
// (app/qt/main_window_qt.h) runs installCoreHooks (app/core_hooks.h), which fills what the core
// holds, and adds the window's own parts and the painters. Until then, and in windowless runs
// such as the command-line modes, every request does nothing.
//
// After a change to the model the view is told in this order, as each caller needs: refresh the
// menu, control and scroll states, reset the scroll offset, repaint, recompute the hover.
#pragma once

#include <string>

class DeviceContext;
struct CallNode;
struct Rect;

struct UpperHooks {
    // ----- the bidding view
    void (*refreshView)() = nullptr;
    void (*resetScroll)() = nullptr;
    void (*invalidateView)(bool update) = nullptr; // update: paint now, not at the next idle moment
    void (*refreshHover)() = nullptr;
    // Drops the view's off-screen image so that the next paint makes it at the window's new size.
    void (*discardBackBuffer)() = nullptr;
    // A node leaves the tree (`node`), or every node does (nullptr): the view lets go of each
    // one its state refers to.
    void (*forgetNodes)(const CallNode* node) = nullptr;
    // The keyboard focus ring's place in the whole continuation list while the ring is shown at
    // the current position, otherwise -1.
    int (*keyboardRingPlace)() = nullptr;

    // ----- menu commands, each run at once as if it had been chosen from the menu
    void (*newSystem)() = nullptr;        // File > New
    void (*openSystem)() = nullptr;       // File > Open
    void (*goUp)() = nullptr;             // Up: one call back towards the root
    void (*defineCall)() = nullptr;       // Define: the Define dialog for the current call
    void (*toggleWeOpen)() = nullptr;     // We Open: the other side's bidding
    void (*toggleEditorMode)() = nullptr; // Editor: between the editor and the viewer layout

    // ----- the card screens and the card panel
    // Closes the conventions manager; `discard` drops its changes instead of saving them.
    void (*closeConventionsManager)(bool discard) = nullptr;
    // Frees the card chooser's lists (the host link does when it closes).
    void (*freeCardLists)() = nullptr;
    // Draws the convention card panel into the paint pass's back buffer and records its buttons in
    // panelButtonRects, rowButtonRects, rowButtonCommands and rowButtonCount (view/view_state.h;
    // the pass has emptied them before). paintView calls it
    //   - in the viewer layout without a card screen, as the very last drawing step, so that the
    //     panel lies over everything else (the pop-up included);
    //   - on a card screen (card chooser or conventions manager), after the screen's labels and
    //     before the title band.
    // `dc` is the paint pass's DeviceContext (platform/qt/device_context.h) over the back buffer,
    // with the client area (0, 0, clientRight, clientBottom) in logical pixels. The painters
    // select their own font, brush and text colour and restore nothing.
    void (*drawCardPanel)(DeviceContext& dc, const Rect& client) = nullptr;
    // Draws the card pages at the root of the viewer layout, right after the frame and the
    // labels: on root page 1 the card page's title (the system header box is drawn after it), on
    // root page 2 the defensive carding page. `dc` and `client` as for drawCardPanel.
    void (*drawCardingPage)(DeviceContext& dc, const Rect& client) = nullptr;
    // Performs the action of column button `identity` (0..3) and clears the pressed button.
    // onButtonUp calls it when the left button comes up inside that button's rectangle. Row
    // buttons need no hook: their release sends rowButtonCommands[identity - 10].
    void (*cardPanelButtonReleased)(int identity) = nullptr;

    // ----- the dialogs
    // Writes one value of the settings file: `text`, or `number` in decimal when `text` is
    // nullptr. The Colours dialog writes a chosen colour at once.
    void (*writeSetting)(const char* section, const char* key, const char* text, int number) = nullptr;
    // Makes the view's brushes anew from the colour table after a background colour changed.
    void (*rebuildBrushes)() = nullptr;

    // ----- the files
    // A system file was opened or saved under `path` (the recent files list takes it).
    void (*systemFileUsed)(const std::string& path) = nullptr;
    // The recent files list changed (the File menu lists it anew).
    void (*recentFilesChanged)() = nullptr;
};

extern UpperHooks upperHooks;

void requestRefreshView();
void requestResetScroll();
void requestInvalidateView(bool update);
void requestRefreshHover();
void requestDiscardBackBuffer();
void requestForgetNodes(const CallNode* node);
// -1 while the table is empty: there is no ring then.
int keyboardRingPlace();

void requestNew();
void requestOpen();
void requestUp();
void requestDefine();
void requestWeOpen();
void requestEditorMode();

void requestCloseConventionsManager(bool discard);
void requestFreeCardLists();
void drawCardPanel(DeviceContext& dc, const Rect& client);
void drawCardingPage(DeviceContext& dc, const Rect& client);
void releaseCardPanelButton(int identity);

void requestWriteSetting(const char* section, const char* key, const char* text, int number);
void requestRebuildBrushes();

void noteSystemFileUsed(const std::string& path);
void requestListRecentFiles();
