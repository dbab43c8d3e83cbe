// Opening files for reading that users and other files name: only regular files are read,
// and a name written on Windows finds its file in whatever letter case the disk has it.
#pragma once

#include <string>

// Why a file could not be opened for reading.
enum class OpenProblem { None, Missing, Directory, NotRegular, Unreadable };

// Opens `path` for reading when it is a regular file; -1 otherwise, with the problem and, for
// Unreadable, errno in `error`. A FIFO or a device is never waited on: opening one for reading
// could block for ever.
int openRegularFile(const std::string& path, OpenProblem& problem, int& error);

// The message for a file that could not be opened, naming it as `name`: "File not found: NAME",
// "NAME is a directory", "NAME is not a regular file" or "Cannot read NAME: reason".
std::string openProblemText(const std::string& name, OpenProblem problem, int error);

// `relative` (its parts separated by '/' or '\') as it lies under the directory `base` (the
// working directory when empty). A part that does not exist as spelled stands for the one entry
// of its folder whose name is the same without regard to letter case; when there is none, or
// more than one, `relative` comes back as given.
std::string findIgnoringCase(const std::string& base, const std::string& relative);
