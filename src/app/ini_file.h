// Our own reader and writer of settings files: "[section]" lines and "key=value" lines.
//
//     ; a comment
//     [SETTINGS]
//     TOOLTIPS=Y
//     WINDOW_LEFT=120
//
// Sections and keys compare without regard to (ASCII) letter case; spaces and tabs around
// names and values are ignored; a line starting with ';' or '#' is a comment. The first
// occurrence of a key wins, also across repeated sections. A missing or empty value gives the
// default; values are raw bytes, kept to 1023. Lines end in CR LF or LF.
//
// Writing changes only the line of the key it sets (or adds one): every other line, comment,
// unknown key and section keeps its bytes and line end. A new key goes after the last entry of
// its section, a new section at the end of the file; added lines take the file's own line end
// (that of its first line), and a new file uses LF. The file is written to a temporary file
// beside it that is renamed over it, so a failed write leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int kIniValueLimit = 1023;

// The lines of one settings file, loaded once, changed in memory and saved once.
class IniFile {
  public:
    // Reads the file at `path`. A missing file reads as an empty one; false (and an empty
    // file) when it exists but cannot be read, e.g. it is a directory or not readable.
    bool load(const std::string& path);
    // Takes the file's content from `text`.
    void parse(std::string_view text);
    // The whole file as it would be written.
    std::string text() const;

    // The value of `key` in `section`, cut to 1023 bytes; `fallback` when missing or empty.
    std::string get(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    // The first `key` in the file wherever it stands: before any section or in any section.
    std::string getAnywhere(std::string_view key, std::string_view fallback = "") const;

    // Sets `key` in `section` to `value` (cut to 1023 bytes), adding the key or the section
    // when missing. False, and nothing changed, for a text the file cannot hold: a line break
    // or NUL in any of the three, an empty name, '=' in the key, ']' in the section.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the file through a temporary file renamed over `path`; false when that failed,
    // and the old file is then as it was. An existing file keeps its permissions.
    bool save(const std::string& path) const;

  private:
    struct Line {
        std::string text; // without its line end
        std::string end;  // "\r\n", "\n", or "" for a last line without one
    };
    int findKey(std::string_view section, std::string_view key, int* insertAfter) const;

    std::vector<Line> lines_;
    std::string newline_ = "\n";
};

// Whether `value` can be stored as a value (holds no line break and no NUL).
bool isIniValueWritable(std::string_view value);

// Reads one value; returns `fallback` when the file, section or key is missing or the value
// is empty.
std::string readIniValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback = "");
// Writes one value, creating the file, section or key when missing; false when the file
// could not be read or written or the value cannot be stored (the old file is then left as it
// was).
bool writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);
