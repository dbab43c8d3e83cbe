// The command dispatcher of the main window, the four modes, the save question and the title.
#pragma once

// Sets the main window's title from hostTitle or fileName and the system's name.
void updateTitle();
