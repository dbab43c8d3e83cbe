// Reading a system file into the call tree, with its included convention files.
#pragma once

#include <string>
#include <string_view>

// Reads the file at `path` into the tree; `included` 0 for the file the user or the host
// asked for, 1 for an included file. Returns 1 on success, 0 on failure (a failed top-level
// load leaves an empty system).
int loadSystemFile(const std::string& path, int included);
// Loads every include-list entry as an included file; 1 when all loaded.
int loadIncludes();
// What every caller runs after a successful load, apart from the start-up load.
void showLoadedSystem();

// File > Merge: a top-level load into the open system. When it fails, the system is put back
// exactly as it was before (tree, names, include list, carding, clean) instead of being
// emptied, and "Error opening file." is shown by the usual rules. Returns 1 on success.
int mergeSystemFile(const std::string& path);

// Reads the lines of one file held in memory into the tree: what loadSystemFile does between
// opening the file and loading the includes. `name` names the file in a failure report.
// Returns 1 when every line was accepted.
int readSystemText(std::string_view text, int included, const std::string& name);

// Told of every call line a load accepts, after the line was applied: the node the line
// names, whether the line's definition was stored in it, the parsed line, the file's name as
// the loader names it (an include by its relative path) and the 1-based line number. The
// system check uses it to say which line defines a call. nullptr (the default) tells nobody.
struct CallLine;
struct CallNode;
using CallLineObserver = void (*)(CallNode* node, bool applied, const CallLine& line, const std::string& file,
                                  int lineNumber);
void setCallLineObserver(CallLineObserver observer);

// The directory that the include paths "conventions/%s" and "convcards/default convcards/%s"
// rest on; empty (the default) means the working directory.
void setDataDirectory(std::string dir);
const std::string& dataDirectory();
// The relative path of an include entry's file, and where it lies under the data directory.
std::string includePath(const char* name, int isBaseCard);
std::string underDataDirectory(const std::string& relative);

// Why the last failed load failed: the file (as named to the loader; empty when `reason`
// names it itself), the 1-based line of the rejected line (0 when no line was at fault),
// and the reason in plain words. Cleared at the start of every top-level load.
struct LoadFailure {
    std::string file;
    int line = 0;
    std::string reason;
};
const LoadFailure& lastLoadFailure();
