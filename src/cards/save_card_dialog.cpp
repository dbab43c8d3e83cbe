#include "cards/save_card_dialog.h"

// Not built yet: the command does nothing visible.
void showSaveCardDialog() {}
