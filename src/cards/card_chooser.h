// The convention card chooser (cardScreen 1) and the conventions manager (cardScreen 2).
// Until the chooser is built these only close what is shown.
#pragma once

void openCardChooser();
void closeCardChooser();
// Closes the conventions manager; `save` 1 keeps its changes.
void closeConventionsManager(int save);
void freeCardLists();
