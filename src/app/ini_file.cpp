/*
 * Keeps a settings file as a list of raw lines, each with its own line end, so that joining them
 * gives back the bytes that were parsed. No parsed form is stored: lookups run parseLine over the
 * lines anew, and set edits the text of one line or inserts new ones. Changes stay in memory until
 * save, so a writer loads, sets and then saves, as writeIniValue does.
 */
#include "app/ini_file.h"

#include "platform/safe_replace.h"
#include "platform/text.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class LineKind { Blank, Comment, Section, Entry, Other };

// The views point into the text given to parseLine, so they must not be used once that text is
// changed or freed.
struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;  // the section or the key
    std::string_view value; // of an entry
};

std::string_view trim(std::string_view s) {
    // CR is listed because parse strips only the one directly before LF; a last line without LF
    // can still end in CR.
    constexpr std::string_view kSpace = " \t\r";
    std::size_t first = s.find_first_not_of(kSpace);
    // Without this return an all-space text would pass npos to substr, which throws.
    if (first == std::string_view::npos) return {};
    std::size_t last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

ParsedLine parseLine(std::string_view text, bool firstLine) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // The mark is skipped in the view only and stays in the stored line. Left in, it would hide a
    // '[' or ';' that opens the file.
    if (firstLine && text.starts_with(kBom)) text.remove_prefix(kBom.size());
    ParsedLine p;
    std::string_view t = trim(text);
    if (t.empty()) return p;
    if (t[0] == ';' || t[0] == '#') {
        p.kind = LineKind::Comment;
    } else if (t[0] == '[') {
        p.kind = LineKind::Section;
        std::string_view inside = t.substr(1);
        // A missing ']' is tolerated: find then gives npos and the rest of the line is the name,
        // so "[A" and "[ A ] x" both name "A".
        p.name = trim(inside.substr(0, inside.find(']')));
    } else if (std::size_t eq = t.find('='); eq != std::string_view::npos && !trim(t.substr(0, eq)).empty()) {
        // The first '=' divides, so "a = b=c" gives "a" and "b=c". A line like "=x" has no name
        // and falls through to Other.
        p.kind = LineKind::Entry;
        p.name = trim(t.substr(0, eq));
        p.value = trim(t.substr(eq + 1));
    } else {
        p.kind = LineKind::Other;
    }
    return p;
}

bool holdsLineBreak(std::string_view s) {
    // The length is given because the literal holds a NUL, at which a plain conversion would stop.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

} // namespace

bool isIniValueWritable(std::string_view value) {
    return !holdsLineBreak(value);
}

bool IniFile::load(const std::string& path) {
    // Emptied first, so that each failure below leaves no lines of an earlier load.
    parse("");
    // Non-blocking so that a FIFO at the path cannot hang the program; only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file counts as success, which lets writeIniValue create it.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    struct stat st {};
    // Opening a directory for reading succeeds, so the file type has to be tested here.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::string content;
    char buffer[8192];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        // Zero is the end of the file and leaves ok true; after an error ok is false and the part
        // read so far is dropped.
        if (n <= 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (ok) parse(content);
    return ok;
}

// "a\r\nb" becomes "a" with CR LF and "b" with no end. A text that ends in LF adds no empty line
// after it, and one without LF leaves newline_ as LF.
void IniFile::parse(std::string_view text) {
    lines_.clear();
    newline_ = "\n";
    bool styleFound = false;
    while (!text.empty()) {
        std::size_t lf = text.find('\n');
        Line line;
        if (lf == std::string_view::npos) {
            line.text = text;
            text = {};
        } else {
            std::string_view body = text.substr(0, lf);
            line.end = "\n";
            if (body.ends_with('\r')) {
                body.remove_suffix(1);
                line.end = "\r\n";
            }
            line.text = body;
            text.remove_prefix(lf + 1);
            if (!styleFound) newline_ = line.end;
            styleFound = true;
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniFile::text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

// The line of `key` in `section`, or -1. `insertAfter` receives the last line of the first
// such section that is neither blank nor a comment (trailing blanks and comments are taken
// to introduce what follows), or -1 when the section is missing.
int IniFile::findKey(std::string_view section, std::string_view key, int* insertAfter) const {
    bool inSection = false;
    bool inFirstSection = false;
    bool sectionSeen = false;
    if (insertAfter) *insertAfter = -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        ParsedLine p = parseLine(lines_[i].text, i == 0);
        if (p.kind == LineKind::Section) {
            inSection = equalsIgnoringCase(p.name, section);
            // Tested before sectionSeen is updated, so a repeated section is still searched for
            // the key but never moves the insertion point.
            inFirstSection = inSection && !sectionSeen;
            sectionSeen = sectionSeen || inSection;
            // The header itself is the first insertion point, so an empty section takes its new
            // key directly below.
            if (inFirstSection && insertAfter) *insertAfter = static_cast<int>(i);
            continue;
        }
        if (!inSection) continue;
        if (p.kind == LineKind::Entry && equalsIgnoringCase(p.name, key)) return static_cast<int>(i);
        if (inFirstSection && insertAfter && p.kind != LineKind::Blank && p.kind != LineKind::Comment)
            *insertAfter = static_cast<int>(i);
    }
    return -1;
}

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view fallback) const {
    int i = findKey(section, key, nullptr);
    if (i < 0) return std::string(fallback);
    std::string_view value = parseLine(lines_[i].text, i == 0).value;
    // The first occurrence decides even when empty: a later duplicate with a value is not
    // consulted.
    if (value.empty()) return std::string(fallback);
    return std::string(cutText(value, kIniValueLimit));
}

std::string IniFile::getAnywhere(std::string_view key, std::string_view fallback) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        ParsedLine p = parseLine(lines_[i].text, i == 0);
        if (p.kind != LineKind::Entry || !equalsIgnoringCase(p.name, key)) continue;
        if (p.value.empty()) break;
        return std::string(cutText(p.value, kIniValueLimit));
    }
    return std::string(fallback);
}

bool IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || holdsLineBreak(section) || section.find(']') != section.npos) return false;
    // These keys would not be found again once written: outer spaces are trimmed on reading, '='
    // would end the name early, and the leading signs would make the line a section or a comment.
    if (key.empty() || trim(key) != key || holdsLineBreak(key) || key.find('=') != key.npos ||
        key[0] == '[' || key[0] == ';' || key[0] == '#')
        return false;
    if (holdsLineBreak(value)) return false;
    value = cutText(value, kIniValueLimit);

    int after = -1;
    int found = findKey(section, key, &after);
    if (found >= 0) {
        // Keep the key as the file spells it; only what follows '=' changes.
        std::string& text = lines_[found].text;
        // findKey returned an entry, so '=' is present. Setting 2 on "X = 1" gives "X =2"; the
        // line end is stored apart and stays.
        text.erase(text.find('=') + 1);
        text += value;
        return true;
    }
    Line entry{std::string(key) + "=" + std::string(value), newline_};
    if (after >= 0) {
        // An unended last line needs an end before another follows, or the two would run together
        // as "a=1b=2".
        if (lines_[after].end.empty()) lines_[after].end = newline_;
        lines_.insert(lines_.begin() + after + 1, std::move(entry));
        return true;
    }
    if (!lines_.empty()) {
        if (lines_.back().end.empty()) lines_.back().end = newline_;
        // One blank line sets the new section apart, unless the file already ends in one. Adding
        // y=2 in B to "[A]\nx=1" gives "[A]\nx=1\n\n[B]\ny=2\n".
        if (!trim(lines_.back().text).empty()) lines_.push_back({"", newline_});
    }
    lines_.push_back({"[" + std::string(section) + "]", newline_});
    lines_.push_back(std::move(entry));
    return true;
}

bool IniFile::save(const std::string& path) const {
    std::string error;
    return writeFileSafely(path, text(), error);
}

std::string readIniValue(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback) {
    IniFile file;
    if (!file.load(path)) return std::string(fallback);
    return file.get(section, key, fallback);
}

bool writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
    IniFile file;
    // A file that exists but cannot be read is left alone rather than replaced by one key.
    if (!file.load(path)) return false;
    // A refused text stops here, before save, so the file is not rewritten.
    if (!file.set(section, key, value)) return false;
    return file.save(path);
}
