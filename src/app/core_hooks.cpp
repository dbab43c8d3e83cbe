/*
 * Wires the core's functions into the shared upperHooks table, so that code in lower layers can
 * call upwards through its entries. installCoreHooks assigns plain functions where the signatures
 * fit and small lambdas where a call must be adapted; removeViewHooks later nulls entries that
 * concern the view.
 */
#include "app/core_hooks.h"

#include "app/keyboard_entry.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "cards/card_chooser.h"
#include "cards/card_lists.h"
#include "cards/card_panel.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "view/layout.h"
#include "view/pointer.h"
#include "view/view_state.h"

void installCoreHooks() {
    upperHooks.refreshView = refreshView;
    upperHooks.resetScroll = resetScroll;
    upperHooks.invalidateView = invalidateView;
    upperHooks.refreshHover = refreshHover;
    upperHooks.keyboardRingPlace = ringPlaceShown;
    upperHooks.forgetNodes = forgetViewNodes;

    // The lambdas capture nothing and call platform() only when the hook runs, not at
    // installation.
    upperHooks.newSystem = [] { platform().sendCommand(kCmdNew); };
    upperHooks.openSystem = [] { platform().sendCommand(kCmdOpen); };
    upperHooks.goUp = [] { platform().sendCommand(kCmdUp); };
    upperHooks.defineCall = [] { platform().sendCommand(kCmdDefine); };
    upperHooks.toggleWeOpen = [] { platform().sendCommand(kCmdWeOpen); };
    upperHooks.toggleEditorMode = [] { platform().sendCommand(kCmdEditor); };

    // The hook passes a bool, the function takes an int: true becomes 1, false 0.
    upperHooks.closeConventionsManager = [](bool discard) { closeConventionsManager(discard ? 1 : 0); };
    upperHooks.freeCardLists = freeCardLists;
    upperHooks.cardPanelButtonReleased = cardPanelButtonReleased;

    upperHooks.writeSetting = writeSetting;
    upperHooks.systemFileUsed = listUsedSystemFile;
}

void removeViewHooks() {
    upperHooks.refreshView = nullptr;
    upperHooks.resetScroll = nullptr;
    upperHooks.invalidateView = nullptr;
    upperHooks.refreshHover = nullptr;
    // Cleared here although installCoreHooks does not set it.
    upperHooks.discardBackBuffer = nullptr;
}
