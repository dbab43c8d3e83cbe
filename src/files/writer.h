// Writing the open system as the bytes of its file.
#pragma once

#include <ostream>
#include <string>

// Builds the whole system as the file's bytes: call lines, the carding line, include lines.
// False, with the reason in `error` when given, when a line could not be read back as
// written (longer than a reader takes, or a qualifier holding '}'); `out` is then unusable.
bool writeSystemText(std::string& out, std::string* error = nullptr);
// Writes the whole system to `out`. Returns false when the stream reported an error or the
// system cannot be written (see writeSystemText); in the latter case nothing is written.
bool writeSystemFile(std::ostream& out, std::string* error = nullptr);
