// The main window's behaviour that is not drawing: its two layouts, its keys, closing it,
// and the host time-out. The Qt window forwards its events here.
#pragma once

// Keys that onKeyDown handles.
enum class Key { Up, Down, Enter, Home, End, Delete, Other };

// Shows or hides the controls and sizes the window for editor.editorMode.
void applyModeLayout();
void onKeyDown(Key key);
// The close box or Alt+F4: returns true when the window may close (stand-alone, not
// cancelled); hosted, the window is hidden and false is returned.
bool onCloseRequest();
// Timer 1 while hosted: when the heartbeat is more than 60 s old, or the host has read nothing
// of the editor's standard output for as long, the host is gone, and the editor ends as on the host's close
// (unsaved work in the Work mode kept as the temporary card). Returns whether the host is gone.
bool onHostTimer();
