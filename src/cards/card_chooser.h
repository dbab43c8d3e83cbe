// The convention card chooser (kCardScreenChooser) and the conventions manager
// (kCardScreenConventions).
// Until the chooser is built these only close what is shown.
#pragma once

void openCardChooser();
void closeCardChooser();
// Closes the conventions manager; `discard` 0 saves its changes first, 1 drops them.
void closeConventionsManager(int discard);
// List box 1124 or 1125 of the chooser reports a changed selection.
void onCardListSelection(int listBox);
void freeCardLists();
// Lets the layers below close the conventions manager (Up and Top do).
void installCardScreenHooks();
