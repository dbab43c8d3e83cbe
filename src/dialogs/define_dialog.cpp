#include "dialogs/define_dialog.h"

// Not built yet: the command does nothing visible.
void showDefineDialog() {}
