// Texts of the system as HTML: shown by the display rule (UTF-8 as it is, anything else as
// Windows-1252), escaped, with "!c", "!d", "!h", "!s" turned into suit symbols and line ends
// into line breaks. The output is well-formed XHTML as well as HTML.
#pragma once

#include <string>
#include <string_view>

// Appends UTF-8 text escaped for HTML; control characters other than tab become blanks.
void appendEscaped(std::string& out, std::string_view utf8);
// Appends a stored text (file bytes) escaped, without markers or line breaks.
void appendStoredText(std::string& out, std::string_view stored);
// Appends a stored text with suit markers as symbols and each line end as <br/>.
void appendMarkedText(std::string& out, std::string_view stored);
// Appends the symbol of suit 0..3; diamonds and hearts in a span of the class "red", or with
// four-colour suits (viewOptions) clubs in green and diamonds in orange.
void appendSuit(std::string& out, int strain);
// Appends a call: "1" and a club symbol, "3NT", "P", "X", "XX".
void appendCall(std::string& out, int level, int strain);
