// The file commands Open, Merge, Save and Save As.
#pragma once

#include "files/loader.h"

#include <functional>
#include <string>

// Writes to editor.filePath; true on success (clean becomes 1 and the host is told). A
// failure is shown in an "Error" box naming the file and the reason, unless `quiet` (the
// host's close command, which nothing may block); clean then stays as it was. Unless `quiet`,
// a file that changed on disk since it was read or last written (another size, time or file)
// is replaced only when the user answers Overwrite; Cancel saves nothing and returns false.
bool saveFile(bool quiet = false);
// Asks for a name and writes there; true when the system was written.
bool saveFileAs();
// saveFile() when there is a path, else saveFileAs().
bool save(bool quiet = false);
// Asked before a Merge of the file at `path` that would replace anything of the open system;
// false cancels the Merge.
using MergeQuestion = std::function<bool(const std::string& path, const MergeReplacements& replaced)>;

// Asks for a file and loads it (Open, or Merge when `merge`); true when a file was loaded.
// Open stops when the save question of File > New was cancelled, Merge when `ask` says no.
// A system opened starts a new history; a Merge is one step of it.
bool openFile(bool merge, const MergeQuestion& ask = {});
// Opens the system at `path` as File > Open does once a file is chosen: File > New first
// (with its save question), then the load; true when it was loaded.
bool openSystemFile(const std::string& path);

// The directory part of a path: up to, not including, its last '/'; the whole path without one.
std::string directoryOfPath(const std::string& path);
