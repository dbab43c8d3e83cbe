// Fills the hook table (model/upper_hooks.h) with what the core holds: the view's refresh,
// scroll, repaint and hover steps, the menu commands the lower layers ask for (each sent to the
// main window, which runs it at once), the card screens, the card panel's buttons, the settings
// file, the recent files list and the keyboard's ring. The main window calls it through
// installUpperHooks and adds its own parts; core tests that run those steps call it directly.
#pragma once

void installCoreHooks();
// Empties the view's part of the table: a destroyed window has nothing left to refresh or
// repaint.
void removeViewHooks();
