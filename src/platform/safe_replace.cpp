#include "platform/safe_replace.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kTemporaryPrefix = ".vantrel-save-";
constexpr int kLinkHopLimit = 40; // as the system's own limit on links in one path

// The folder that holds `path`: "." for a bare name.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The process id in a temporary file's name ".vantrel-save-PID-N"; 0 when the name is not one.
long temporaryFileProcess(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == name.size()) return 0;
    long pid = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i == dash) continue;
        if (c < '0' || c > '9') return 0;
        if (i < dash) pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Removes from `folder` the temporary files of earlier saves that were killed before they could
// clean up: the user's own regular files whose process no longer exists. A process that
// exists, even another user's, may still be writing its file.
void removeLeftoverTemporaryFiles(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    while (const dirent* e = ::readdir(d)) {
        const long pid = temporaryFileProcess(e->d_name);
        if (pid <= 0 || pid == self) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != user) continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

} // namespace

bool resolveSaveTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == kLinkHopLimit) {
            error = std::strerror(ELOOP);
            return false;
        }
        // In a sticky folder that everyone may write to, anybody can plant a link under a name
        // the user is about to save: such a link is followed only when the user or the
        // folder's owner made it.
        const std::string folder = folderOf(target);
        struct stat fs {};
        if (::stat(folder.c_str(), &fs) != 0) {
            error = std::strerror(errno);
            return false;
        }
        const bool shared = (fs.st_mode & S_ISVTX) && (fs.st_mode & S_IWOTH);
        if (shared && st.st_uid != ::geteuid() && st.st_uid != fs.st_uid) {
            error = target + " is another user's symbolic link in a folder that everyone may write to";
            return false;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            error = std::strerror(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        if (link.empty()) {
            error = std::strerror(ENOENT);
            return false;
        }
        if (link[0] == '/' || target.find('/') == std::string::npos)
            target = link;
        else
            target = target.substr(0, target.rfind('/') + 1) + link;
    }
}

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error,
                     FileStamp* written) {
    return writeFileSafely(
        path, [bytes](const ByteWriter& write) { return write(bytes); }, error, written);
}

bool writeFileSafely(const std::string& path, const std::function<bool(const ByteWriter&)>& produce,
                     std::string& error, FileStamp* written) {
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    // Write through a symbolic link to the file it names, so that the link stays a link.
    std::string target;
    if (!resolveSaveTarget(path, target, error)) return false;
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // A FIFO or a device would be replaced by a regular file; it is never the user's system.
    if (exists && !S_ISREG(st.st_mode)) {
        error = openProblemText(target, OpenProblem::NotRegular, 0);
        return false;
    }
    // A read-only file stays as it is, even for a user whom the system would let replace it.
    if (exists && (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) {
        error = std::strerror(EACCES);
        return false;
    }
    removeLeftoverTemporaryFiles(folderOf(target));

    // The temporary file lies in the target's directory, so that the rename stays on one file
    // system; its name is short, so that it fits wherever the target's name fits.
    std::size_t slash = target.rfind('/');
    std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        error = std::strerror(err);
        return false;
    };
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    int writeError = 0;
    auto write = [&](std::string_view bytes) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0 && writeError == 0) {
            ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                writeError = n < 0 ? errno : EIO;
                break;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        return writeError == 0;
    };
    if (!produce(write)) return fail(writeError ? writeError : ENOMEM);
    if (::fsync(fd) != 0) return fail(errno);
    // The rename keeps the file: its stamp now is the stamp of the target afterwards.
    const FileStamp stamp = fileStampOf(fd);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    if (written) *written = stamp;
    return true;
}
