#include "app/host_commands.h"

#include "app/commands.h"
#include "app/startup.h"
#include "cards/card_chooser.h"
#include "cards/card_lists.h"
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/window_title.h"
#include "host/call_lookup.h"
#include "host/card_directories.h"
#include "host/host_link.h"
#include "host/transport.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/text.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <string>

namespace {

constexpr char kRecordSeparator = 0x01;

enum HostCommand {
    kHostClose = 1,
    kHostShow = 2,
    kHostOpen = 3,
    kHostNew = 4,
    kHostEditorMode = 5,
    kHostDescribeCall = 6,
    kHostShowCall = 7,
    kHostTitle = 8,
    kHostCardChooser = 9,
    kHostCardDirectories = 10,
    kHostHeartbeat = 11,
};

// Records that came while a modal box or dialog was open, in the order they came.
std::deque<std::string> waitingRecords;
// The time-out came while a box was open: the editor ends once the boxes have closed.
bool endWhenBoxesClose = false;

// Whether a record may run while a box or dialog is open: the look-up only reads the system,
// and the heartbeat keeps the editor alive.
bool runsUnderABox(std::string_view record) {
    const int command = record.empty() ? 0 : static_cast<unsigned char>(record[0]);
    return command == kHostDescribeCall || command == kHostHeartbeat;
}

// The host closes the editor in its Work mode with unsaved changes: the card goes to
// "KVZQZTEMPFILE.bss" beside the default cards' directory (in its parent), where the next
// start in the Work mode picks it up. Nothing is saved without a '/' after the directory's
// first character. A failed write is not reported: nothing may hold up the close.
void saveTemporaryCard() {
    const std::string& directory = editor.cardDirectories[0];
    const std::size_t slash = directory.rfind('/');
    if (slash == std::string::npos || slash == 0) return;
    const std::string path = directory.substr(0, slash + 1) + kTemporaryCardName;
    if (path.size() > static_cast<std::size_t>(kPathLimit)) return;
    editor.fileName = kTemporaryCardName;
    editor.filePath = path;
    save(true);
}

// Command 3: the file at `path` replaces the open system.
void openForHost(std::string_view argument) {
    const std::string path(argument);
    closeCardChooser();
    closeConventionsManager(1);
    platform().sendCommand(kCmdNew);
    // New leaves the system clean unless the player cancelled its save question to keep his
    // changes: the file is then not read into them, where it would take the file's name.
    if (!editor.clean) {
        updateTitle();
        return;
    }
    editor.cardOrigin = CardOrigin::None;
    if (loadSystemFile(path, 0)) {
        const std::size_t slash = path.rfind('/');
        editor.filePath = path;
        if (slash == std::string::npos) {
            editor.fileDir = path;
        } else {
            editor.fileName = path.substr(slash + 1);
            editor.fileDir = path.substr(0, slash);
        }
        resetHistory();
        showLoadedSystem();
    }
    updateTitle();
}

} // namespace

void endHostedEditor() {
    if (platform().isModalOpen()) {
        // What opened the boxes goes on, as after Cancel, before the system is saved and freed.
        endWhenBoxesClose = true;
        platform().dismissModals();
        return;
    }
    endWhenBoxesClose = false;
    waitingRecords.clear(); // nobody will answer them
    if (editor.hostMode == 2 && !editor.clean) saveTemporaryCard();
    closeHostLink();
    platform().destroyMainWindow();
}

bool pickHostRecord(std::string_view text, long long number, std::string_view& record) {
    if (number < 1) return false;
    std::size_t start = 0;
    for (long long index = 1;; ++index) {
        // The search for the separator starts after the record's command byte.
        std::size_t separator =
            text.size() > start + 1 ? text.find(kRecordSeparator, start + 1) : std::string_view::npos;
        std::size_t end = separator == std::string_view::npos ? text.size() : separator;
        if (index == number) {
            record = text.substr(start < text.size() ? start : text.size(), end > start ? end - start : 0);
            return true;
        }
        if (separator == std::string_view::npos) return false;
        start = separator + 1;
    }
}

void runHostRecord(long long number) {
    if (!editor.hostBlockOpen) openHostLink();
    if (!editor.hostBlock.view) {
        closeHostLink();
        platform().destroyMainWindow();
        return;
    }
    const std::string text = sharedBlockText(editor.hostBlock);
    std::string_view record;
    if (!pickHostRecord(text, number, record)) return;
    // Taken now: the host may put other records into the block while this one waits.
    if (!runsUnderABox(record) && (platform().isModalOpen() || !waitingRecords.empty())) {
        waitingRecords.emplace_back(record);
        return;
    }
    runHostCommand(record);
}

bool runWaitingHostCommands() {
    bool ran = false;
    while (!platform().isModalOpen()) {
        if (endWhenBoxesClose) {
            endHostedEditor();
            return true;
        }
        if (waitingRecords.empty()) return ran;
        ran = true;
        const std::string record = std::move(waitingRecords.front());
        waitingRecords.pop_front();
        runHostCommand(record);
        if (!record.empty() && record[0] == kHostClose) {
            waitingRecords.clear(); // the editor is gone
            return true;
        }
    }
    return ran;
}

void clearWaitingHostCommands() {
    waitingRecords.clear();
    endWhenBoxesClose = false;
}

void runHostCommand(std::string_view record) {
    const int command = record.empty() ? 0 : static_cast<unsigned char>(record[0]);
    const std::string_view argument = record.empty() ? record : record.substr(1);
    switch (command) {
    case kHostClose:
        endHostedEditor();
        break;
    case kHostShow:
        if (!argument.empty() && argument[0] == 'Y') {
            platform().showMainWindow(true);
            requestRefreshView();
        } else {
            platform().showMainWindow(false);
        }
        break;
    case kHostOpen:
        openForHost(argument);
        break;
    case kHostNew:
        platform().postCommand(kCmdNew);
        break;
    case kHostEditorMode:
        if (editor.editorMode != (!argument.empty() && argument[0] == 'Y' ? 1 : 0))
            platform().postCommand(kCmdEditor);
        break;
    case kHostDescribeCall:
        lookUpHostCall(argument, false);
        return; // answered by the lookup
    case kHostShowCall:
        closeCardChooser();
        // Up, which moves the editor before the shown call, would only leave the manager.
        if (editor.cardScreen == CardScreen::Conventions) closeConventionsManager(0);
        lookUpHostCall(argument, true);
        return;
    case kHostTitle:
        if (editor.hostMode == 2) {
            setText(editor.hostTitle, argument, kHostTitleLimit);
            updateTitle();
        } else {
            platform().setWindowTitle(argument);
        }
        break;
    case kHostCardChooser:
        openCardChooser();
        break;
    case kHostCardDirectories:
        setCardDirectories(argument);
        break;
    case kHostHeartbeat:
        editor.lastHeartbeat = std::time(nullptr);
        break;
    default:
        break; // an unknown command is answered and does nothing
    }
    sendToHost("", 0);
}
