// Our own reader and writer of settings files: "[section]" lines and "key=value" lines.
// Sections and keys compare without regard to letter case; a missing or empty value gives the
// default; values are kept to 1023 bytes; writing one key keeps every other line of the file.
#pragma once

#include <string>
#include <string_view>

// Reads one value; returns `fallback` when the file, section or key is missing.
std::string readIniValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback = "");
// Writes one value, creating the file, section or key when missing; false when the file
// could not be written (the old file is then left as it was).
bool writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);
