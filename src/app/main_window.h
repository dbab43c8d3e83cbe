// The main window's behaviour that is not drawing: its two layouts, its keys, closing it,
// and the host time-out. The Qt window forwards its events here.
#pragma once

// Keys that onKeyDown handles.
enum class Key { Up, Down, Enter, Home, End, Delete, Other };

// Drops the view's cached off-screen image so that the next paint makes it at the window's new
// size. The painter that owns the image installs it; nullptr while there is none.
extern void (*discardBackBuffer)();

// Shows or hides the controls and sizes the window for editor.editorMode.
void applyModeLayout();
void onKeyDown(Key key);
// The close box or Alt+F4: returns true when the window may close (stand-alone, not
// cancelled); hosted, the window is hidden and false is returned.
bool onCloseRequest();
// Timer 1 while hosted: ends the program when the heartbeat is more than 60 s old.
void onHostTimer();
