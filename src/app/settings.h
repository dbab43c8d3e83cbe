// The settings file quorlin.ini in the data directory: the modes, window positions, the
// bookmark (last file and auction) and the display colours.
//
//     [SETTINGS]          CONSTRUCTIVE, WE_OPEN (stand-alone only), TOOLTIPS,
//                         WINDOW_LEFT/_TOP (hosted: WINDOW_LEFT_NS, _EW or _Work),
//                         DEFINE_DIALOG_LEFT/_TOP,
//                         WINDOW_WIDTH/_HEIGHT and VIEWER_WIDTH/_HEIGHT (the client area's size
//                         in the editor and the viewer layout, suffixed as the position)
//     [VIEW]              ZOOM (percent, 75..300), FOUR_COLOR_SUITS (Y/N)
//     [BOOKMARK]          FILE_NAME, FILE_PATH, AUCTION ("%i%i%s": dealer, vulnerability, path)
//     [BACKGROUND_COLORS] and [FOREGROUND_COLORS]: <ENTRY>_RED, _GREEN, _BLUE, 0..255
#pragma once

#include <string>

// dataDir + "/quorlin.ini" ("quorlin.ini" in the working directory while dataDir is empty).
std::string settingsPath();
// Writes one value; `text` nullptr writes `number` in decimal. Failures are not reported
// (the old file is then left as it was).
void writeSetting(const char* section, const char* key, const char* text, int number);
// True when the key exists with a non-empty value (copied to `out` when given); false
// otherwise (`out` then receives the empty text).
bool readSetting(const char* section, const char* key, std::string* out);
// Reads the whole file: start-up, after the colour table is built.
void loadSettings();
// Writes the whole file in one rewrite: at shutdown, in the bookmark setting.
void saveSettings();

// The host client's installation directory: the key Location of
// $XDG_CONFIG_HOME/Kestrow/Hollen.ini (default ~/.config), the first such key in the file
// whether it stands before any section or in one; empty when absent or longer than 499 bytes.
std::string readInstallationLocation();
