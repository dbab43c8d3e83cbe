#include "app/startup.h"

#include "app/commands.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "cards/card_chooser.h"
#include "files/loader.h"
#include "files/window_title.h"
#include "host/host_link.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "model/navigation.h"
#include "model/upper_hooks.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string workingDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

bool isHostSwitch(const std::string& commandLine) {
    return commandLine.rfind("-B", 0) == 0;
}

// The path a command line names: a trailing double quote removed, a leading one skipped.
std::string commandLinePath(const std::string& commandLine) {
    std::string path = commandLine;
    if (!path.empty() && path.back() == '"') path.pop_back();
    if (!path.empty() && path.front() == '"') path.erase(0, 1);
    return path;
}

// The directory we were started in, before any change to the data directory.
std::string startingDirectory() {
    return editor.dataDirectoryChosen ? editor.startDirectory : workingDirectory();
}

// The path the command line opens: a relative path, a bare file name too, is taken from the
// directory we were started in, as the shell would have given it.
std::string openedPath(const std::string& commandLine, const std::string& startDirectory) {
    std::string path = commandLinePath(commandLine);
    if (!path.empty() && path[0] != '/') path = startDirectory + "/" + path;
    return path;
}

// The file the command line named, when it is the start-up file, and why it could not be
// loaded: told once the window stands.
bool gStartupFileNamed = false;
std::string gStartupFileProblem;

// Why the load of `path` failed, as one message: the reason with the file and line it was
// found in ("File not found: NAME" and its kin name their file themselves), after the file
// asked for when the failure lies in another one (an included file).
std::string loadProblemText(const std::string& path) {
    const LoadFailure& f = lastLoadFailure();
    std::string text = f.reason.empty() ? std::string("Error opening file.") : f.reason;
    if (!f.file.empty())
        text = f.file + (f.line > 0 ? ", line " + std::to_string(f.line) : std::string()) + ": " + text;
    if (text.find(path) == std::string::npos) text = "Could not open " + path + ":\n" + text;
    return text;
}

constexpr const char* kTemporaryCardMessage =
    "The temporary convention card that was saved when you logged off KVZ has been loaded.\n\n You "
    "must Save your convention card (via the Save command on the File menu before you can use it.";

} // namespace

bool checkCommandLine(const std::string& commandLine, std::string& error) {
    if (isHostSwitch(commandLine)) {
        bool digit = commandLine.size() > 2 && std::isdigit(static_cast<unsigned char>(commandLine[2]));
        if (!digit || std::atoll(commandLine.c_str() + 3) <= 0) {
            error = "-B needs the host mode digit and the host's port number, as in -B2 4711";
            return false;
        }
        return true;
    }
    // The limit holds for the path as it is kept: a relative one is longer once it is absolute.
    const std::string path = openedPath(commandLine, startingDirectory());
    if (path.size() > static_cast<std::size_t>(kPathLimit)) {
        error = "the path is longer than " + std::to_string(kPathLimit) + " bytes: " + path;
        return false;
    }
    return true;
}

bool useDataDirectory(const std::string& dir, std::string& error) {
    const std::string before = workingDirectory();
    if (chdir(dir.c_str()) != 0) {
        error = "cannot use the data directory " + dir;
        return false;
    }
    if (!editor.dataDirectoryChosen) editor.startDirectory = before;
    editor.dataDirectoryChosen = true;
    return true;
}

void initialise(const std::string& commandLine) {
    // The directory we were started in: a relative path on the command line is taken from
    // there even when the data directory lies elsewhere.
    const std::string startDirectory = startingDirectory();

    // The host client's installation directory, when it is set and usable; else stay.
    if (!editor.dataDirectoryChosen) {
        std::string location = readInstallationLocation();
        if (!location.empty() && chdir(location.c_str()) != 0) {
            // Unusable: the working directory stays as it was.
        }
    }
    editor.dataDirectoryChosen = false;

    const bool hostSwitch = isHostSwitch(commandLine);
    if (hostSwitch) {
        editor.hostMode = commandLine.size() > 2 ? commandLine[2] - '0' : 0;
        editor.hostWindow = std::atoll(commandLine.c_str() + 3);
        editor.editorMode = 0;
        editor.fileName.clear();
        editor.filePath.clear();
    }

    // The data directory is the working directory from here on. It is kept whole: a cut
    // path would name another directory.
    editor.dataDir = workingDirectory();

    buildColorTable();
    loadSettings();
    loadRecentFiles();
    newSystem();
    resetCardingAgreements();

    gStartupFileNamed = false;
    gStartupFileProblem.clear();
    if (!commandLine.empty() && !hostSwitch) {
        const std::string path = openedPath(commandLine, startDirectory);
        editor.weOpen = 1;
        editor.constructive = 1;
        editor.editorMode = 0;
        editor.rootPage = RootPage::CardSummary;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            setText(editor.fileName, std::string_view(path).substr(slash + 1), kPathLimit);
            editor.filePath = path;
            editor.fileDir = path.substr(0, slash);
            gStartupFileNamed = true;
        }
        editor.bookmarkAuction.clear();
    }

    if (editor.fileName.empty()) editor.fileDir = workingDirectory();
}

void completeStartup() {
    if (isHosted()) {
        platform().postToHost(hostWindowMessage(editor.hostMode), platform().windowHandle());
        editor.rootPage = RootPage::CardSummary;
        platform().setWindowTimer(1, 5000);
    }
    editor.mainWindow = platform().windowHandle();

    if (!editor.filePath.empty()) {
        editor.quietLoad = 1;
        const std::string path = editor.filePath;
        if (!loadSystemFile(path, false) && gStartupFileNamed) gStartupFileProblem = loadProblemText(path);
        editor.quietLoad = 0;
        if (!editor.bookmarkAuction.empty() && !isHosted()) {
            if (CallNode* node = followAuction(editor.bookmarkAuction, true, false)) editor.current = node;
        }
        if (!editor.filePath.empty() && isHosted()) notifyOpenFile();
        noteRecentFile(editor.filePath); // when the load succeeded; hosted runs keep no list
    } else {
        updateTitle();
    }
}

void handleTemporaryCard() {
    if (editor.hostMode != 2 || !equalsIgnoringCase(editor.fileName, kTemporaryCardName)) return;
    // Only the temporary card itself is picked up and deleted: a bookmark whose name is the
    // card's but whose path names another file opened that file, which stays as it is.
    const std::size_t slash = editor.filePath.rfind('/');
    const std::string onDisk = editor.filePath.substr(slash == std::string::npos ? 0 : slash + 1);
    if (!equalsIgnoringCase(onDisk, kTemporaryCardName)) {
        setText(editor.fileName, onDisk, kPathLimit);
        updateTitle();
        return;
    }
    // Its content is in memory now; the card counts as unsaved until the user saves it.
    std::remove(editor.filePath.c_str());
    editor.fileName.clear();
    editor.filePath.clear();
    editor.clean = 0;
    requestRefreshView();
    // The title still named the deleted file: show the card as untitled.
    updateTitle();
    platform().messageBox(kTemporaryCardMessage, kCaptionMessage, BoxIcon::Warning, BoxButtons::Ok);
}

bool reportStartupFileProblem() {
    if (gStartupFileProblem.empty()) return false;
    platform().messageBox(gStartupFileProblem, kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
    gStartupFileProblem.clear();
    return true;
}

void shutdown() {
    if (isBookmarkSetting()) saveSettings();
    freeTree();
    editor.current = nullptr;
    editor.copySource = nullptr;
    freeCardingAgreements();
    freeColorTable();
}
