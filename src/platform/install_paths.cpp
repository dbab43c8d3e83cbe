#include "platform/install_paths.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The relative paths of the install; the build sets them from its install directories.
#ifndef VANTREL_EDITOR_FROM_PROGRAM
#define VANTREL_EDITOR_FROM_PROGRAM "../libexec/vantrel"
#endif
#ifndef VANTREL_SHARE_FROM_EDITOR
#define VANTREL_SHARE_FROM_EDITOR "../../share/vantrel"
#endif

namespace {

constexpr const char* kEditorName = "vantrel-editor";

std::string& overriddenDirectory() {
    static std::string dir;
    return dir;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "a/b/../c" as "a/c", so that the paths the program shows and opens read plainly. The parts
// before a ".." are real directories of the install (the running binary's path has no links).
std::string normalised(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t end = path.find('/', i);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(i, end - i);
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        i = end + 1;
    }
    std::string out = !path.empty() && path[0] == '/' ? "/" : "";
    for (std::size_t p = 0; p < parts.size(); ++p)
        out += (p ? "/" : "") + parts[p];
    return out.empty() ? "." : out;
}

} // namespace

std::string programDirectory() {
    if (!overriddenDirectory().empty()) return overriddenDirectory();
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof self)) return {};
    std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void setProgramDirectory(std::string dir) {
    overriddenDirectory() = std::move(dir);
}

std::string editorBinaryPath(const std::string& programDir) {
    if (programDir.empty()) return {};
    const std::string beside = programDir + "/" + kEditorName;
    if (::access(beside.c_str(), X_OK) == 0) return beside;
    const std::string installed = normalised(programDir + "/" VANTREL_EDITOR_FROM_PROGRAM "/" + kEditorName);
    if (::access(installed.c_str(), X_OK) == 0) return installed;
    return beside; // what is missing, for the message that starting it failed
}

std::string sharedDataDirectory() {
    const std::string dir = programDirectory();
    if (dir.empty()) return {};
    // The build tree's first: its editor's installed relative path would lead out of the tree.
    const std::string buildTree = dir + "/share/vantrel";
    if (isDirectory(buildTree)) return buildTree;
    const std::string installed = normalised(dir + "/" VANTREL_SHARE_FROM_EDITOR);
    if (isDirectory(installed)) return installed;
    return {};
}

std::string userGuidePath() {
    const std::string share = sharedDataDirectory();
    if (share.empty()) return {};
    const std::string guide = share + "/guide/index.html";
    return isRegularFile(guide) ? guide : std::string();
}

std::string expectedUserGuidePath() {
    return normalised(programDirectory() + "/" VANTREL_SHARE_FROM_EDITOR "/guide/index.html");
}
