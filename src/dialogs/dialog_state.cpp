/*
 * Holds the dialogs' shared state; resetting assigns a default-constructed value.
 */
#include "dialogs/dialog_state.h"

DialogState dialogState;

void resetDialogState() {
    dialogState = DialogState{};
}
