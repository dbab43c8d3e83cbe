// What the Define and Colours dialogs paint themselves, below their controls: the Define
// dialog's auction band and the Colours dialog's sample box. installDialogPainters gives them
// to the template dialogs; the main window calls it once.
#pragma once

class QPainter;
class TemplateDialog;

void installDialogPainters();

// The band above the Define dialog's controls: the auction down to the call being defined,
// or for the root a line asking for the system's name and summary.
void paintDefineBand(TemplateDialog& dialog, QPainter& painter);
// The Colours dialog's sample box below its list, in the selected entry's colours.
void paintColorSample(TemplateDialog& dialog, QPainter& painter);
