// Start-up and shutdown: the data directory, the command line, settings, an empty system,
// the carding record; after the main window exists, the start-up file and the bookmark.
#pragma once

#include <string>

// Steps up to the window: data directory, command line, colours, settings, new system,
// carding record.
void initialise(const std::string& commandLine);
// The main window's creation handler: announce to the host, load the start-up file and
// follow the bookmark, or set the title.
void completeStartup();
// After the window is shown: pick up the temporary card in host mode 2.
void handleTemporaryCard();
// From the main window's destruction: write the settings where due, free everything.
void shutdown();
