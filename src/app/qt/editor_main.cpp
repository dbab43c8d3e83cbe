#include "app/qt/editor_main.h"

#include "app/command_line.h"
#include "app/qt/main_window_qt.h"
#include "app/qt/user_script.h"
#include "app/startup.h"
#include "app/user_data.h"
#include "files/call_path.h"
#include "host/card_directories.h"
#include "host/transport.h"
#include "model/editor_state.h"
#include "platform/install_paths.h"
#include "platform/qt/dialog_script.h"
#include "platform/qt/resources_qt.h"
#include "platform/text.h"
#include "view/qt/drawing.h"

#include <QApplication>
#include <QPixmap>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

// The file the command line named could not be loaded: a screenshot run then ends with status 1.
bool gStartupFileFailed = false;

int fail(const std::string& message) {
    std::fprintf(stderr, "vantrel: %s\n", message.c_str());
    return 2;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "vantrel: %s\n%.*s", message.c_str(), static_cast<int>(kUsage.size()),
                 kUsage.data());
    return kUsageStatus;
}

// Whether the state file can be written at all, tried before the editor starts: a script that
// asked for it learns at once, before any window or settings file is touched.
bool stateFileWritable(const std::string& path, std::string& reason) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

// A text on one line of the state file: line breaks written as \n, backslashes doubled.
std::string oneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool writeStateFile(const std::string& path, MainWindow& window) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const Rect client = window.clientRect();
    out << "title=" << window.plainTitle().toStdString() << "\n"
        << "fileName=" << editor.fileName << "\n"
        << "filePath=" << editor.filePath << "\n"
        << "fileDir=" << editor.fileDir << "\n"
        << "dataDir=" << editor.dataDir << "\n"
        << "hosted=" << (isHosted() ? 1 : 0) << "\n"
        << "hostMode=" << editor.hostMode << "\n"
        << "editorMode=" << editor.editorMode << "\n"
        << "weOpen=" << editor.weOpen << "\n"
        << "constructive=" << editor.constructive << "\n"
        << "rootPage=" << static_cast<int>(editor.rootPage) << "\n"
        << "clean=" << editor.clean << "\n"
        << "systemName=" << (editor.root ? editor.root->qualifier : "") << "\n"
        << "current=" << (editor.current ? callPath(editor.current) : std::string()) << "\n"
        << "visible=" << (window.isVisible() ? 1 : 0) << "\n"
        << "client=" << client.width() << "x" << client.height() << "\n"
        << "aboutBoxes=" << dialogScript().aboutBoxesShown << "\n"
        << "hostTitle=" << editor.hostTitle << "\n"
        << "defaultCardDirectory=" << editor.cardDirectories[0] << "\n"
        << "ownCardDirectory=" << editor.cardDirectories[1] << "\n"
        << "userGuide=" << userGuidePath() << "\n";
    for (const ShownBoxRecord& box : dialogScript().shownBoxes)
        out << "box=" << box.caption << ": " << oneLine(box.text) << "\n";
    out.flush();
    return static_cast<bool>(out);
}

} // namespace

bool startEditor(MainWindow& window, const std::string& commandLine, std::string* error) {
    initialise(commandLine);
    // The fonts and brushes, once the settings have given the colours.
    createFonts();
    deleteBrushes();
    createBrushes();
    if (isHosted()) {
        std::signal(SIGPIPE, SIG_IGN); // a host that went away is noticed by the time-out
        // Without its port the host could never reach the editor: end before any window.
        std::string reason;
        if (!window.openHostPort(reason)) {
            if (error) *error = "no message port for the host: " + reason;
            return false;
        }
    }

    if (!isHosted()) runAboutBox(nullptr);

    setText(editor.windowName, loadResourceString(103).toStdString(), kWindowNameLimit);
    setText(editor.className, loadResourceString(109).toStdString(), kWindowNameLimit);

    window.create();
    if (!window.isDestroyed()) window.show();
    if (!window.isDestroyed()) handleTemporaryCard();
    if (!window.isDestroyed() && reportStartupFileProblem()) gStartupFileFailed = true;
    return true;
}

int runEditor(int argc, char** argv) {
    QApplication app(argc, argv); // takes Qt's own options out of argv
    app.setQuitOnLastWindowClosed(false);
    // The desktop ties the window to its entry (the icon, the name in the task bar).
    QGuiApplication::setDesktopFileName("vantrel");

    CommandLine options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) return usageError(error);
    if (options.mode != RunMode::Editor) return usageError("the editor runs no command-line mode");
    const std::string commandLine = options.legacyCommandLine();
    if (!checkCommandLine(commandLine, error)) return fail(error);
    if (!options.stateFile.empty() && !stateFileWritable(options.stateFile, error)) {
        std::fprintf(stderr, "vantrel: cannot write the state file %s: %s\n", options.stateFile.c_str(),
                     error.c_str());
        return 1;
    }
    if (options.userData) {
        // The data directory of a start from the desktop's menu; its first start is seeded
        // from the installed examples.
        options.dataDir = userDataDirectory();
        std::string warning;
        const std::string share = sharedDataDirectory();
        if (!prepareUserDataDirectory(options.dataDir, share.empty() ? share : share + "/examples", error,
                                      warning))
            return fail(error);
        if (!warning.empty()) std::fprintf(stderr, "vantrel: %s\n", warning.c_str());
    }
    if (!options.dataDir.empty() && !useDataDirectory(options.dataDir, error)) return fail(error);

    const bool screenshot = !options.screenshot.empty();
    if (screenshot || options.unattended) dialogScript().mode = DialogScript::Mode::Unattended;

    std::vector<std::string> userSteps;
    if (!options.userScript.empty() && !readUserScript(options.userScript, userSteps, error))
        return fail(error);

    MainWindow window; // the platform from here on; the window itself comes later
    if (!options.userScript.empty()) {
        // From the first turn of the event loop on: a box at start-up is the script's to answer.
        auto* script = new UserScript(window, std::move(userSteps));
        window.hostMessageArrived = [script] { script->hostMessageArrived(); };
        script->start();
    }
    bool stateFileFailed = false;
    auto stateFile = [&window, &stateFileFailed, path = options.stateFile] {
        if (stateFileFailed || writeStateFile(path, window)) return;
        std::fprintf(stderr, "vantrel: cannot write the state file %s\n", path.c_str());
        stateFileFailed = true;
    };
    if (!options.stateFile.empty()) window.beforeShutdown = stateFile;
    if (!startEditor(window, commandLine, &error)) return fail(error);

    if (!options.stateFile.empty() || screenshot) app.processEvents();
    // A host may have closed the editor already; its final state is written then.
    if (!options.stateFile.empty() && !window.isDestroyed()) {
        stateFile();
        // What the script asked for cannot be had: the editor ends as it would on Exit.
        if (stateFileFailed) window.destroyMainWindow();
    }

    if (screenshot) {
        int status = 0;
        if (!window.isDestroyed()) {
            if (!window.grab().save(QString::fromLocal8Bit(options.screenshot.c_str()), "PNG")) {
                std::fprintf(stderr, "vantrel: cannot write the screenshot %s\n", options.screenshot.c_str());
                status = 1;
            }
            window.destroyMainWindow();
        }
        window.flushHostMessages(kHostFlushMilliseconds);
        return stateFileFailed || gStartupFileFailed ? 1 : status;
    }
    // The host may have ended the editor before the main loop runs: its close or the time-out
    // came while a start-up message box ran its own loop, which took the quit along with it.
    const int status = window.isDestroyed() ? 0 : app.exec();
    // What the host's full queue held back still reaches it before the program ends.
    window.flushHostMessages(kHostFlushMilliseconds);
    return stateFileFailed ? 1 : status;
}
