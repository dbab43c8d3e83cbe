/*
 * Checks INI lookup, single-key edits and whole-file saves against real files, each file test
 * working in a scratch directory removed afterwards. Two parameterised suites carry the common
 * cases: one stores a text and looks up a key, the other edits a key and compares the whole file
 * byte for byte. The remaining tests cover length limits, refused texts, failing file systems,
 * links and permissions. The last ones use an object that parses once, takes several edits in
 * memory and reaches the disk only on save.
 */
#include "app/ini_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "vantrel-ini-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer
        // whose text ends in them.
        path = ::mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        // ReadOnlyDirectoryLeavesOldFile takes write permission from the directory, and without it
        // the entries inside could not be deleted. Failures go into ec, so the destructor raises
        // no filesystem error.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

void writeFile(const std::string& path, const std::string& bytes) {
    // The stream closes when the function returns, so the bytes have reached the file before the
    // code under test opens it.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a comparison
// with expected text fails instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Counts entries of every kind directly inside the directory, hidden ones included, so a leftover
// temporary file shows up whatever its name.
int entriesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace

struct ReadCase {
    // Becomes the last part of the test name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsValue) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    writeFile(path, GetParam().file);
    // None of the case files contains the text <default>, so a fallback cannot be mistaken for a
    // stored value.
    EXPECT_EQ(readIniValue(path, GetParam().section, GetParam().key, "<default>"), GetParam().expected);
}

// An empty value counts as missing, the first of repeated keys wins, and sections of the same name
// are searched as one. For KeyInRepeatedSection, the first [A] has no Y, [B] is passed over, and
// [a] matches without regard to case and gives 3. In RawBytes the letter t is no hex digit, so it
// ends the escape before it.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniRead,
    testing::Values(ReadCase{"SectionAndKeyIgnoreCase", "[Settings]\ntoolTips=N\n", "SETTINGS", "TOOLTIPS",
                             "N"},
                    ReadCase{"SpacesAroundNamesAndValue", "  [ SETTINGS ]  \n  TOOLTIPS  =  N  \n",
                             "SETTINGS", "TOOLTIPS", "N"},
                    ReadCase{"CrLfLines", "[A]\r\nX=1\r\nY=2\r\n", "A", "Y", "2"},
                    ReadCase{"LastLineWithoutLineEnd", "[A]\nX=1", "A", "X", "1"},
                    ReadCase{"MissingKey", "[A]\nX=1\n", "A", "Y", "<default>"},
                    ReadCase{"EmptyValue", "[A]\nX=\n", "A", "X", "<default>"},
                    ReadCase{"KeyInOtherSection", "[A]\nX=1\n[B]\nY=2\n", "A", "Y", "<default>"},
                    ReadCase{"KeyBeforeAnySection", "X=1\n[A]\n", "A", "X", "<default>"},
                    ReadCase{"FirstOfRepeatedKeys", "[A]\nX=1\nX=2\n", "A", "X", "1"},
                    ReadCase{"KeyInRepeatedSection", "[A]\nX=1\n[B]\n[a]\nY=3\n", "A", "Y", "3"},
                    ReadCase{"CommentIsNoKey", "[A]\n;X=1\n#X=2\n", "A", "X", "<default>"},
                    ReadCase{"EqualsInValue", "[A]\nX=a=b\n", "A", "X", "a=b"},
                    ReadCase{"ByteOrderMarkBeforeFirstSection", "\xEF\xBB\xBF[A]\nX=1\n", "A", "X", "1"},
                    ReadCase{"RawBytes", "[A]\nX=\xE9t\xE9\n", "A", "X", "\xE9t\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ini, MissingFileOrDirectoryGivesDefault) {
    TempDir dir;
    EXPECT_EQ(readIniValue(dir.file("none.ini"), "A", "X", "d"), "d");
    EXPECT_EQ(readIniValue(dir.file("none/a.ini"), "A", "X", "d"), "d");
}

TEST(Ini, LongValuesAreCutTo1023Bytes) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    std::string longValue(1500, 'v');
    // 1022 ASCII bytes and a two-byte sequence across the limit: the sequence is dropped whole.
    std::string straddling = std::string(1022, 'w') + "\xC3\xA9" + "tail";
    writeFile(path, "[A]\nX=" + longValue + "\nY=" + straddling + "\n");
    EXPECT_EQ(readIniValue(path, "A", "X"), std::string(1023, 'v'));
    EXPECT_EQ(readIniValue(path, "A", "Y"), std::string(1022, 'w'));

    ASSERT_TRUE(writeIniValue(path, "A", "Z", longValue));
    EXPECT_EQ(readIniValue(path, "A", "Z"), std::string(1023, 'v'));
    // The reader cuts values as well, so reading Z back would not show what was stored. Looking
    // for 1023 letters followed directly by the line end shows that the writer cut it too.
    EXPECT_NE(readFile(path).find("Z=" + std::string(1023, 'v') + "\n"), std::string::npos);
}

struct WriteCase {
    const char* name;
    const char* before; // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyItsLine) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    // With a null text the directory stays empty, and the write has to create the file itself.
    if (GetParam().before) writeFile(path, GetParam().before);
    ASSERT_TRUE(writeIniValue(path, GetParam().section, GetParam().key, GetParam().value));
    EXPECT_EQ(readFile(path), GetParam().after);
    EXPECT_EQ(entriesIn(dir.path), 1); // no temporary file left behind
}

// Mixes CRLF ends, comments, blank lines, uneven spacing and a line that is no entry at all. An
// edit must carry each of them over unchanged, which is why the expected texts repeat them in
// full.
constexpr const char* kMixedFile = "; kept comment\r\n"
                                   "\r\n"
                                   "[Other]\r\n"
                                   "Unknown = 1 \r\n"
                                   "[SETTINGS]\r\n"
                                   "tooltips = Y\r\n"
                                   "junk line\r\n"
                                   "\r\n"
                                   "; about the next section\r\n"
                                   "[BOOKMARK]\r\n"
                                   "FILE_NAME=a.bss\r\n";

// Replacing keeps the line up to the equals sign and drops the rest, so "tooltips = Y" becomes
// "tooltips =N". A new key goes above the blank line and comment that lead to the next section.
// Added lines take the line end the file already uses; "[A]" alone has none to copy and gets LF.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniWrite,
    testing::Values(
        WriteCase{
            "ReplacesValueKeepingKeySpelling", kMixedFile, "settings", "TOOLTIPS", "N",
            "; kept comment\r\n\r\n[Other]\r\nUnknown = 1 \r\n[SETTINGS]\r\ntooltips =N\r\njunk line\r\n"
            "\r\n; about the next section\r\n[BOOKMARK]\r\nFILE_NAME=a.bss\r\n"},
        WriteCase{
            "NewKeyAfterLastEntryOfItsSection", kMixedFile, "SETTINGS", "WINDOW_TOP", "7",
            "; kept comment\r\n\r\n[Other]\r\nUnknown = 1 \r\n[SETTINGS]\r\ntooltips = Y\r\njunk line\r\n"
            "WINDOW_TOP=7\r\n\r\n; about the next section\r\n[BOOKMARK]\r\nFILE_NAME=a.bss\r\n"},
        WriteCase{
            "NewSectionAtEndOfFile", kMixedFile, "COLORS", "X", "1",
            "; kept comment\r\n\r\n[Other]\r\nUnknown = 1 \r\n[SETTINGS]\r\ntooltips = Y\r\njunk line\r\n"
            "\r\n; about the next section\r\n[BOOKMARK]\r\nFILE_NAME=a.bss\r\n\r\n[COLORS]\r\nX=1\r\n"},
        WriteCase{"LfFileKeepsLf", "[A]\nX=1\n", "A", "Y", "2", "[A]\nX=1\nY=2\n"},
        WriteCase{"LastLineWithoutLineEndGetsOne", "[A]\r\nX=1", "A", "Y", "2", "[A]\r\nX=1\r\nY=2\r\n"},
        WriteCase{"EmptySectionAtEnd", "[A]", "A", "Y", "2", "[A]\nY=2\n"},
        WriteCase{"FirstOfRepeatedKeys", "[A]\nX=1\n[A]\nX=2\n", "A", "X", "3", "[A]\nX=3\n[A]\nX=2\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[A]\r\nX=1\r\n", "A", "X", "2",
                  "\xEF\xBB\xBF[A]\r\nX=2\r\n"},
        WriteCase{"EmptyValue", "[A]\nX=1\n", "A", "X", "", "[A]\nX=\n"},
        WriteCase{"NewFileUsesLf", nullptr, "A", "X", "1", "[A]\nX=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ini, RefusesTextsThatWouldBreakTheFile) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    const std::string before = "[A]\nX=1\n";
    writeFile(path, before);
    EXPECT_FALSE(writeIniValue(path, "A", "X", "1\n[A]\nY=injected"));
    EXPECT_FALSE(writeIniValue(path, "A", "X", "a\rb"));
    // The length is passed explicitly, because a string built from the literal alone would stop at
    // the zero byte and test only "a".
    EXPECT_FALSE(writeIniValue(path, "A", "X", std::string("a\0b", 3)));
    // Stored as "K=V=1", this line would read back as key K with value V=1, since the first equals
    // sign divides key from value.
    EXPECT_FALSE(writeIniValue(path, "A", "K=V", "1"));
    EXPECT_FALSE(writeIniValue(path, "A", "", "1"));
    EXPECT_FALSE(writeIniValue(path, "A]", "X", "1"));
    EXPECT_FALSE(writeIniValue(path, "", "X", "1"));
    EXPECT_EQ(readFile(path), before);
}

TEST(Ini, ExistingFileThatCannotBeReadIsNotReplaced) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    // A directory at the path exists but cannot be read as text, even for root, so the test does
    // not depend on permissions.
    fs::create_directory(path);
    EXPECT_FALSE(writeIniValue(path, "A", "X", "1"));
    EXPECT_TRUE(fs::is_directory(path));
    IniFile file;
    EXPECT_FALSE(file.load(path));
}

TEST(Ini, FailedWriteLeavesOldFile) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    const std::string before = "[A]\nX=1\n";
    writeFile(path, before);

    // The file system refuses the write: files may not grow beyond 16 bytes.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error that the writer can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops, so it can be raised again without privileges. The old file has 8
    // bytes and the new one would need 111: those 8, then "Y=", 100 letters and a line end.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = writeIniValue(path, "A", "Y", std::string(100, 'y'));
    // The limit holds for the whole process, test reports included, so it is lifted before the
    // expectations below can print.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(entriesIn(dir.path), 1);

    // The directory is gone.
    EXPECT_FALSE(writeIniValue(dir.file("gone/a.ini"), "A", "X", "1"));
}

TEST(Ini, ReadOnlyDirectoryLeavesOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir dir;
    std::string path = dir.file("a.ini");
    writeFile(path, "[A]\nX=1\n");
    // Without write permission no new file can be created beside the old one. The old file itself
    // is still writable, so the expected failure also shows that the writer does not fall back to
    // overwriting it in place.
    fs::permissions(dir.path, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(writeIniValue(path, "A", "X", "2"));
    EXPECT_EQ(readFile(path), "[A]\nX=1\n");
}

TEST(Ini, RewriteKeepsPermissionsAndSymbolicLink) {
    TempDir dir;
    std::string real = dir.file("real.ini");
    std::string link = dir.file("link.ini");
    writeFile(real, "[A]\nX=1\n");
    // Not the 0600 a temporary file starts with.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(real, mode);
    fs::create_symlink(real, link);

    // Replacing the link instead of its target would turn link.ini into a plain file and leave
    // real.ini with the old value; the next two checks tell these apart.
    ASSERT_TRUE(writeIniValue(link, "A", "X", "2"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "[A]\nX=2\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, mode);
}

TEST(Ini, ManyKeysInOnePass) {
    TempDir dir;
    std::string path = dir.file("a.ini");
    writeFile(path, "; mine\r\n[B]\r\nKEEP=me\r\n");
    IniFile file;
    ASSERT_TRUE(file.load(path));
    // Section A does not exist yet, so it is added at the end behind a blank line, while Y joins
    // the existing B. Z then lands in the new A, and "a", "x" overwrites the first value instead
    // of adding a line.
    EXPECT_TRUE(file.set("A", "X", "1"));
    EXPECT_TRUE(file.set("B", "Y", "2"));
    EXPECT_TRUE(file.set("A", "Z", "3"));
    EXPECT_TRUE(file.set("a", "x", "4")); // the same key as the first
    EXPECT_EQ(file.get("A", "X"), "4");
    ASSERT_TRUE(file.save(path));
    EXPECT_EQ(readFile(path), "; mine\r\n[B]\r\nKEEP=me\r\nY=2\r\n\r\n[A]\r\nX=4\r\nZ=3\r\n");
}

TEST(Ini, KeyAnywhere) {
    IniFile file;
    file.parse("location=/before\n[X]\nLocation=/inside\n");
    EXPECT_EQ(file.getAnywhere("Location"), "/before");
    // Parsing again has to drop the earlier content, or "/before" would still be found first.
    // Unlike a lookup with a section name, this search also accepts entries above the first
    // section header.
    file.parse("[X]\nOther=1\n[Y]\nLOCATION = /inside \n");
    EXPECT_EQ(file.getAnywhere("Location"), "/inside");
    file.parse("[X]\nOther=1\n");
    EXPECT_EQ(file.getAnywhere("Location", "none"), "none");
}
