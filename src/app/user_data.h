// The user's own data directory, which the desktop's menu starts the editor in (--user-data):
// $XDG_DATA_HOME/vantrel, or ~/.local/share/vantrel. Its first start copies the installed
// example systems into it and opens the example.
#pragma once

#include <string>

// The directory; empty when neither an absolute XDG_DATA_HOME nor HOME is set.
std::string userDataDirectory();

// Makes `dir` (and the folders above it). When it holds no settings file yet (a first start),
// the files of `examples` that it lacks are copied into it, and the settings file gets the
// bookmark that opens the example system after 1NT and the opponent's Pass. A file already
// there is never replaced. False with a reason when `dir` cannot be made; a copy that fails
// is told in `warning`, and the start goes on.
bool prepareUserDataDirectory(const std::string& dir, const std::string& examples, std::string& error,
                              std::string& warning);
