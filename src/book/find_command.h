// Find as the editor lists it and as the command line prints it:
//   vantrel --find [--data-dir DIR] TEXT FILE...
// prints, like grep, one line per call whose qualifier or description holds TEXT (ignoring case
// and accents):  FILE:LINE: AUCTION: TEXT
// where FILE:LINE is the line that defines the call (a call of an included convention names
// that convention's file), AUCTION is in players' notation ("1NT – (P) – 2♣") and TEXT is the
// matching line of the description, or the qualifier that matched. The exit status is 0 when
// something matched, 1 when nothing did, 2 when a FILE could not be loaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SearchMatch;

// The matching text of a match, UTF-8 with the suit markers ("!c") as symbols: the
// description's line that holds the text, or the qualifier in braces.
std::string matchText(const SearchMatch& match);

int runFindCommand(std::string_view text, const std::vector<std::string>& systems);
