#include "app/settings.h"

#include "app/ini_file.h"
#include "dialogs/dialog_state.h"
#include "files/call_path.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/file_access.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "view/view_options.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char* kSettings = "SETTINGS";
constexpr const char* kBookmark = "BOOKMARK";
constexpr const char* kBackground = "BACKGROUND_COLORS";
constexpr const char* kForeground = "FOREGROUND_COLORS";

// The longest installation directory the start-up reads; a longer one is not used at all.
constexpr std::size_t kLocationLimit = 499;

// Like atoi: leading white space, an optional sign, then digits; anything else ends the
// number, and a text without digits reads 0. Out-of-range values saturate.
int toNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

bool isYes(const std::string& text) {
    return !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == 'Y';
}

const char* yesNo(int flag) {
    return flag ? "Y" : "N";
}

// The suffix of the window keys while hosted.
std::string hostSuffix() {
    if (editor.hostMode == 0) return "NS";
    if (editor.hostMode == 1) return "EW";
    return "Work";
}

std::string windowKey(const char* stem) {
    return isHosted() ? std::string(stem) + "_" + hostSuffix() : std::string(stem);
}

// readSetting over a file already loaded.
bool readFrom(const IniFile& file, const char* section, const std::string& key, std::string* out) {
    std::string value = file.get(section, key);
    const bool found = !value.empty();
    if (out) *out = std::move(value);
    return found;
}

void readNumber(const IniFile& file, const char* section, const std::string& key, int& target) {
    std::string value;
    if (readFrom(file, section, key, &value)) target = toNumber(value);
}

// Positions below 0 or beyond the display less 50 pixels would put a window out of reach.
void clampPosition(int& left, int& top, const Size& display) {
    if (left < 0 || left > display.width - 50) left = 0;
    if (top < 0 || top > display.height - 50) top = 0;
}

void readColor(const IniFile& file, const char* section, const std::string& name, ColorRef* color) {
    static const char* const kComponents[3] = {"_RED", "_GREEN", "_BLUE"};
    int parts[3] = {};
    int present = 0;
    for (int c = 0; c < 3; ++c) {
        std::string value;
        if (!readFrom(file, section, name + kComponents[c], &value)) continue;
        int v = toNumber(value);
        parts[c] = v < 0 ? 0 : v > 255 ? 255 : v;
        ++present;
    }
    if (present == 3 && color) *color = rgb(parts[0], parts[1], parts[2]);
}

void writeColor(IniFile& file, const char* section, const std::string& name, ColorRef color) {
    file.set(section, name + "_RED", std::to_string(redOf(color)));
    file.set(section, name + "_GREEN", std::to_string(greenOf(color)));
    file.set(section, name + "_BLUE", std::to_string(blueOf(color)));
}

// The bookmark: the open file and the auction shown. A name or path holding a line break
// cannot be stored without changing other keys of the file, so the bookmark is then emptied
// rather than written in part.
void writeBookmark(IniFile& file) {
    if (editor.fileName.empty()) {
        file.set(kBookmark, "FILE_NAME", "");
        file.set(kBookmark, "FILE_PATH", "");
        file.set(kBookmark, "AUCTION", "");
        return;
    }
    std::string auction =
        std::to_string(editor.dealerFilter) + std::to_string(editor.vulFilter) + callPath(editor.current);
    setText(editor.bookmarkAuction, auction, kSettingValueLimit);
    bool storable = isIniValueWritable(editor.fileName) && isIniValueWritable(editor.filePath) &&
                    isIniValueWritable(editor.bookmarkAuction);
    file.set(kBookmark, "FILE_NAME", storable ? editor.fileName : "");
    file.set(kBookmark, "FILE_PATH", storable ? editor.filePath : "");
    file.set(kBookmark, "AUCTION", storable ? editor.bookmarkAuction : "");
}

// The view's own options, beyond the keys above: the client area's size in each layout beside
// the window position, and [VIEW] ZOOM and FOUR_COLOR_SUITS. Each is written only once it
// differs from its default or is already in the file, so that a run that never changes them
// leaves the file as it was.
constexpr const char* kView = "VIEW";

void readViewOptions(const IniFile& file) {
    readNumber(file, kSettings, windowKey("WINDOW_WIDTH"), viewOptions.editorWidth);
    readNumber(file, kSettings, windowKey("WINDOW_HEIGHT"), viewOptions.editorHeight);
    readNumber(file, kSettings, windowKey("VIEWER_WIDTH"), viewOptions.viewerWidth);
    readNumber(file, kSettings, windowKey("VIEWER_HEIGHT"), viewOptions.viewerHeight);
    // The window is kept within the display it opens on (the layout's least size still holds).
    const Size display = platform().primaryDisplaySize();
    for (int* side : {&viewOptions.editorWidth, &viewOptions.viewerWidth})
        *side = std::clamp(*side, 0, display.width);
    for (int* side : {&viewOptions.editorHeight, &viewOptions.viewerHeight})
        *side = std::clamp(*side, 0, display.height);
    std::string value;
    if (readFrom(file, kView, "ZOOM", &value)) viewOptions.zoom = clampZoom(toNumber(value));
    if (readFrom(file, kView, "FOUR_COLOR_SUITS", &value)) viewOptions.fourColorSuits = isYes(value);
}

void writeIfChosen(IniFile& file, const char* section, const std::string& key, const std::string& value,
                   bool isDefault) {
    if (!isDefault || !file.get(section, key).empty()) file.set(section, key, value);
}

void writeViewOptions(IniFile& file) {
    const struct {
        const char* stem;
        int value;
    } sizes[] = {{"WINDOW_WIDTH", viewOptions.editorWidth},
                 {"WINDOW_HEIGHT", viewOptions.editorHeight},
                 {"VIEWER_WIDTH", viewOptions.viewerWidth},
                 {"VIEWER_HEIGHT", viewOptions.viewerHeight}};
    for (const auto& size : sizes)
        writeIfChosen(file, kSettings, windowKey(size.stem), std::to_string(size.value), size.value == 0);
    writeIfChosen(file, kView, "ZOOM", std::to_string(viewOptions.zoom), viewOptions.zoom == kZoomDefault);
    writeIfChosen(file, kView, "FOUR_COLOR_SUITS", yesNo(viewOptions.fourColorSuits),
                  !viewOptions.fourColorSuits);
}

// Whether the settings file may be read and written: missing, or a regular file or symbolic
// link of the user. In a folder others may write to, someone else's quorlin.ini (or a link
// of theirs to a file of the user's) would feed the program their settings and take its
// writes.
bool settingsFileUsable(const std::string& path) {
    return isUsersOwnEntry(path);
}

} // namespace

std::string settingsPath() {
    if (editor.dataDir.empty()) return "quorlin.ini";
    return editor.dataDir + "/quorlin.ini";
}

void writeSetting(const char* section, const char* key, const char* text, int number) {
    std::string value = text ? std::string(text) : std::to_string(number);
    const std::string path = settingsPath();
    if (settingsFileUsable(path)) writeIniValue(path, section, key, value);
}

bool readSetting(const char* section, const char* key, std::string* out) {
    const std::string path = settingsPath();
    std::string value = settingsFileUsable(path) ? readIniValue(path, section, key, "") : std::string();
    const bool found = !value.empty();
    if (out) *out = std::move(value);
    return found;
}

void loadSettings() {
    // One read of the file for all keys; a missing or unreadable file leaves every value as is.
    IniFile file;
    const std::string path = settingsPath();
    if (settingsFileUsable(path)) file.load(path);
    std::string value;

    if (readFrom(file, kSettings, "TOOLTIPS", &value)) editor.tooltips = isYes(value) ? 1 : 0;

    readNumber(file, kSettings, windowKey("WINDOW_LEFT"), editor.windowLeft);
    readNumber(file, kSettings, windowKey("WINDOW_TOP"), editor.windowTop);
    readNumber(file, kSettings, "DEFINE_DIALOG_LEFT", dialogState.defineDialogLeft);
    readNumber(file, kSettings, "DEFINE_DIALOG_TOP", dialogState.defineDialogTop);

    Size display = platform().primaryDisplaySize();
    clampPosition(editor.windowLeft, editor.windowTop, display);
    clampPosition(dialogState.defineDialogLeft, dialogState.defineDialogTop, display);
    readViewOptions(file);

    // A file named on the command line, or a hosted run that edits another card, keeps its own
    // modes and opens no bookmark.
    if (editor.fileName.empty() && isBookmarkSetting()) {
        readFrom(file, kBookmark, "FILE_NAME", &value);
        setText(editor.fileName, value, kPathLimit);
        readFrom(file, kBookmark, "FILE_PATH", &value);
        setText(editor.filePath, value, kPathLimit);
        readFrom(file, kBookmark, "AUCTION", &value);
        setText(editor.bookmarkAuction, value, kSettingValueLimit);
        if (readFrom(file, kSettings, "CONSTRUCTIVE", &value) && !isYes(value)) editor.constructive = 0;
        if (readFrom(file, kSettings, "WE_OPEN", &value) && !isYes(value)) {
            editor.weOpen = 0;
            editor.constructive = 0;
        }
    }

    for (ColorEntry* entry = editor.colorList; entry; entry = entry->next) {
        readColor(file, kBackground, entry->name, entry->background);
        readColor(file, kForeground, entry->name, entry->foreground);
    }
}

void saveSettings() {
    IniFile file;
    std::string path = settingsPath();
    // An existing file that cannot be read is kept rather than replaced without its other keys.
    if (!settingsFileUsable(path) || !file.load(path)) return;

    if (!isHosted()) {
        file.set(kSettings, "CONSTRUCTIVE", yesNo(editor.constructive));
        file.set(kSettings, "WE_OPEN", yesNo(editor.weOpen));
    }
    file.set(kSettings, "TOOLTIPS", yesNo(editor.tooltips));
    if (isBookmarkSetting()) writeBookmark(file);
    file.set(kSettings, windowKey("WINDOW_LEFT"), std::to_string(editor.windowLeft));
    file.set(kSettings, windowKey("WINDOW_TOP"), std::to_string(editor.windowTop));
    file.set(kSettings, "DEFINE_DIALOG_LEFT", std::to_string(dialogState.defineDialogLeft));
    file.set(kSettings, "DEFINE_DIALOG_TOP", std::to_string(dialogState.defineDialogTop));
    writeViewOptions(file);
    for (ColorEntry* entry = editor.colorList; entry; entry = entry->next) {
        if (entry->background) writeColor(file, kBackground, entry->name, *entry->background);
        if (entry->foreground) writeColor(file, kForeground, entry->name, *entry->foreground);
    }
    file.save(path);
}

std::string readInstallationLocation() {
    std::string configHome;
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        configHome = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) return {};
        configHome = std::string(home) + "/.config";
    }
    IniFile file;
    if (!file.load(configHome + "/Kestrow/Hollen.ini")) return {};
    std::string location = file.getAnywhere("Location");
    // A value too long for the start-up's buffer is not used: a cut path could name another directory.
    if (location.size() > kLocationLimit) return {};
    return location;
}
