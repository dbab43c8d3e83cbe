// Reading a system file into the call tree, with its included convention files.
#pragma once

#include <string>

// Reads the file at `path` into the tree; `included` 0 for the file the user or the host
// asked for, 1 for an included file. Returns 1 on success, 0 on failure (a failed top-level
// load leaves an empty system).
int loadSystemFile(const std::string& path, int included);
// Loads every include-list entry as an included file; 1 when all loaded.
int loadIncludes();
// What every caller runs after a successful load, apart from the start-up load.
void showLoadedSystem();
