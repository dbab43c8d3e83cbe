// The host's questions about the open card at the table: what a call means (command 6) and
// showing a call in the editor (command 7). Both carry an auction:
//
//   [*]HHDVcalls...
//
// "*" when the opponents opened; HH two characters of the host's own, returned at the start
// of the answer; D and V the dealer and vulnerability condition digits; then the calls in the
// notation of call paths ("1N2C", qualifiers in braces). A call the card defines only under
// wider conditions is still found: the lookup retries with wider dealer and vulnerability
// conditions, and at last tries the generic sequences on the auction's tail.
//
// The answer to command 6, for a defined call (the empty text otherwise):
//
//   HH V D P m M A OOOOOO description [0x01 qualifier | 0x01 included convention's name]
//
// one character each for the vulnerability and dealer conditions, the disposition, the
// minimum and maximum length and the artificial flag, written as '0' + value (so the
// dispositions 10..14 come out as ':' ';' '<' '=' '>'), and the six outcome letters Y or N.
#pragma once

#include <string>
#include <string_view>

struct CallNode;

// Looks the auction of `argument` up; `show` false describes the call, true moves the editor to
// the position before it. The host gets exactly one answer, through sendToHost.
void lookUpHostCall(std::string_view argument, bool show);

// The answer record for `node` after the two host characters; empty when the call has no
// definition (no agreement, lengths 0 to 8, not artificial, no description).
std::string hostCallAnswer(std::string_view hostChars, const CallNode* node);
