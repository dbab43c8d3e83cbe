#include "app/recent_files.h"

#include "app/ini_file.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "files/file_commands.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

bool gListInUse = false; // loaded, and not in a hosted run

std::vector<std::string>& list() {
    static std::vector<std::string> files;
    return files;
}

std::string key(int index) {
    return "FILE" + std::to_string(index + 1);
}

// Writes every key, the unused ones empty, so that no entry of an older list stays behind.
void writeList() {
    for (int i = 0; i < kRecentFileCount; ++i)
        writeSetting(kRecentFilesSection, key(i).c_str(),
                     i < static_cast<int>(list().size()) ? list()[i].c_str() : "", 0);
    requestListRecentFiles();
}

bool isGone(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

const std::vector<std::string>& recentFiles() {
    return list();
}

void loadRecentFiles() {
    list().clear();
    gListInUse = false;
    if (isHosted()) return;
    gListInUse = true;
    for (int i = 0; i < kRecentFileCount; ++i) {
        std::string path;
        if (!readSetting(kRecentFilesSection, key(i).c_str(), &path)) continue;
        if (std::find(list().begin(), list().end(), path) == list().end()) list().push_back(path);
    }
    requestListRecentFiles();
}

void noteRecentFile(const std::string& path) {
    if (isHosted() || path.empty() || !isIniValueWritable(path)) return;
    std::vector<std::string>& files = list();
    if (!files.empty() && files.front() == path) return; // already first: nothing to write
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > static_cast<std::size_t>(kRecentFileCount)) files.resize(kRecentFileCount);
    writeList();
}

void listUsedSystemFile(const std::string& path) {
    if (gListInUse) noteRecentFile(path);
}

void openRecentFile(int index) {
    std::vector<std::string>& files = list();
    if (isHosted() || index < 0 || index >= static_cast<int>(files.size())) return;
    const std::string path = files[index];
    if (isGone(path)) {
        // Asked for before any save question: there is nothing to open.
        files.erase(files.begin() + index);
        writeList();
        platform().messageBox("File not found: " + path +
                                  "\n\nIt has been taken off the list of recent files.",
                              kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    if (editor.cardScreen == CardScreen::Conventions) requestCloseConventionsManager(true);
    openSystemFile(path); // the file commands report the opened file, which moves it up
}
