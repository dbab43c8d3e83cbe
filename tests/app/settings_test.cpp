/*
 * Checks how settings travel between the global editor, view, dialog and colour state and
 * quorlin.ini in the data directory, and how an installation path is found in a separate
 * configuration file. Most tests write a settings text, load it and inspect the globals, or set
 * the globals, save and inspect the file. What is read or written depends on whether a host window
 * is set, on the host mode and on whether a file is already named. The colour table has to be
 * built before loading or saving, which the shared set-up does after resetting the globals.
 */
#include "app/settings.h"

#include "app/ini_file.h"
#include "dialogs/dialog_state.h"
#include "model/call_node.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "support/fake_platform.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "vantrel-settings-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Sets an environment variable for the life of the object.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        // Copied at once, because the pointer from getenv may no longer hold the old text after
        // the variable is changed. A null value for the new setting removes the variable.
        if (const char* v = std::getenv(n)) old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~ScopedEnv() {
        // An unset variable is removed again rather than set to an empty text, since programs can
        // tell the two apart.
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

} // namespace

class Settings : public testing::Test {
  protected:
    // The members are constructed before this runs, so the scratch directory already exists when
    // its path goes into the editor state.
    void SetUp() override { startFresh(); }
    void TearDown() override {
        resetEditorState();
        resetViewState();
        resetDialogState();
    }

    // The state of a new start-up up to reading the settings: the colour table built.
    void startFresh() {
        resetEditorState();
        resetViewState();
        resetDialogState();
        // Set after the reset, so that settingsPath() leads into the scratch directory. The file
        // there is not touched, which lets a test save, call startFresh() and load as a second
        // start of the program would.
        editor.dataDir = dir.path.string();
        buildColorTable();
    }
    void writeSettings(const std::string& text) { writeFile(dir.path / "quorlin.ini", text); }
    std::string settingsText() { return readFile(dir.path / "quorlin.ini"); }
    // Gives lookups by section and key for tests that do not care about the order or spacing of
    // lines.
    IniFile settingsFile() {
        IniFile file;
        file.load(settingsPath());
        return file;
    }
    // Any non-zero window makes the program count as hosted. The mode then picks the suffix of the
    // window position keys: 0 gives _NS, 1 gives _EW and 2 gives _Work.
    void host(int mode) {
        editor.hostWindow = 4242;
        editor.hostMode = mode;
    }

    TempDir dir;
    FakePlatform fake;
};

TEST_F(Settings, PathIsInDataDirectory) {
    EXPECT_EQ(settingsPath(), dir.path.string() + "/quorlin.ini");
    // With no data directory the path is the bare file name; joining with a slash regardless would
    // point at the root directory.
    editor.dataDir.clear();
    EXPECT_EQ(settingsPath(), "quorlin.ini");
}

TEST_F(Settings, ReadAndWriteOneSetting) {
    writeSettings("[SETTINGS]\nEMPTY=\n");
    // Starts non-empty to show that a failed read clears the output instead of leaving the old
    // text.
    std::string out = "old";
    EXPECT_FALSE(readSetting("SETTINGS", "MISSING", &out));
    EXPECT_EQ(out, "");
    // The output pointer may be null when only the presence of a value matters, and an empty value
    // counts as absent.
    EXPECT_FALSE(readSetting("SETTINGS", "EMPTY", nullptr));

    // A null text stores the number, while on the next line the text is stored and 99 is ignored.
    writeSetting("SETTINGS", "NUMBER", nullptr, -17);
    writeSetting("SETTINGS", "TEXT", "abc", 99);
    EXPECT_TRUE(readSetting("settings", "number", &out));
    EXPECT_EQ(out, "-17");
    EXPECT_TRUE(readSetting("SETTINGS", "TEXT", &out));
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(settingsText(), "[SETTINGS]\nEMPTY=\nNUMBER=-17\nTEXT=abc\n");
}

TEST_F(Settings, StandAloneRoundTrip) {
    writeSettings("; written by hand\n[SETTINGS]\nUNKNOWN=keep\n[PLUGINS]\nA=1\n");
    editor.constructive = 0;
    editor.weOpen = 1;
    editor.tooltips = 0;
    editor.windowLeft = 120;
    editor.windowTop = 80;
    dialogState.defineDialogLeft = 300;
    dialogState.defineDialogTop = 40;
    editor.fileName = "acol.bss";
    editor.filePath = "/home/me/systems/acol.bss";
    colorValues[kColorPass].background = rgb(1, 2, 3);
    colorValues[kColorButton].foreground = rgb(250, 128, 0);
    saveSettings();

    // Puts the defaults back in memory, so each value checked below can only have come from the
    // file.
    startFresh();
    loadSettings();
    EXPECT_EQ(editor.constructive, 0);
    EXPECT_EQ(editor.weOpen, 1);
    EXPECT_EQ(editor.tooltips, 0);
    EXPECT_EQ(editor.windowLeft, 120);
    EXPECT_EQ(editor.windowTop, 80);
    EXPECT_EQ(dialogState.defineDialogLeft, 300);
    EXPECT_EQ(dialogState.defineDialogTop, 40);
    EXPECT_EQ(editor.fileName, "acol.bss");
    EXPECT_EQ(editor.filePath, "/home/me/systems/acol.bss");
    // The two digits are the dealer and vulnerability filters, both 0, and nothing follows because
    // no call is selected.
    EXPECT_EQ(editor.bookmarkAuction, "00");
    EXPECT_EQ(colorValues[kColorPass].background, rgb(1, 2, 3));
    // Only one half of each of these two colours was changed; the other half must come back as its
    // default.
    EXPECT_EQ(colorValues[kColorPass].foreground, rgb(0, 0, 0));
    EXPECT_EQ(colorValues[kColorButton].foreground, rgb(250, 128, 0));
    EXPECT_EQ(colorValues[kColorButton].background, rgb(0, 0, 128));

    std::string text = settingsText();
    // New keys go to the end of their own section, behind UNKNOWN and ahead of [PLUGINS], and the
    // hand-written lines stay.
    EXPECT_TRUE(text.starts_with("; written by hand\n[SETTINGS]\nUNKNOWN=keep\nCONSTRUCTIVE=N\n")) << text;
    EXPECT_NE(text.find("[PLUGINS]\nA=1\n"), std::string::npos);
}

TEST_F(Settings, StandAloneSaveWritesEveryKeyInOrder) {
    editor.fileName = "a.bss";
    editor.filePath = "/x/a.bss";
    editor.windowLeft = 5;
    saveSettings();
    std::string text = settingsText();
    EXPECT_TRUE(text.starts_with("[SETTINGS]\n"
                                 "CONSTRUCTIVE=Y\n"
                                 "WE_OPEN=Y\n"
                                 "TOOLTIPS=Y\n"
                                 "WINDOW_LEFT=5\n"
                                 "WINDOW_TOP=0\n"
                                 "DEFINE_DIALOG_LEFT=0\n"
                                 "DEFINE_DIALOG_TOP=0\n"
                                 "\n"
                                 "[BOOKMARK]\n"
                                 "FILE_NAME=a.bss\n"
                                 "FILE_PATH=/x/a.bss\n"
                                 "AUCTION=00\n"
                                 "\n"
                                 "[BACKGROUND_COLORS]\n"
                                 "WINDOW_BACKGROUND_RED=0\n"
                                 "WINDOW_BACKGROUND_GREEN=224\n"
                                 "WINDOW_BACKGROUND_BLUE=224\n"
                                 "POPUP_BACKGROUND_RED=255\n"))
        << text;
    // MAYBE_VUL is the last colour, so its blue part is followed by the blank line that opens the
    // foreground section, which starts over with the first colour.
    EXPECT_NE(text.find("MAYBE_VUL_RED=255\nMAYBE_VUL_GREEN=196\nMAYBE_VUL_BLUE=196\n\n[FOREGROUND_COLORS]\n"
                        "WINDOW_BACKGROUND_RED=0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nBUTTON_RED=224\nBUTTON_GREEN=224\nBUTTON_BLUE=64\n"), std::string::npos);
    // Suffixed position keys belong to hosted runs only.
    EXPECT_EQ(text.find("WINDOW_LEFT_"), std::string::npos);
    IniFile file = settingsFile();
    for (const ColorDefault& c : kColorDefaults) {
        for (const char* section : {"BACKGROUND_COLORS", "FOREGROUND_COLORS"})
            for (const char* part : {"_RED", "_GREEN", "_BLUE"})
                EXPECT_NE(file.get(section, std::string(c.name) + part), "")
                    << section << " " << c.name << part;
    }
}

TEST_F(Settings, HostedWorkSaveWritesNoModesAndSuffixedWindowKeys) {
    host(2);
    // Differs from the default, so a save that did write the mode would leave a visible N; the
    // lookup below expects no key at all.
    editor.constructive = 0;
    editor.tooltips = 0;
    editor.windowLeft = 33;
    editor.windowTop = 44;
    editor.fileName = "card.bss";
    editor.filePath = "/cards/card.bss";
    saveSettings();
    IniFile file = settingsFile();
    // The fallback text tells a key that was never written from one written with some value.
    EXPECT_EQ(file.get("SETTINGS", "CONSTRUCTIVE", "absent"), "absent");
    EXPECT_EQ(file.get("SETTINGS", "WE_OPEN", "absent"), "absent");
    EXPECT_EQ(file.get("SETTINGS", "WINDOW_LEFT", "absent"), "absent");
    EXPECT_EQ(file.get("SETTINGS", "TOOLTIPS"), "N");
    EXPECT_EQ(file.get("SETTINGS", "WINDOW_LEFT_Work"), "33");
    EXPECT_EQ(file.get("SETTINGS", "WINDOW_TOP_Work"), "44");
    // The position of the define dialog is shared by all modes and carries no suffix.
    EXPECT_EQ(file.get("SETTINGS", "DEFINE_DIALOG_LEFT"), "0");
    EXPECT_EQ(file.get("BOOKMARK", "FILE_PATH"), "/cards/card.bss");
    EXPECT_EQ(file.get("BACKGROUND_COLORS", "PASS_GREEN"), "224");
}

TEST_F(Settings, HostedCardSaveWritesNoBookmark) {
    // A bookmark of the user's own is already stored; a hosted run in mode 1 must leave it alone
    // although a different file is open.
    writeSettings("[BOOKMARK]\nFILE_NAME=mine.bss\n");
    host(1);
    editor.fileName = "theirs.bss";
    saveSettings();
    IniFile file = settingsFile();
    EXPECT_EQ(file.get("BOOKMARK", "FILE_NAME"), "mine.bss");
    EXPECT_EQ(file.get("SETTINGS", "WINDOW_LEFT_EW"), "0");
}

TEST_F(Settings, BookmarkRebuiltFromFiltersAndCurrentCall) {
    newSystem();
    CallNode* oneClub = makeCall(editor.root, 1, 0, "strong");
    CallNode* oneDiamond = makeCall(oneClub, 1, 1, "");
    ASSERT_NE(oneDiamond, nullptr);
    editor.current = oneDiamond;
    editor.dealerFilter = 2;
    editor.vulFilter = 1;
    editor.fileName = "a.bss";
    editor.filePath = "/a.bss";
    saveSettings();
    // Built from the dealer filter 2, the vulnerability filter 1, then every call from the root
    // down to the current one: "1C" with its text in braces, and "1D", which has no text and so no
    // braces.
    EXPECT_EQ(editor.bookmarkAuction, "211C{strong}1D");
    EXPECT_EQ(settingsFile().get("BOOKMARK", "AUCTION"), "211C{strong}1D");
}

TEST_F(Settings, BookmarkEmptiedWithoutFileOrWhenItCannotBeStored) {
    writeSettings("[BOOKMARK]\nFILE_NAME=old.bss\nFILE_PATH=/old.bss\nAUCTION=001C\n");
    // The old bookmark keys are emptied rather than left, or the next start would open a file that
    // was no longer in use. They keep their place at the top of the file.
    saveSettings(); // no file open
    EXPECT_TRUE(settingsText().starts_with("[BOOKMARK]\nFILE_NAME=\nFILE_PATH=\nAUCTION=\n"))
        << settingsText();

    // A path with a line break would otherwise add keys of its own to the file.
    editor.fileName = "x.bss";
    editor.filePath = "/tmp/evil\n[SETTINGS]\nWE_OPEN=N/x.bss";
    saveSettings();
    IniFile file = settingsFile();
    // The name alone could be stored, but it is emptied together with the path so that the two
    // never describe different files. An empty value reads as the fallback, here "empty".
    EXPECT_EQ(file.get("BOOKMARK", "FILE_NAME", "empty"), "empty");
    EXPECT_EQ(file.get("BOOKMARK", "FILE_PATH", "empty"), "empty");
    // Still the default Y, so the text inside the path was not taken for a section and a key.
    EXPECT_EQ(file.get("SETTINGS", "WE_OPEN"), "Y");
}

struct FlagCase {
    const char* value;
    // The opposite of the expected result, so that a value that was not read shows up. The empty
    // text runs with both 0 and 1, because it must leave either one as it was.
    int before;
    int after;
};

class SettingsTooltips : public Settings, public testing::WithParamInterface<FlagCase> {};

TEST_P(SettingsTooltips, ReadsFirstLetter) {
    writeSettings(std::string("[SETTINGS]\nTOOLTIPS=") + GetParam().value + "\n");
    editor.tooltips = GetParam().before;
    loadSettings();
    EXPECT_EQ(editor.tooltips, GetParam().after) << "TOOLTIPS=" << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsTooltips,
                         testing::Values(FlagCase{"yes", 0, 1}, FlagCase{"y", 0, 1}, FlagCase{"0", 1, 0},
                                         FlagCase{"N", 1, 0}, FlagCase{"", 0, 0}, FlagCase{"", 1, 1},
                                         FlagCase{" Y", 0, 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Settings, WeOpenOffTurnsConstructiveOff) {
    // Constructive depends on the opening flag: with WE_OPEN=N it ends as 0 even though the file
    // says Y. The second half shows that the reverse does not hold, as CONSTRUCTIVE=no leaves the
    // opening flag on.
    writeSettings("[SETTINGS]\nCONSTRUCTIVE=Y\nWE_OPEN=N\n");
    loadSettings();
    EXPECT_EQ(editor.weOpen, 0);
    EXPECT_EQ(editor.constructive, 0);

    startFresh();
    writeSettings("[SETTINGS]\nCONSTRUCTIVE=no\nWE_OPEN=Y\n");
    loadSettings();
    EXPECT_EQ(editor.weOpen, 1);
    EXPECT_EQ(editor.constructive, 0);
}

struct PositionCase {
    const char* value;
    int expected;
};

class SettingsPosition : public Settings, public testing::WithParamInterface<PositionCase> {};

// On a 1024 x 768 display the limits are 974 across and 718 down.
TEST_P(SettingsPosition, ReadsNumbersWithinDisplay) {
    // Both limits lie 50 below the display size: 1024 - 50 = 974 and 768 - 50 = 718.
    fake.display = {1024, 768};
    std::string v = GetParam().value;
    writeSettings("[SETTINGS]\nWINDOW_LEFT=" + v + "\nWINDOW_TOP=" + v + "\nDEFINE_DIALOG_LEFT=" + v +
                  "\nDEFINE_DIALOG_TOP=" + v + "\n");
    // Neither 0 nor any expected value, so a position put back to 0 differs from one that was
    // never read.
    editor.windowLeft = editor.windowTop = 11;
    loadSettings();
    // The same text is used for both directions, but the vertical limit is lower. 974 is accepted
    // across and becomes 0 down, while 718 is accepted in both.
    int top = GetParam().expected > 718 ? 0 : GetParam().expected;
    EXPECT_EQ(editor.windowLeft, GetParam().expected);
    EXPECT_EQ(editor.windowTop, top);
    EXPECT_EQ(dialogState.defineDialogLeft, GetParam().expected);
    EXPECT_EQ(dialogState.defineDialogTop, top);
}

// Out-of-range positions become 0 instead of being moved to the nearest limit, and so do numbers
// too large for an int. Digits count up to the first other character, so "12px" gives 12, and a
// text without leading digits gives 0.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsPosition,
                         testing::Values(PositionCase{"5000", 0}, PositionCase{"-5", 0},
                                         PositionCase{"974", 974}, PositionCase{"975", 0},
                                         PositionCase{"718", 718}, PositionCase{"abc", 0},
                                         PositionCase{"12px", 12}, PositionCase{" +42", 42},
                                         PositionCase{"99999999999", 0}, PositionCase{"-99999999999", 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Settings, MissingPositionKeepsValue) {
    // An empty key and an absent one both keep the present value, unlike "abc" above, which is
    // read as 0.
    writeSettings("[SETTINGS]\nWINDOW_LEFT=\n");
    editor.windowLeft = 17;
    editor.windowTop = 18;
    loadSettings();
    EXPECT_EQ(editor.windowLeft, 17);
    EXPECT_EQ(editor.windowTop, 18);
}

struct SuffixCase {
    int hostMode;
    int expectedLeft;
};

class SettingsHostSuffix : public Settings, public testing::WithParamInterface<SuffixCase> {};

TEST_P(SettingsHostSuffix, ReadsWindowKeysOfItsMode) {
    // Each suffix has a left value of its own and a top value ten times as large. The keys without
    // suffix are both 1, so reading them by mistake fails on either check.
    writeSettings("[SETTINGS]\nWINDOW_LEFT=1\nWINDOW_TOP=1\nWINDOW_LEFT_NS=2\nWINDOW_TOP_NS=20\n"
                  "WINDOW_LEFT_EW=3\nWINDOW_TOP_EW=30\nWINDOW_LEFT_Work=4\nWINDOW_TOP_Work=40\n");
    host(GetParam().hostMode);
    loadSettings();
    EXPECT_EQ(editor.windowLeft, GetParam().expectedLeft);
    EXPECT_EQ(editor.windowTop, GetParam().expectedLeft * 10);
}

// Mode 7 expects the _Work keys, so modes above 1 are not limited to the value 2.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsHostSuffix,
                         testing::Values(SuffixCase{0, 2}, SuffixCase{1, 3}, SuffixCase{2, 4},
                                         SuffixCase{7, 4}),
                         [](const auto& info) { return "HostMode" + std::to_string(info.param.hostMode); });

// The three flags are N and the colour is unusual, each unlike its default, so the tests below can
// tell a key that was read from one that was skipped.
constexpr const char* kBookmarkFile = "[SETTINGS]\nTOOLTIPS=N\nCONSTRUCTIVE=N\nWE_OPEN=N\nWINDOW_LEFT=1\n"
                                      "WINDOW_LEFT_NS=2\nDEFINE_DIALOG_LEFT=3\n"
                                      "[BOOKMARK]\nFILE_NAME=last.bss\nFILE_PATH=/s/last.bss\nAUCTION=121S\n"
                                      "[BACKGROUND_COLORS]\nPASS_RED=1\nPASS_GREEN=2\nPASS_BLUE=3\n";

TEST_F(Settings, StandAloneReadsBookmark) {
    writeSettings(kBookmarkFile);
    loadSettings();
    EXPECT_EQ(editor.fileName, "last.bss");
    EXPECT_EQ(editor.filePath, "/s/last.bss");
    EXPECT_EQ(editor.bookmarkAuction, "121S");
    EXPECT_EQ(editor.weOpen, 0);
    EXPECT_EQ(editor.windowLeft, 1);
}

TEST_F(Settings, FileAlreadyNamedReadsNoBookmarkNorModes) {
    writeSettings(kBookmarkFile);
    // A name set before loading switches off the bookmark and the two mode flags together. The
    // path stays empty too; taking it from the bookmark would pair this name with another file's
    // path.
    editor.fileName = "named.bss";
    loadSettings();
    EXPECT_EQ(editor.fileName, "named.bss");
    EXPECT_EQ(editor.filePath, "");
    EXPECT_EQ(editor.bookmarkAuction, "");
    EXPECT_EQ(editor.constructive, 1);
    EXPECT_EQ(editor.weOpen, 1);
    EXPECT_EQ(editor.tooltips, 0); // the rest is read as always
}

TEST_F(Settings, HostedNorthSouthReadsItsKeysAndNoBookmark) {
    writeSettings(kBookmarkFile);
    host(0);
    loadSettings();
    // The _NS key gives 2; the plain key would have given 1.
    EXPECT_EQ(editor.windowLeft, 2);
    EXPECT_EQ(dialogState.defineDialogLeft, 3);
    EXPECT_EQ(editor.tooltips, 0);
    EXPECT_EQ(colorValues[kColorPass].background, rgb(1, 2, 3));
    EXPECT_EQ(editor.fileName, "");
    EXPECT_EQ(editor.filePath, "");
    EXPECT_EQ(editor.bookmarkAuction, "");
    EXPECT_EQ(editor.weOpen, 1);
    EXPECT_EQ(editor.constructive, 1);
}

TEST_F(Settings, HostedWorkReadsBookmark) {
    writeSettings(kBookmarkFile);
    host(2);
    loadSettings();
    EXPECT_EQ(editor.filePath, "/s/last.bss");
    // Mode 2 takes the mode flags from the file, although a save in that mode does not write them.
    EXPECT_EQ(editor.constructive, 0);
    // A missing suffixed key does not fall back to the plain WINDOW_LEFT, which holds 1 here.
    EXPECT_EQ(editor.windowLeft, 0); // WINDOW_LEFT_Work is missing
}

TEST_F(Settings, ColourComponentsClampedAndTriplesComplete) {
    // Components are limited to 0 to 255, so 300 becomes 255 and -4 becomes 0. A colour changes
    // only when all three parts have a value: DBL has no blue, so its 1 and 2 are dropped and the
    // default stays whole.
    writeSettings("[BACKGROUND_COLORS]\nPASS_RED=300\nPASS_GREEN=10\nPASS_BLUE=-4\n"
                  "DBL_RED=1\nDBL_GREEN=2\n"
                  "RDBL_RED=x\nRDBL_GREEN=7\nRDBL_BLUE=8\n"
                  "[FOREGROUND_COLORS]\nPASS_RED=9\npass_green=8\nPass_Blue=7\n"
                  "VUL_RED=1\nVUL_GREEN=2\nVUL_BLUE=\n");
    loadSettings();
    EXPECT_EQ(colorValues[kColorPass].background, rgb(255, 10, 0));
    EXPECT_EQ(colorValues[kColorPass].foreground, rgb(9, 8, 7));
    EXPECT_EQ(colorValues[kColorDbl].background, rgb(224, 64, 64)); // DBL_BLUE missing: default kept
    EXPECT_EQ(colorValues[kColorRdbl].background, rgb(0, 7, 8));    // not a number reads 0
    EXPECT_EQ(colorValues[kColorVul].foreground, rgb(0, 0, 0));     // empty counts as missing
    EXPECT_EQ(colorValues[kColorVul].background, rgb(224, 64, 64));
}

TEST_F(Settings, OnlyTheUsersOwnFileOrLinkIsReadAndWritten) {
    // Someone else's quorlin.ini, or a link of theirs, in a folder they may write to would
    // feed the editor their settings and take its writes (into a file of the user's, say).
    const fs::path ini = dir.path / "quorlin.ini";
    const fs::path target = dir.path / "target.ini";
    const std::string targetText = "[SETTINGS]\nTOOLTIPS=N\n";
    // Giving a file to this user needs root. Without it the test is skipped at the third case,
    // after both cases with the user's own entry have run.
    const uid_t other = 65534; // nobody
    struct Case {
        const char* what;
        bool link;
        bool othersEntry;
        bool used;
    };
    const Case cases[] = {
        {"the user's own file", false, false, true},
        {"the user's own link", true, false, true},
        {"another user's file", false, true, false},
        {"another user's link", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes only the entry itself. A link left by the previous round goes, not the file it
        // points to, which the next line writes anew.
        fs::remove(ini);
        writeFile(target, targetText);
        if (c.link)
            fs::create_symlink(target, ini);
        else
            fs::rename(target, ini);
        // The file that holds the text, whichever way it is reached, so the later comparison sees
        // writes made through a link as well.
        const fs::path& file = c.link ? target : ini;
        // lchown changes the owner of the link and not of its target. The last case is therefore
        // another user's link to a file that is still the user's own, and it must be refused for
        // the link's sake.
        if (c.othersEntry && ::lchown(ini.c_str(), other, other) != 0)
            GTEST_SKIP() << "cannot give a file to another user here (needs root): " << std::strerror(errno);
        startFresh();
        loadSettings();
        // The file says N and a fresh start has 1, so 0 means that the file was read.
        EXPECT_EQ(editor.tooltips, c.used ? 0 : 1);
        EXPECT_EQ(readSetting("SETTINGS", "TOOLTIPS", nullptr), c.used);
        // Both ways of writing are tried, the full save and the single setting, because each must
        // respect the owner. A refused file has to keep its text byte for byte.
        saveSettings();
        writeSetting("SETTINGS", "EXTRA", "1", 0);
        const std::string after = readFile(file);
        if (c.used) {
            EXPECT_NE(after.find("WINDOW_LEFT="), std::string::npos);
            EXPECT_NE(after.find("EXTRA=1"), std::string::npos);
        } else {
            EXPECT_EQ(after, targetText);
        }
        EXPECT_EQ(fs::is_symlink(ini), c.link) << "a link stays a link";
    }
}

TEST_F(Settings, MissingFileChangesNothing) {
    editor.tooltips = 0;
    editor.windowLeft = 9;
    loadSettings();
    EXPECT_EQ(editor.tooltips, 0);
    EXPECT_EQ(editor.windowLeft, 9);
    EXPECT_EQ(editor.fileName, "");
    // With no file to read, the colours stay as buildColorTable() set them.
    EXPECT_EQ(colorValues[kColorWindowBackground].background, rgb(0, 224, 224));
}

TEST_F(Settings, ColourTableInListOrderWithDefaults) {
    const char* names[] = {"WINDOW_BACKGROUND",
                           "POPUP_BACKGROUND",
                           "POPUP_HEADING",
                           "BUTTON",
                           "TOOLTIP",
                           "MOUSE_OVER",
                           "MOUSE_DOWN",
                           "AUCTION",
                           "CONTINUATION",
                           "BID_DEFINED",
                           "PASS",
                           "DBL",
                           "RDBL",
                           "VUL",
                           "NOT_VUL",
                           "MAYBE_VUL"};
    int i = 0;
    for (ColorEntry* e = editor.colorList; e; e = e->next, ++i) {
        // Stops the test before names[i] could be read past its end, should the list be longer
        // than expected.
        ASSERT_LT(i, 16);
        EXPECT_EQ(e->name, names[i]);
        // List entries hold pointers into colorValues and not copies, so the position in the list
        // must match the index in the array, and a colour changed in one place is seen through the
        // other.
        EXPECT_EQ(e->background, &colorValues[i].background);
        EXPECT_EQ(e->foreground, &colorValues[i].foreground);
    }
    EXPECT_EQ(i, 16);
    EXPECT_EQ(colorValues[kColorButton].background, rgb(0, 0, 128));
    EXPECT_EQ(colorValues[kColorButton].foreground, rgb(224, 224, 64));
    EXPECT_EQ(colorValues[kColorMaybeVul].background, rgb(255, 196, 196));
    EXPECT_EQ(colorValues[kColorTooltip].background, rgb(124, 204, 204));

    colorValues[kColorButton].background = 0;
    // Writes the defaults back into the values; the 0 set just before shows that they are really
    // restored.
    setDefaultColors();
    EXPECT_EQ(colorValues[kColorButton].background, rgb(0, 0, 128));

    freeColorTable();
    // The list head is cleared too, so nothing is left pointing at freed entries.
    EXPECT_EQ(editor.colorList, nullptr);
}

class InstallationLocation : public testing::Test {
  protected:
    // Can be called repeatedly in one test: existing directories are accepted, and the file's
    // earlier text is replaced.
    void writeLocation(const fs::path& configHome, const std::string& text) {
        fs::create_directories(configHome / "Kestrow");
        writeFile(configHome / "Kestrow" / "Hollen.ini", text);
    }
    TempDir dir;
};

TEST_F(InstallationLocation, ReadsFromConfigHome) {
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.path.c_str());
    // Before the file exists, the answer is an empty text and not an error.
    EXPECT_EQ(readInstallationLocation(), "");
    writeLocation(dir.path, "Location=/opt/client\n");
    EXPECT_EQ(readInstallationLocation(), "/opt/client");
    // The key is found inside a section as well as outside one, in any case, and without the
    // spaces and carriage return around its value.
    writeLocation(dir.path, "[Hollen]\r\nlocation = /opt/other \r\n");
    EXPECT_EQ(readInstallationLocation(), "/opt/other");
    // The slash and 499 letters make 500 characters, which is already too long. A shortened path
    // could name some other directory, so the result is empty.
    writeLocation(dir.path, "Location=/" + std::string(499, 'x') + "\n");
    EXPECT_EQ(readInstallationLocation(), "") << "a path too long to use is not cut";
}

TEST_F(InstallationLocation, DefaultsToDotConfigUnderHome) {
    ScopedEnv home("HOME", dir.path.c_str());
    writeLocation(dir.path / ".config", "Location=/from/home\n");
    {
        // The inner scope restores the variable before the next object sets it, so the two cases
        // do not overlap.
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(readInstallationLocation(), "/from/home");
    }
    // A relative value is ignored as if the variable were unset, so the lookup goes back to
    // .config under HOME.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
    EXPECT_EQ(readInstallationLocation(), "/from/home");
}
