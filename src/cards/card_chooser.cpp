#include "cards/card_chooser.h"

#include "model/editor_state.h"
#include "model/upper_hooks.h"

// The chooser and the manager are not built yet: nothing opens, and closing only leaves
// the card screen.
void openCardChooser() {}

void closeCardChooser() {
    if (editor.cardScreen == kCardScreenChooser) editor.cardScreen = kCardScreenNone;
}

void closeConventionsManager(int) {
    if (editor.cardScreen == kCardScreenConventions) editor.cardScreen = kCardScreenNone;
}

// The chooser's list boxes do not exist yet.
void onCardListSelection(int) {}

void freeCardLists() {}

void installCardScreenHooks() {
    cardScreenHooks.closeConventionsManager = [](bool discard) { closeConventionsManager(discard ? 1 : 0); };
    cardScreenHooks.freeCardLists = freeCardLists;
}
