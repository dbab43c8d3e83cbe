#include "app/user_data.h"

#include "app/ini_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFileName = "quorlin.ini";
// The example system a first start opens, and the auction it shows: 1NT and the opponent's
// Pass, where partner's responses are listed.
constexpr const char* kExampleSystem = "natural.bss";
constexpr const char* kExampleAuction = "001NP";

bool lexists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Copies the regular file `from` to `to`, which must not exist: never through a link that
// stands there, never over a file. False with errno kept.
bool copyNewFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        const int saved = errno;
        ::close(in);
        errno = saved;
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok) break;
    }
    const int saved = errno;
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(to.c_str()); // no half-copied example
    errno = saved;
    return ok;
}

// Copies what `dir` lacks of `examples`; the first failure is told in `warning`.
void copyExamples(const std::string& examples, const std::string& dir, std::string& warning) {
    std::error_code ec;
    fs::recursive_directory_iterator it(examples, fs::directory_options::none, ec);
    if (ec) {
        warning = "cannot read the example systems in " + examples + ": " + ec.message();
        return;
    }
    for (const fs::directory_entry& entry : it) {
        const std::string relative = fs::path(entry.path()).lexically_relative(examples).string();
        const std::string target = dir + "/" + relative;
        if (entry.is_directory(ec)) {
            if (::mkdir(target.c_str(), 0755) != 0 && errno != EEXIST && warning.empty())
                warning = "cannot make " + target + ": " + std::strerror(errno);
        } else if (entry.is_regular_file(ec) && !lexists(target)) {
            if (!copyNewFile(entry.path().string(), target) && warning.empty())
                warning = "cannot copy the example " + relative + " to " + dir + ": " + std::strerror(errno);
        }
    }
}

} // namespace

std::string userDataDirectory() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vantrel";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return {};
    return std::string(home) + "/.local/share/vantrel";
}

bool prepareUserDataDirectory(const std::string& dir, const std::string& examples, std::string& error,
                              std::string& warning) {
    error.clear();
    warning.clear();
    if (dir.empty()) {
        error = "no data directory for --user-data: neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    std::error_code ec;
    const fs::path parent = fs::path(dir).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // The directory itself is private, as the base-directory rules ask of a new one.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the data directory " + dir + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot use the data directory " + dir + ": it is not a directory";
        return false;
    }

    const std::string settings = dir + "/" + kSettingsFileName;
    if (lexists(settings)) return true; // not the first start
    if (!examples.empty()) copyExamples(examples, dir, warning);
    const std::string example = dir + "/" + kExampleSystem;
    if (lexists(example)) {
        IniFile file;
        file.set("BOOKMARK", "FILE_NAME", kExampleSystem);
        file.set("BOOKMARK", "FILE_PATH", example);
        file.set("BOOKMARK", "AUCTION", kExampleAuction);
        if (!file.save(settings) && warning.empty()) warning = "cannot write the settings file " + settings;
    }
    return true;
}
