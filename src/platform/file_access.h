// Opening files for reading that users and other files name: only regular files are read,
// and a name written on Windows finds its file in whatever letter case the disk has it.
#pragma once

#include <cstdint>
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

// What tells one state of a file's content from another: the file itself (device and inode),
// its size and its last modification time. A file that was replaced, written or truncated
// has another stamp.
struct FileStamp {
    bool known = false; // false: there was no file
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`, links followed; not `known` when there is none.
FileStamp fileStampAt(const std::string& path);
// The stamp of the open file `fd`.
FileStamp fileStampOf(int fd);

// Whether the entry at `path` may be read and written as one of the user's own files: it is
// missing (it may then be made), or it is a regular file or a symbolic link that the user
// owns. Another user's file or link, a directory, a FIFO or a device is not.
bool isUsersOwnEntry(const std::string& path);
