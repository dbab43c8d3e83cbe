// Reading a system file into the call tree, with its included convention files.
#pragma once

#include "model/editor_state.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CallNode;

// Reads the file at `path` into the tree; `included` for an included file, not for the file
// the user or the host asked for. True on success; a failed top-level load leaves an empty
// system.
bool loadSystemFile(const std::string& path, bool included);
// Loads every include-list entry as an included file; true when all loaded.
bool loadIncludes();
// What every caller runs after a successful load, apart from the start-up load.
void showLoadedSystem();

// What a Merge would replace of the open system: its own calls whose definition the merged
// file changes (nodes of the system as it is before the Merge, in tree order), its name, its
// summary, and its carding (when it has one).
struct MergeReplacements {
    std::vector<const CallNode*> calls;
    bool name = false;
    bool summary = false;
    bool carding = false;
    bool empty() const { return calls.empty() && !name && !summary && !carding; }
};
// Asked, while the open system is still as it was, when a Merge would replace anything of it;
// false keeps the system unchanged.
using MergeConfirm = std::function<bool(const MergeReplacements&)>;

// File > Merge: a top-level load into the open system, made on a copy of it. When it fails,
// the system is left exactly as it was before (tree, names, include list, carding, clean)
// instead of being emptied, and "Error opening file." is shown by the usual rules. When the
// merge would replace anything and `confirm` says no, the system stays as it was too. A Merge
// made is one step of the history ("Merge partner.bss"). True when the Merge was made.
bool mergeSystemFile(const std::string& path, const MergeConfirm& confirm = {});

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
