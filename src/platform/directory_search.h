// The directory search of the card chooser and the conventions manager: the files of one
// directory whose names end in a given extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names (not paths) of the regular files in `dir` whose names end in `extension` in any
// letter case (".bss" finds "Acol.BSS"), in byte order of their names so that every listing
// of the same directory comes out the same. An empty, missing or unreadable directory gives
// no names.
std::vector<std::string> findFilesWithExtension(const std::string& dir, std::string_view extension);
