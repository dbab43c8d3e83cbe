// Start-up and shutdown: the data directory, the command line, settings, an empty system,
// the carding record; after the main window exists, the start-up file and the bookmark.
#pragma once

#include <string>

// The temporary card that the host link saves on close in mode 2, picked up at the next start.
constexpr const char* kTemporaryCardName = "KVZQZTEMPFILE.bss";

// Whether the command line can be taken: -B needs a mode digit and a positive port number,
// and a path must fit the 255 bytes of a path. False with a reason otherwise.
bool checkCommandLine(const std::string& commandLine, std::string& error);
// Makes `dir` the data directory (the working directory) in place of the installation
// location that initialise would otherwise look up. False with a reason when it is unusable.
bool useDataDirectory(const std::string& dir, std::string& error);

// Steps up to the window: data directory, command line, colours, settings, new system,
// carding record.
void initialise(const std::string& commandLine);
// The main window's creation handler: announce to the host, load the start-up file and
// follow the bookmark, or set the title.
void completeStartup();
// After the window is shown: pick up the temporary card in host mode 2.
void handleTemporaryCard();
// After the window is shown: when the file the command line named could not be loaded, say
// why in an "Error" box. True when it was said.
bool reportStartupFileProblem();
// From the main window's destruction: write the settings where due, free everything.
void shutdown();
