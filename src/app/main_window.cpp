#include "app/main_window.h"

#include "platform/command_ids.h"
#include "app/commands.h"
#include "model/editor_state.h"
#include "platform/platform.h"

#include <ctime>

void (*discardBackBuffer)() = nullptr;

namespace {

// The editor layout is 700 pixels wide with a client area 379 high; the viewer's window is
// 400 x 500 outside, which resizeMainWindow asks for with a client height of 0.
constexpr int kEditorWidth = 700;
constexpr int kEditorClientHeight = 379;
constexpr int kViewerWidth = 400;

// Controls that only the editor layout shows: the filter boxes and the seven buttons.
constexpr int kEditorOnlyControls[] = {kCmdVulBox, kCmdDealerBox, kCmdUp,    kCmdDown,  kCmdTop,
                                       kCmdBottom, kCmdCopy,      kCmdPaste, kCmdDefine};

// The host counts as gone when its last heartbeat is older than this.
constexpr double kHostTimeoutSeconds = 60.0;

} // namespace

void applyModeLayout() {
    editor.scrollOffset = 0;
    const bool editorLayout = editor.editorMode != 0;
    for (int control : kEditorOnlyControls)
        platform().showControl(control, editorLayout);
    if (discardBackBuffer) discardBackBuffer();
    if (editorLayout) {
        // Back in the editor, the card panel's side follows the side whose bidding was shown.
        CallNode* current = editor.current;
        if (current && current != editor.root && editor.cardView != 0)
            editor.cardView = current->weOpen ? 2 : 1;
        platform().resizeMainWindow(kEditorWidth, kEditorClientHeight);
    } else {
        platform().resizeMainWindow(kViewerWidth, 0);
    }
}

void onKeyDown(Key key) {
    // The keys never do more than the buttons and the menu allow: refreshView keeps their
    // states, and a hidden button that is enabled still counts.
    auto buttonCommand = [](int command) {
        if (platform().isControlEnabled(command)) platform().sendCommand(command);
    };
    auto menuCommand = [](int command) {
        if (platform().hasMenu() && platform().menuItemState(command) == ItemState::Plain)
            platform().sendCommand(command);
    };
    switch (key) {
    case Key::Up:
        buttonCommand(kCmdUp);
        break;
    case Key::Down:
        buttonCommand(kCmdDown);
        break;
    case Key::Enter:
        buttonCommand(kCmdDefine);
        break;
    case Key::Home:
        menuCommand(kCmdTop);
        break;
    case Key::End:
        menuCommand(kCmdBottom);
        break;
    case Key::Delete:
        menuCommand(kCmdDelete);
        break;
    case Key::Other:
        break;
    }
}

bool onCloseRequest() {
    if (isHosted()) {
        // The host decides when the editor ends; closing only hides it.
        platform().showMainWindow(false);
        return false;
    }
    return askToSave() != kAnswerCancel;
}

void onHostTimer() {
    if (!isHosted()) return;
    if (std::difftime(std::time(nullptr), editor.lastHeartbeat) > kHostTimeoutSeconds)
        platform().destroyMainWindow();
}
