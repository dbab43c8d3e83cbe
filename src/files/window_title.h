// The main window's title: the host's title or the file's name, and the system's name.
#pragma once

// Sets the main window's title from hostTitle or fileName and the system's name.
void updateTitle();
