// Reading a system file into the call tree, with its included convention files.
#pragma once

#include "model/editor_state.h"

#include <string>
#include <string_view>

// Reads the file at `path` into the tree; `included` for an included file, not for the file
// the user or the host asked for. True on success; a failed top-level load leaves an empty
// system.
bool loadSystemFile(const std::string& path, bool included);
// Loads every include-list entry as an included file; true when all loaded.
bool loadIncludes();
// What every caller runs after a successful load, apart from the start-up load.
void showLoadedSystem();

// File > Merge: a top-level load into the open system. When it fails, the system is put back
// exactly as it was before (tree, names, include list, carding, clean) instead of being
// emptied, and "Error opening file." is shown by the usual rules. True on success.
bool mergeSystemFile(const std::string& path);

// Reads the lines of one file held in memory into the tree: what loadSystemFile does between
// opening the file and loading the includes. `name` names the file in a failure report.
// True when every line was accepted.
bool readSystemText(std::string_view text, bool included, const std::string& name);

// Whether an include line's name stays inside its folder: a relative name (it may name a
// sub-folder) without a ".." part. Parts are separated by '/' or '\'.
bool isIncludeNameInsideFolder(std::string_view name);

// The relative path of an include entry's file, and where it lies under the data directory
// (editor.dataDir; the working directory while that is empty).
std::string includePath(const char* name, int isBaseCard);
std::string underDataDirectory(const std::string& relative);

// Why the last failed load failed (see LoadFailure).
const LoadFailure& lastLoadFailure();
