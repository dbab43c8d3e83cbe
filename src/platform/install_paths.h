// Where the program's files are, found from the running binary: installed, `vantrel` lies in
// bin/, the editor in libexec/vantrel/ and the shared data (the example systems, the user
// guide) in share/vantrel/, each found relative to the others whatever the prefix; in a build
// tree the two programs lie side by side with the generated guide in share/vantrel/ beside them.
#pragma once

#include <string>

// The directory of the running program, without a trailing '/'; empty when it cannot be told.
std::string programDirectory();
// Replaces programDirectory() for tests; an empty `dir` goes back to the running program's.
void setProgramDirectory(std::string dir);

// The editor binary that `vantrel` in `programDir` hands windows to: beside it (a build tree)
// or where the install puts it; the path beside it when neither exists, empty without a
// `programDir`.
std::string editorBinaryPath(const std::string& programDir);

// The shared data directory of the editor in programDirectory(): the installed one, or the
// build tree's; empty when neither exists.
std::string sharedDataDirectory();
// The user guide's page; empty when it is not there.
std::string userGuidePath();
// Where the install puts the user guide for the editor in programDirectory(), found or not.
std::string expectedUserGuidePath();
