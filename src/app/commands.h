// The command dispatcher of the main window, the four modes, the save question and the title.
#pragma once

// Carries out command `number` of the main window. `control` is the sending control's
// handle (0 for menus) and `notification` its notification code.
void onCommand(int number, long long control, int notification);
// -1 when there is nothing to save; otherwise the answer to the save question (6, 7, 2).
// A Yes whose save did not succeed (the save dialog cancelled, the file not written) answers
// Cancel, so that nothing unsaved is thrown away.
int askToSave();
// File > New: true when the system was replaced by an empty one, false when the user chose
// to keep it (Cancel in the save question). File > Open uses the result to stop as well.
bool newCommand();
