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

// Told of every call line a load accepts, after the line was applied: the node the line
// names, whether the line's definition was stored in it, the parsed line, the file's name as
// the loader names it (an include by its relative path) and the 1-based line number. The
// system check uses it to say which line defines a call. nullptr (the default) tells nobody.
struct CallLine;
struct CallNode;
using CallLineObserver = void (*)(CallNode* node, bool applied, const CallLine& line, const std::string& file,
                                  int lineNumber);
void setCallLineObserver(CallLineObserver observer);

// The relative path of an include entry's file, and where it lies under the data directory
// (editor.dataDir; the working directory while that is empty).
std::string includePath(const char* name, int isBaseCard);
std::string underDataDirectory(const std::string& relative);

// Why the last failed load failed (see LoadFailure).
const LoadFailure& lastLoadFailure();
