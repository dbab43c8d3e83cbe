/*
 * Opens files for reading, explains failures, finds names whose letter case differs, and
 * identifies files by stamp. A failed openRegularFile leaves a problem and an error number that
 * openProblemText turns into a message. The stamps and the ownership test only look at the file
 * system and change nothing in it.
 */
#include "platform/file_access.h"

#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace {

// `known` marks a stamp that came from a successful query. Device and inode tell apart two files
// of equal size and time.
FileStamp stampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

// Follows links, so a dangling link counts as absent, as does a path that cannot be examined.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The one entry of `dir` named `name` without regard to letter case; empty when there is none
// or more than one.
std::string onlyEntryIgnoringCase(const std::string& dir, std::string_view name) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    int matches = 0;
    while (const dirent* e = ::readdir(d)) {
        if (equalsIgnoringCase(e->d_name, name)) {
            found = e->d_name;
            ++matches;
        }
    }
    ::closedir(d);
    // With both "Acol.bss" and "ACOL.BSS" present, "acol.bss" is ambiguous, and picking by
    // directory order would be arbitrary.
    return matches == 1 ? found : std::string();
}

} // namespace

// On success the caller owns the descriptor and must close it. On failure the result is -1 and
// nothing stays open; `error` remains 0 for a directory or special file found after opening, since
// no system call failed then.
int openRegularFile(const std::string& path, OpenProblem& problem, int& error) {
    problem = OpenProblem::None;
    error = 0;
    // Non-blocking, so that opening a FIFO returns at once; fstat then tells what it is.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        problem = error == ENOENT || error == ENOTDIR ? OpenProblem::Missing
                  : error == ENXIO                    ? OpenProblem::NotRegular // a socket
                                                      : OpenProblem::Unreadable;
        return -1;
    }
    struct stat st {};
    // Asking the descriptor and not the path describes the very file that was opened, even if the
    // path has been replaced meanwhile. Directories must be tested for because opening one
    // read-only succeeds.
    if (::fstat(fd, &st) != 0) {
        error = errno;
        problem = OpenProblem::Unreadable;
    } else if (S_ISDIR(st.st_mode)) {
        problem = OpenProblem::Directory;
    } else if (!S_ISREG(st.st_mode)) {
        problem = OpenProblem::NotRegular;
    } else {
        // A regular file reads the same either way; blocking reads are what readers expect.
        int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

// `error` is used for Unreadable only; None gives an empty text.
std::string openProblemText(const std::string& name, OpenProblem problem, int error) {
    switch (problem) {
    case OpenProblem::None:
        break;
    case OpenProblem::Missing:
        return "File not found: " + name;
    case OpenProblem::Directory:
        return name + " is a directory";
    case OpenProblem::NotRegular:
        return name + " is not a regular file";
    case OpenProblem::Unreadable:
        return "Cannot read " + name + ": " + std::strerror(error);
    }
    return {};
}

// Returns a path still relative to `base`, corrected part by part. If "Sys/acol.bss" is absent but
// "sys/Acol.bss" exists, the first round turns "Sys" into "sys" and the second looks for
// "acol.bss" inside it. An exact match wins at each step.
std::string findIgnoringCase(const std::string& base, const std::string& relative) {
    auto under = [&base](const std::string& rel) {
        // With both names empty the current directory is meant, which opendir needs spelled as
        // ".".
        if (base.empty()) return rel.empty() ? std::string(".") : rel;
        return base.back() == '/' ? base + rel : base + "/" + rel;
    };
    if (relative.empty() || exists(under(relative))) return relative;
    std::string found;
    std::size_t start = 0;
    while (start <= relative.size()) {
        // Both slashes separate parts, and the result is joined with "/" only.
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos) end = relative.size();
        std::string_view part(relative.data() + start, end - start);
        start = end + 1;
        // Doubled, leading and trailing separators give empty parts, which are dropped.
        if (part.empty()) continue;
        std::string candidate = found.empty() ? std::string(part) : found + "/" + std::string(part);
        if (!exists(under(candidate))) {
            std::string entry = onlyEntryIgnoringCase(under(found), part);
            // One part without a unique match gives back the original spelling, never a
            // half-corrected path.
            if (entry.empty()) return relative;
            candidate = found.empty() ? entry : found + "/" + entry;
        }
        found = std::move(candidate);
    }
    return found;
}

FileStamp fileStampAt(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? stampOf(st) : FileStamp{};
}

// Stays with the open file after a rename, while fileStampAt reports whatever the path names now;
// differing stamps can reveal a replaced file.
FileStamp fileStampOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? stampOf(st) : FileStamp{};
}

bool isUsersOwnEntry(const std::string& path) {
    struct stat st {};
    // lstat judges a link itself, not its target. A missing entry counts as the user's own; other
    // failures do not.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && st.st_uid == ::geteuid();
}
