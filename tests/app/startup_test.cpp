/*
 * Runs the editor's start and stop sequence against a fake platform, checking the global `editor`
 * state, the files on disk and what the fake recorded. The usual path is a settings file written
 * first, then `initialise` with a command line, then `completeStartup`, and after that the
 * temporary card step, the report of a file problem or `shutdown`. Editor, view and dialog state
 * are global, as are the working directory and the environment, so the fixture resets them around
 * each test. Tests that call `initialise` more than once repeat the three resets themselves.
 */
#include "app/ini_file.h"
#include "app/settings.h"
#include "app/startup.h"
#include "dialogs/dialog_state.h"
#include "model/editor_state.h"
#include "support/fake_platform.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test starts in a fresh working directory with its own (empty) configuration home, so
// that no installation location and no settings file of the machine take part.
class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetDialogState();
        // `mkdtemp` replaces the six X's in place, so the pattern has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vantrel-startup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = fs::path(pattern);
        work = root / "work";
        fs::create_directories(work);
        fs::create_directories(root / "config");
        // Remembered before the move, because `TearDown` has to go back there before it removes
        // the tree.
        previous = fs::current_path();
        fs::current_path(work);
        // The value is copied into a string at once, since the `setenv` below may invalidate the
        // pointer. `hadConfig` tells a variable that was unset from one that was set but empty.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old) savedConfig = old, hadConfig = true;
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
        resetDialogState();
        // `initialise` may have moved the process to another directory under `root`, so the way
        // back uses the saved path and comes before the removal.
        fs::current_path(previous);
        if (hadConfig)
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        // With an error code `remove_all` does not throw, so a leftover file cannot turn a
        // finished test into a failure.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // A failed assertion here returns from this helper only; the test that called it is marked as
    // failed but carries on.
    void setting(const fs::path& ini, const char* section, const char* key, const std::string& value) {
        fs::create_directories(ini.parent_path());
        ASSERT_TRUE(writeIniValue(ini.string(), section, key, value));
    }
    // A bookmark of the last run in the working directory's settings file.
    void bookmark(const std::string& name, const std::string& path, const std::string& auction) {
        setting(work / "quorlin.ini", "BOOKMARK", "FILE_NAME", name);
        setting(work / "quorlin.ini", "BOOKMARK", "FILE_PATH", path);
        setting(work / "quorlin.ini", "BOOKMARK", "AUCTION", auction);
    }

    // A new fixture object, and with it a new fake, is built for each test but not for each case
    // of a loop; what the fake recorded in one case is still there in the next.
    FakePlatform fake;
    fs::path root, work, previous;
    std::string savedConfig;
    bool hadConfig = false;
};

} // namespace

TEST_F(Startup, CommandLineDecidesSettingModesAndNames) {
    struct Case {
        const char* name;
        std::string commandLine;
        int editorMode;
        long long hostWindow;
        int hostMode;
        std::string fileName, filePath, fileDir;
        std::string bookmarkAuction;
    };
    // Without a file name the dialogs start in the working directory.
    const std::string w = work.string();
    // After `-B` the first digit is the host mode and the rest is the window: `-B24711` gives mode
    // 2 and window 4711, and `-B0 99` gives mode 0 and window 99. Only the empty command line ends
    // in editor mode 1. The bookmark is expected back for the empty line and for mode 2, with
    // `fileDir` left empty.
    const Case cases[] = {
        {"empty: the bookmark of the last run", "", 1, 0, 0, "last.bss", "/data/last.bss", "", "001C"},
        {"a path", "/x/my system.bss", 0, 0, 0, "my system.bss", "/x/my system.bss", "/x", ""},
        {"a quoted path", "\"/x/my system.bss\"", 0, 0, 0, "my system.bss", "/x/my system.bss", "/x", ""},
        {"a bare name is a file where we started", "other.bss", 0, 0, 0, "other.bss", w + "/other.bss", w,
         ""},
        {"so is a quoted one", "\"my system.bss\"", 0, 0, 0, "my system.bss", w + "/my system.bss", w, ""},
        {"a relative path is taken from where we started", "sub/b.bss", 0, 0, 0, "b.bss", w + "/sub/b.bss",
         w + "/sub", ""},
        {"hosted in the Work mode keeps the bookmark", "-B24711", 0, 4711, 2, "last.bss", "/data/last.bss",
         "", "001C"},
        {"hosted in a seat mode opens no bookmark", "-B0 99", 0, 99, 0, "", "", w, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetEditorState();
        resetViewState();
        resetDialogState();
        // The same bookmark is present in each case, so an empty or different file name shows that
        // the command line kept it out.
        bookmark("last.bss", "/data/last.bss", "001C");
        initialise(c.commandLine);
        EXPECT_EQ(editor.editorMode, c.editorMode);
        EXPECT_EQ(editor.hostWindow, c.hostWindow);
        EXPECT_EQ(editor.hostMode, c.hostMode);
        EXPECT_EQ(editor.fileName, c.fileName);
        EXPECT_EQ(editor.filePath, c.filePath);
        EXPECT_EQ(editor.fileDir, c.fileDir);
        EXPECT_EQ(editor.bookmarkAuction, c.bookmarkAuction);
        // The configuration home names no installation location here, so the data directory stays
        // the working directory.
        EXPECT_EQ(editor.dataDir, w);
        // An assertion and not an expectation, because a null root would make the comparison of
        // `current` with `root` pass for nothing.
        ASSERT_NE(editor.root, nullptr);
        EXPECT_EQ(editor.current, editor.root);
        EXPECT_NE(editor.colorList, nullptr);
    }
}

TEST_F(Startup, AFileOnTheCommandLineShowsTheViewerWithBothModesOn) {
    // The stored "N" would turn `weOpen` off. The first start shows that a file on the command
    // line overrides it, the second that the setting counts again without one.
    setting(work / "quorlin.ini", "SETTINGS", "WE_OPEN", "N");
    initialise("/x/a.bss");
    EXPECT_EQ(editor.weOpen, 1);
    EXPECT_EQ(editor.constructive, 1);
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);

    resetEditorState();
    resetViewState();
    resetDialogState();
    initialise("");
    EXPECT_EQ(editor.weOpen, 0);
    EXPECT_EQ(editor.constructive, 0);
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
}

TEST_F(Startup, CommandLinesThatCannotBeTaken) {
    struct Case {
        std::string commandLine;
        bool accepted;
    };
    // A bare name is kept with the directory we started in, which counts toward the limit.
    const std::size_t bare = 255 - work.string().size() - 1;
    // `-B20` is refused because after mode 2 only a window of 0 remains, while `-B04711` is mode 0
    // with window 4711. The quotes do not count toward the limit: the quoted path is 257
    // characters long as typed but 255 without them.
    const Case cases[] = {
        {"", true},
        {"-B2 4711", true},
        {"-B04711", true},
        {"-B", false},
        {"-B2", false},
        {"-Bx4711", false},
        {"-B20", false},
        {"/" + std::string(254, 'a'), true},
        {"/" + std::string(255, 'a'), false},
        {"\"/" + std::string(254, 'a') + "\"", true},
        {std::string(bare, 'a'), true},
        {std::string(bare + 1, 'a'), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(checkCommandLine(c.commandLine, error), c.accepted) << c.commandLine;
        // A refusal has to come with a message and an accepted line must leave the message empty.
        EXPECT_EQ(error.empty(), c.accepted) << c.commandLine;
    }
}

TEST_F(Startup, DataDirectoryIsTheInstallationLocationWhenUsable) {
    const fs::path install = root / "install";
    fs::create_directories(install);
    setting(root / "config" / "Kestrow" / "Hollen.ini", "Hollen", "Location", install.string());
    initialise("");
    // The location becomes the working directory of the process too, not just a value in `editor`.
    EXPECT_EQ(fs::current_path(), install);
    EXPECT_EQ(editor.dataDir, install.string());
    EXPECT_EQ(editor.fileDir, install.string());

    // Gone: the working directory stays.
    fs::current_path(work);
    // `fs::remove` takes away an empty directory only and throws otherwise, so this also relies on
    // the first start having written nothing into `install`.
    fs::remove(install);
    resetEditorState();
    resetViewState();
    resetDialogState();
    initialise("");
    EXPECT_EQ(fs::current_path(), work);
    EXPECT_EQ(editor.dataDir, work.string());
}

TEST_F(Startup, ChosenDataDirectoryWinsOverTheInstallationLocation) {
    const fs::path install = root / "install";
    const fs::path chosen = root / "chosen";
    fs::create_directories(install);
    fs::create_directories(chosen);
    setting(root / "config" / "Kestrow" / "Hollen.ini", "Hollen", "Location", install.string());
    std::string error;
    // A directory that does not exist is refused with its path in the message, and the refusal
    // does not stand in the way of a later valid choice.
    EXPECT_FALSE(useDataDirectory((root / "missing").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    // The choice has to be made before `initialise`, which settles the data directory.
    ASSERT_TRUE(useDataDirectory(chosen.string(), error)) << error;
    initialise("sub/b.bss");
    EXPECT_EQ(editor.dataDir, chosen.string());
    // A relative path is still the one the user meant, from where the editor was started.
    EXPECT_EQ(editor.filePath, (work / "sub" / "b.bss").string());
}

TEST_F(Startup, HostedCreationAnnouncesTheWindowAndStartsTheTimeOut) {
    initialise("-B1 4711");
    completeStartup();
    // Stops the test here if nothing was posted, as the next line indexes the first entry.
    ASSERT_EQ(fake.hostPosts.size(), 1u);
    EXPECT_EQ(fake.hostPosts[0], std::make_pair(1001LL, fake.windowHandle()));
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(fake.timers, (std::map<int, int>{{1, 5000}}));
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
    EXPECT_EQ(editor.mainWindow, fake.windowHandle());
    EXPECT_EQ(fake.title, "Vantrel - Untitled bidding system");
}

TEST_F(Startup, StandAloneCreationWithoutAFileOnlySetsTheTitle) {
    initialise("");
    completeStartup();
    // Without `-B` there is no host to tell, so neither a post nor a timer is expected, though the
    // window handle is still stored.
    EXPECT_TRUE(fake.hostPosts.empty());
    EXPECT_TRUE(fake.timers.empty());
    EXPECT_EQ(fake.title, "Vantrel - Untitled bidding system");
    EXPECT_NE(editor.mainWindow, 0);
}

TEST_F(Startup, SettingsAreWrittenAtShutdownOnlyStandAloneOrInTheWorkMode) {
    struct Case {
        std::string commandLine;
        bool written;
    };
    const Case cases[] = {{"", true}, {"-B2 5", true}, {"-B0 5", false}, {"-B1 5", false}};
    for (const Case& c : cases) {
        resetEditorState();
        resetViewState();
        resetDialogState();
        // Without this the file written by the `-B2 5` case would still be there for `-B0 5` and
        // look as if that case had written it. Removing a file that does not exist is no error.
        fs::remove(work / "quorlin.ini");
        initialise(c.commandLine);
        shutdown();
        EXPECT_EQ(fs::exists(work / "quorlin.ini"), c.written) << c.commandLine;
        // These hold in all four cases: the pointers are cleared whether or not the settings are
        // written.
        EXPECT_EQ(editor.root, nullptr);
        EXPECT_EQ(editor.current, nullptr);
        EXPECT_EQ(editor.colorList, nullptr);
    }
}

TEST_F(Startup, TemporaryCardIsDeletedAndCountsAsUnsaved) {
    const fs::path card = work / "kvzqztempfile.BSS";
    std::ofstream(card) << "*00{Card}=NYYYYYY\r\n";
    initialise("-B2 5");
    editor.fileName = card.filename().string(); // as the start-up load left it
    editor.filePath = card.string();
    // Queued beforehand, because `handleTemporaryCard` shows its box, and needs the answer, before
    // it returns.
    fake.boxAnswers.push_back(kAnswerOk);
    handleTemporaryCard();
    EXPECT_FALSE(fs::exists(card));
    EXPECT_TRUE(editor.fileName.empty());
    EXPECT_TRUE(editor.filePath.empty());
    // With its file deleted and its name and path cleared, the card exists in memory only, so it
    // must not count as clean.
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(fake.count("refreshView"), 1);
    EXPECT_EQ(fake.title, "Vantrel - Untitled bidding system");
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Message");
    EXPECT_EQ(fake.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(
        fake.boxes[0].text,
        "The temporary convention card that was saved when you logged off KVZ has been loaded.\n\n You must "
        "Save your convention card (via the Save command on the File menu before you can use it.");
}

TEST_F(Startup, TemporaryCardIsLeftAloneOutsideTheWorkMode) {
    const fs::path card = work / "KVZQZTEMPFILE.bss";
    std::ofstream(card) << "*00{Card}=NYYYYYY\r\n";
    initialise("");
    // Name, path and file are all in place, so the missing host mode is what keeps the card from
    // being deleted.
    editor.fileName = "KVZQZTEMPFILE.bss";
    editor.filePath = card.string();
    handleTemporaryCard();
    EXPECT_TRUE(fs::exists(card));
    EXPECT_EQ(editor.clean, 1);
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(Startup, OnlyTheTemporaryCardItselfIsDeleted) {
    // A bookmark that names the temporary card but whose path is another file opened that
    // file: it is the user's own, not a card to pick up.
    const fs::path mine = work / "mine.bss";
    std::ofstream(mine) << "*00{Mine}=NYYYYYY\r\n";
    initialise("-B2 5");
    // The name alone fits here. The path decides, and the name is then corrected from it to
    // `mine.bss`.
    editor.fileName = kTemporaryCardName;
    editor.filePath = mine.string();
    handleTemporaryCard();
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_EQ(editor.filePath, mine.string());
    EXPECT_EQ(editor.fileName, "mine.bss");
    EXPECT_EQ(editor.clean, 1);
    EXPECT_TRUE(fake.boxes.empty());
}

TEST_F(Startup, FileNamedOnTheCommandLineThatCannotBeLoadedSaysWhyOnceTheWindowStands) {
    const std::string w = work.string();
    // The include in `inc.bss` is reported as `conventions/gone.bss`, so the directory exists and
    // only the file in it is missing.
    fs::create_directories(work / "conventions");
    std::ofstream(work / "bad.bss") << "*00{Bad}=NYYYYYY\r\n001C=NYYYYYY238ok\r\nnot a call\r\n";
    std::ofstream(work / "inc.bss") << "*00{Inc}=NYYYYYY\r\n+gone.bss\r\n";
    std::ofstream(work / "good.bss") << "*00{Good}=NYYYYYY\r\n";
    struct Case {
        std::string commandLine;
        std::string box; // empty: none
    };
    const Case cases[] = {
        {"missing.bss", "File not found: " + w + "/missing.bss"},
        {"bad.bss", w + "/bad.bss, line 3: "},
        {"inc.bss", "Could not open " + w + "/inc.bss:\nFile not found: conventions/gone.bss"},
        {"good.bss", ""},
        // The bookmark of the last run was not asked for: it stays quiet when it is gone.
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        resetEditorState();
        resetViewState();
        resetDialogState();
        // The fake outlives the case, so the box of the case before has to go or the check for
        // silence would fail.
        fake.boxes.clear();
        bookmark("gone.bss", w + "/gone.bss", "");
        initialise(c.commandLine);
        completeStartup();
        EXPECT_TRUE(fake.boxes.empty()) << "nothing is shown before the window stands";
        // An answer is queued only where a box is due, so none is left over for a later case.
        if (!c.box.empty()) fake.boxAnswers = {kAnswerOk};
        EXPECT_EQ(reportStartupFileProblem(), !c.box.empty());
        if (c.box.empty()) {
            EXPECT_TRUE(fake.boxes.empty());
            continue;
        }
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].caption, "Error");
        EXPECT_EQ(fake.boxes[0].text.substr(0, c.box.size()), c.box);
        // The first report uses the problem up; a second call finds nothing to say.
        EXPECT_FALSE(reportStartupFileProblem()) << "said once";
    }
}
