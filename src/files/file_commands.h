// Writing the open system and the file commands Open, Merge, Save and Save As.
#pragma once

#include <ostream>

// Writes the whole system: call lines, the carding line, include lines. Returns false when
// the stream reported an error.
bool writeSystemFile(std::ostream& out);
// Writes to editor.filePath; true on success (clean becomes 1 and the host is told).
bool saveFile();
// Asks for a name and writes there; true when the system was written.
bool saveFileAs();
// saveFile() when there is a path, else saveFileAs().
bool save();
// Asks for a file and loads it (merge 0: Open, 1: Merge); 1 when a file was loaded.
int openFile(int merge);
