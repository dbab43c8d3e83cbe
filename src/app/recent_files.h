// The recent files: the last eight systems opened or saved, the latest first, listed in the
// File menu (Ctrl+1 to Ctrl+8). The list lives in the settings file in a section of its own,
// RECENT_FILES with the keys FILE1 to FILE8, beside the other settings and apart from them.
// A hosted editor keeps none.
#pragma once

#include <string>
#include <vector>

constexpr const char* kRecentFilesSection = "RECENT_FILES";

// The list, the latest first.
const std::vector<std::string>& recentFiles();
// Reads the list from the settings file and has the file commands report to it; start-up,
// once the data directory is known.
void loadRecentFiles();
// Puts `path` first (moved up when it is listed already; the ninth drops off) and writes the
// list. A path the settings file cannot hold (a line break in it) is not listed.
void noteRecentFile(const std::string& path);
// A system that Open loaded or a save wrote: noted as noteRecentFile does while the list is
// in use (loaded, and not in a hosted run); nothing before loadRecentFiles.
void listUsedSystemFile(const std::string& path);
// File > recent file `index`: opens it as File > Open does. A file that is no longer there
// is taken off the list, and an "Error" box says so.
void openRecentFile(int index);
