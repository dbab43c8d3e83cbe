// The settings file quorlin.ini in the data directory: the modes, window positions, the
// bookmark (last file and auction) and the display colours.
#pragma once

#include <string>

// dataDir + "/quorlin.ini".
std::string settingsPath();
// Writes one value; `text` nullptr writes `number` in decimal.
void writeSetting(const char* section, const char* key, const char* text, int number);
// 0 when the key exists with a non-empty value (copied to `out` when given), 1 otherwise.
int readSetting(const char* section, const char* key, std::string* out);
void loadSettings();
void saveSettings();

// The host client's installation directory: the key Location of
// $XDG_CONFIG_HOME/Kestrow/Hollen.ini (default ~/.config); empty when absent.
std::string readInstallationLocation();
