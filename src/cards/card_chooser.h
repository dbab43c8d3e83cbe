// The convention card chooser (cardScreen 1) and the conventions manager (cardScreen 2).
// Until the chooser is built these only close what is shown.
#pragma once

// 0 normally; -1 while File > Open runs for the chooser's "Look for Other Convention Cards",
// which makes Open show the file dialog even in the host's Work mode. Open then stores its
// result here (1 when a file was loaded, 0 when not).
extern int lookForOtherResult;

void openCardChooser();
void closeCardChooser();
// Closes the conventions manager; `discard` 0 saves its changes first, 1 drops them.
void closeConventionsManager(int discard);
// List box 1124 or 1125 of the chooser reports a changed selection.
void onCardListSelection(int listBox);
void freeCardLists();
// Lets the layers below close the conventions manager (Up and Top do).
void installCardScreenHooks();
