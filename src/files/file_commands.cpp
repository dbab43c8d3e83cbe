#include "files/file_commands.h"

#include "files/loader.h"
#include "files/window_title.h"
#include "files/writer.h"
#include "host/host_link.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/file_access.h"
#include "platform/platform.h"
#include "platform/safe_replace.h"
#include "platform/text.h"

#include <sys/stat.h>

namespace {

void showSaveError(const std::string& path, const std::string& reason) {
    platform().messageBox("Could not save " + path + ": " + reason + ".", kCaptionError, BoxIcon::Warning,
                          BoxButtons::Ok);
}

// A path the file dialogs returned is kept only when it fits the state's 255 characters; a cut
// path would name another file.
bool pathFits(const std::string& path) {
    return path.size() <= static_cast<std::size_t>(kPathLimit);
}

std::string callCount(int calls) {
    return std::to_string(calls) + (calls == 1 ? " call" : " calls");
}

// The file name Save As proposes: the system's name, else the open file's name; a name that
// holds a folder separator proposes nothing.
std::string proposedFileName() {
    std::string name = editor.root ? std::string(editor.root->qualifier) : std::string();
    if (name.empty()) return editor.fileName;
    if (name.find('/') != std::string::npos || name == "." || name == "..") return editor.fileName;
    return name + ".bss";
}

// Whether the open file still is on disk what it was when it was read or last written. A file
// that is gone is not asked about: the save only makes it again.
bool changedOnDisk(const std::string& path) {
    if (!editor.diskStamp.known || editor.diskStampPath != path) return false;
    const FileStamp now = fileStampAt(path);
    return now.known && now != editor.diskStamp;
}

// Writes to editor.filePath. `askIfChanged`: a file that changed on disk since it was read or
// last written is replaced only when the user says so.
bool writeOpenFile(bool quiet, bool askIfChanged) {
    if (askIfChanged && changedOnDisk(editor.filePath)) {
        const std::string& name = editor.fileName.empty() ? editor.filePath : editor.fileName;
        if (platform().messageBox(name + " has changed on disk since you opened it.", kCaptionMessage,
                                  BoxIcon::Warning, BoxButtons::OverwriteCancel) != kAnswerOk)
            return false;
    }
    std::string reason;
    WriteReport report;
    FileStamp written;
    // The text goes to the file as it is made, a piece at a time; the file is put in place
    // only once all of it was written.
    const auto produce = [&report](const ByteWriter& write) { return writeSystemText(write, report); };
    if (!writeFileSafely(editor.filePath, produce, reason, &written)) {
        if (!quiet) showSaveError(editor.filePath, reason);
        return false;
    }
    editor.diskStamp = written;
    editor.diskStampPath = editor.filePath;
    // A call that no line can hold is not on disk: the system still differs from the file.
    editor.clean = report.allWritten() ? 1 : 0;
    if (editor.clean) markSaved();
    notifyOpenFile();
    if (!quiet) {
        const int calls = countCallLines() - static_cast<int>(report.refused.size() + report.braces.size());
        platform().showStatusMessage("Saved " +
                                     (editor.fileName.empty() ? editor.filePath : editor.fileName) + ": " +
                                     callCount(calls));
    }
    noteSystemFileUsed(editor.filePath);
    if (!quiet && !report.empty())
        platform().messageBox(describeWriteReport(report), kCaptionMessage,
                              report.allWritten() ? BoxIcon::Information : BoxIcon::Warning, BoxButtons::Ok);
    return true;
}

} // namespace

// The host's close command (quiet) is never held up by a question: it writes the temporary
// card, a file of its own.
bool saveFile(bool quiet) {
    return writeOpenFile(quiet, !quiet);
}

bool saveFileAs() {
    ChosenFile chosen;
    if (!platform().chooseSaveFileNamed(editor.fileDir, proposedFileName(), chosen)) return false;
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
    // The file dialog (or the question above) already asked about replacing the file there.
    bool ok = writeOpenFile(false, false);
    updateTitle();
    return ok;
}

bool save(bool quiet) {
    return editor.filePath.empty() ? saveFileAs() : saveFile(quiet);
}

bool openFile(bool merge, const MergeQuestion& ask) {
    ChosenFile chosen;
    if (!(merge ? platform().chooseMergeFile(editor.fileDir, chosen)
                : platform().chooseOpenFile(editor.fileDir, chosen)))
        return false;
    if (!pathFits(chosen.path)) {
        platform().messageBox("Cannot open " + chosen.path + ": the path is longer than " +
                                  std::to_string(kPathLimit) + " characters.",
                              kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
        return false;
    }
    if (!merge) return openSystemFile(chosen.path);
    MergeConfirm confirm;
    if (ask) confirm = [&](const MergeReplacements& replaced) { return ask(chosen.path, replaced); };
    if (!mergeSystemFile(chosen.path, confirm)) return false;
    platform().showStatusMessage("Merged " + chosen.name + ": the system has " + callCount(countCallLines()));
    showLoadedSystem();
    return true;
}

bool openSystemFile(const std::string& path) {
    // New asks whether to save unsaved changes and, unless cancelled, leaves the system
    // clean; a system still modified afterwards means the user chose to keep it.
    requestNew();
    if (!editor.clean) return false;
    editor.filePath = path;
    const std::size_t slash = path.rfind('/');
    setText(editor.fileName, slash == std::string::npos ? path : path.substr(slash + 1), kPathLimit);
    editor.fileDir = directoryOfPath(path);
    if (!loadSystemFile(path, false)) return false;
    resetHistory();
    showLoadedSystem();
    noteSystemFileUsed(path);
    return true;
}

std::string directoryOfPath(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}
