// Writing the open system as the bytes of its file.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What a write had to change so that every line reads back as one line. The calls are named
// by their paths as a message shows them.
struct WriteReport {
    std::vector<std::string> shortened; // calls whose description was cut so that their line fits
    std::vector<std::string> refused;   // calls whose path alone is longer than a line holds
    std::vector<std::string> braces;    // calls below a qualifier holding '}', which a file cannot hold
    bool allWritten() const { return refused.empty() && braces.empty(); }
    bool empty() const { return shortened.empty() && allWritten(); }
};

// How many calls of the open system get a line of their own in the file (the system's own
// line not counted): what a save writes when nothing is refused.
int countCallLines();

// Builds the whole system as the file's bytes: call lines, the carding line, include lines.
// No line is longer than a reader takes: a description that would make its line too long is
// cut to what fits, and a call that cannot fit even without its description gets no line;
// every other call is written all the same. The report says which calls were touched.
WriteReport writeSystemText(std::string& out);
// The same bytes handed to `write` a piece at a time, each piece whole lines of about 1 MB, so
// that a save never holds the whole text. False as soon as `write` answers false for a piece
// (nothing more is made then); `report` receives what the overload above reports.
using TextWriter = std::function<bool(std::string_view)>;
bool writeSystemText(const TextWriter& write, WriteReport& report);
// Writes the whole system to `out`; false, with the reason in `error` when given, when the
// stream reported an error. `report` (when given) receives what writeSystemText reports.
bool writeSystemFile(std::ostream& out, std::string* error = nullptr, WriteReport* report = nullptr);

// The report as a message for the user, one paragraph per kind; empty when there is nothing
// to say. At most a few calls are named, then "...".
std::string describeWriteReport(const WriteReport& report);
