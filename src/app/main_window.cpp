#include "app/main_window.h"

#include "app/commands.h"
#include "app/host_commands.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/window_metrics.h"
#include "view/view_state.h"

#include <ctime>

namespace {

// The host counts as gone when its last heartbeat is older than this.
constexpr double kHostTimeoutSeconds = 60.0;

} // namespace

void applyModeLayout() {
    // The list starts at its top in the new layout, and its thumb with it.
    viewState.scrollOffset = 0;
    platform().setScrollPos(0);
    const bool editorLayout = editor.editorMode != 0;
    // Only the editor layout shows the filter boxes and the command buttons.
    for (int control : {kVulBox, kDealerBox})
        platform().showControl(control, editorLayout);
    for (const Command& command : commandTable())
        if (command.button.text) platform().showControl(command.number, editorLayout);
    requestDiscardBackBuffer();
    if (editorLayout) {
        // Back in the editor, the card panel's side follows the side whose bidding was shown.
        CallNode* current = editor.current;
        if (current && current != editor.root && editor.cardView != CardView::Carding)
            editor.cardView = current->weOpen ? CardView::OffensiveBidding : CardView::DefensiveBidding;
        platform().resizeMainWindow(kEditorWindowWidth, kEditorClientHeight);
    } else {
        // A client height of 0 asks for the viewer's outer 400 x 500.
        platform().resizeMainWindow(kViewerWindowWidth, 0);
    }
}

void onKeyDown(Key key) {
    if (key == Key::Other) return;
    for (const Command& command : commandTable()) {
        if (command.key != key) continue;
        const bool allowed =
            command.keyGate == KeyGate::Button
                ? platform().isControlEnabled(command.number)
                : platform().hasMenu() && platform().menuItemState(command.number) == ItemState::Plain;
        if (allowed) platform().sendCommand(command.number);
        return;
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

bool onHostTimer() {
    if (!isHosted()) return false;
    // A host that has read nothing of its answers for as long is gone as well.
    if (std::difftime(std::time(nullptr), editor.lastHeartbeat) > kHostTimeoutSeconds ||
        platform().hostOutputStalledSeconds() > kHostTimeoutSeconds) {
        endHostedEditor();
        return true;
    }
    return false;
}
