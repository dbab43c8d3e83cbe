// The two card directories the host names with its command 10 (editor.cardDirectories): the
// default convention cards (0) and the player's own cards (1). The card chooser lists both; the
// host's close command saves the temporary card beside the default cards.
#pragma once

#include <string>
#include <string_view>

// Each directory holds at most this many bytes; a longer one is cut.
constexpr std::size_t kCardDirectoryLimit = 499;

// "DEFAULT<TAB>OWN": the first field becomes directory 0, the second directory 1
// (empty without a TAB); further fields are ignored. While no file is open, the Open dialog is
// made to start in the player's own directory.
void setCardDirectories(std::string_view text);
