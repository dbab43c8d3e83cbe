#include "files/file_commands.h"

#include "platform/command_ids.h"
#include "files/window_title.h"
#include "model/editor_state.h"
#include "files/call_path.h"
#include "model/include_list.h"
#include "files/loader.h"
#include "files/system_format.h"
#include "host/host_link.h"
#include "model/call_node.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Whether the writer gives the node a line of its own. Nodes of included files never get one;
// Pass, Double and Redouble only with a description; and only a node that carries a
// definition (the artificial mark, outcomes and qualifier alone are none).
bool isWritten(const CallNode* node) {
    if (node->origin == 1) return false;
    if (node->isRoot()) return true;
    if (!node->isBid() && node->description.empty()) return false;
    return node->disposition != 0 || node->minLength != 0 || node->maxLength != kNoUpperLength ||
           !node->description.empty();
}

// A call path as a message shows it: cut when long.
std::string shownPath(std::string_view path) {
    if (path.empty()) return "the root";
    if (path.size() <= 60) return std::string(path);
    return std::string(cutText(path, 60)) + "...";
}

// Appends the node's line and checks that a reader takes it back as one line.
bool appendCheckedLine(std::string& out, const CallNode* node, std::string_view path, bool braceOnPath,
                       std::string* error) {
    if (braceOnPath) {
        if (error)
            *error = "a qualifier on the way to " + shownPath(path) + " holds '}', which a file cannot hold";
        return false;
    }
    std::size_t start = out.size();
    appendCallLine(out, node, path);
    if (out.size() - start - 2 > static_cast<std::size_t>(kWrittenLineLimit)) {
        if (error)
            *error = "the line of " + shownPath(path) + " would be longer than " +
                     std::to_string(kWrittenLineLimit) + " characters";
        return false;
    }
    return true;
}

std::string systemReason(int err) {
    return std::strerror(err);
}

void showSaveError(const std::string& path, const std::string& reason) {
    platform().messageBox("Could not save " + path + ": " + reason + ".", kCaptionError, BoxIcon::Warning,
                          BoxButtons::Ok);
}

// A path the file dialogs returned is kept only when it fits the state's 255 characters; a cut
// path would name another file.
bool pathFits(const std::string& path) {
    return path.size() <= static_cast<std::size_t>(kPathLimit);
}

} // namespace

bool writeSystemText(std::string& out, std::string* error) {
    out.clear();
    const CallNode* root = editor.root;
    if (root) {
        if (!appendCheckedLine(out, root, {}, std::strchr(root->qualifier, '}') != nullptr, error))
            return false;
        if (editor.baseCardName.empty()) {
            // Depth first in the order of the child lists; `path` holds the calls down to the
            // node, `marks` its length (and the brace count) before each node on the way.
            std::string path;
            struct Mark {
                std::size_t length;
                int braces;
            };
            std::vector<Mark> marks;
            int braces = 0;
            const CallNode* node = root->firstChild;
            while (node) {
                marks.push_back({path.size(), braces});
                appendCall(path, node);
                if (std::strchr(node->qualifier, '}')) ++braces;
                if (isWritten(node) && !appendCheckedLine(out, node, path, braces > 0, error)) return false;
                if (node->firstChild) {
                    node = node->firstChild;
                    continue;
                }
                for (;;) {
                    path.resize(marks.back().length);
                    braces = marks.back().braces;
                    marks.pop_back();
                    if (node->nextSibling) {
                        node = node->nextSibling;
                        break;
                    }
                    node = node->parent;
                    if (node == root) {
                        node = nullptr;
                        break;
                    }
                }
            }
        }
    }
    if (editor.cardingPresent) appendCardingLine(out);
    for (const IncludeEntry* e = editor.includeList; e; e = e->next) {
        out += e->isBaseCard ? '$' : '+';
        out += e->name;
        out += "\r\n";
    }
    return true;
}

bool writeSystemFile(std::ostream& out, std::string* error) {
    std::string text;
    if (!writeSystemText(text, error)) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        if (error) *error = "write error";
        return false;
    }
    return true;
}

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    // Write through a symbolic link to the file it names, so that the link stays a link.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = systemReason(EISDIR);
        return false;
    }
    // A read-only file stays as it is, even for a user whom the system would let replace it.
    if (exists && (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) {
        error = systemReason(EACCES);
        return false;
    }

    // The temporary file lies in the target's directory, so that the rename stays on one file
    // system; its name is short, so that it fits wherever the target's name fits.
    std::size_t slash = target.rfind('/');
    std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = prefix + ".vantrel-save-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = systemReason(errno);
        return false;
    }
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        error = systemReason(err);
        return false;
    };
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : EIO);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    return true;
}

bool saveFile(bool quiet) {
    std::string text, reason;
    bool ok = writeSystemText(text, &reason) && writeFileSafely(editor.filePath, text, reason);
    if (!ok) {
        if (!quiet) showSaveError(editor.filePath, reason);
        return false;
    }
    editor.clean = 1;
    notifyOpenFile();
    return true;
}

bool saveFileAs() {
    ChosenFile chosen;
    if (!platform().chooseSaveFile(editor.fileDir, chosen)) return false;
    std::string path = chosen.path;
    std::string name = chosen.name;
    if (path.size() < 5 || !endsWithIgnoringCase(path, ".bss")) {
        path += ".bss";
        name += ".bss";
        // The dialog asked about the name without the extension; this file it never saw.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 &&
            platform().messageBox(path + " already exists.\nDo you want to replace it?", kCaptionMessage,
                                  BoxIcon::Question, BoxButtons::YesNo) != kAnswerYes)
            return false;
    }
    if (!pathFits(path)) {
        showSaveError(path, "the path is longer than " + std::to_string(kPathLimit) + " characters");
        return false;
    }
    setText(editor.fileDir, directoryOfPath(path), kPathLimit);
    editor.filePath = path;
    setText(editor.fileName, name, kPathLimit);
    bool ok = saveFile();
    updateTitle();
    return ok;
}

bool save(bool quiet) {
    return editor.filePath.empty() ? saveFileAs() : saveFile(quiet);
}

int openFile(int merge) {
    ChosenFile chosen;
    if (!platform().chooseOpenFile(editor.fileDir, chosen)) return 0;
    if (!pathFits(chosen.path)) {
        platform().messageBox("Cannot open " + chosen.path + ": the path is longer than " +
                                  std::to_string(kPathLimit) + " characters.",
                              kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
        return 0;
    }
    if (merge) {
        if (!mergeSystemFile(chosen.path)) return 0;
    } else {
        // New asks whether to save unsaved changes and, unless cancelled, leaves the system
        // clean; a system still modified afterwards means the user chose to keep it.
        platform().sendCommand(kCmdNew);
        if (!editor.clean) return 0;
        editor.filePath = chosen.path;
        setText(editor.fileName, chosen.name, kPathLimit);
        editor.fileDir = directoryOfPath(chosen.path);
        if (!loadSystemFile(chosen.path, 0)) return 0;
    }
    showLoadedSystem();
    return 1;
}

std::string directoryOfPath(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}
