// Writing the open system and the file commands Open, Merge, Save and Save As.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Builds the whole system as the file's bytes: call lines, the carding line, include lines.
// False, with the reason in `error` when given, when a line could not be read back as
// written (longer than a reader takes, or a qualifier holding '}'); `out` is then unusable.
bool writeSystemText(std::string& out, std::string* error = nullptr);
// Writes the whole system to `out`. Returns false when the stream reported an error or the
// system cannot be written (see writeSystemText); in the latter case nothing is written.
bool writeSystemFile(std::ostream& out, std::string* error = nullptr);

// Replaces the file at `path` by `bytes` without ever damaging it: the bytes go to a new file
// beside it, which is renamed over it only once everything was written and flushed. False,
// with the system's reason in `error`, when that failed; the old file is then untouched.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error);

// Writes to editor.filePath; true on success (clean becomes 1 and the host is told). A
// failure is shown in an "Error" box naming the file and the reason, unless `quiet` (the
// host's close command, which nothing may block); clean then stays as it was.
bool saveFile(bool quiet = false);
// Asks for a name and writes there; true when the system was written.
bool saveFileAs();
// saveFile() when there is a path, else saveFileAs().
bool save(bool quiet = false);
// Asks for a file and loads it (merge 0: Open, 1: Merge); 1 when a file was loaded. Open
// stops when the save question of File > New was cancelled.
int openFile(int merge);

// The directory part of a path: up to, not including, its last '/'; the whole path without one.
std::string directoryOfPath(const std::string& path);
