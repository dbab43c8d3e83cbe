#include "dialogs/colors_dialog.h"

// Not built yet: the command does nothing visible.
void showColorsDialog() {}
