/*
 * Drives the save, save-as, open and merge commands against real files in a scratch directory,
 * while a fake answers the dialogs and message boxes and logs what the commands did. A test puts a
 * system in place, queues the answers the user would give, runs one command, then compares the
 * bytes on disk, the editor state and the boxes shown. Answers must be queued before the command
 * that asks for them. The cases share one idea: a command that fails or is cancelled leaves both
 * the file on disk and the open system usable.
 */
#include "files_fixture.h"

#include "files/file_commands.h"
#include "files/writer.h"
#include "model/include_list.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Names directly inside `dir`, folders included. Sorted, because directory_iterator gives no fixed
// order and the callers compare whole lists.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The text the writer makes of the open system now. A later edit changes it, so tests that need
// the old text must keep a copy first.
std::string written() {
    std::string text;
    EXPECT_TRUE(writeSystemText(text).empty());
    return text;
}

// Spelled exactly as the writer puts it out, CRLF line ends included, so that loading and writing
// it again gives the same bytes; OpenRunsNewThenLoadsAndShowsTheFile relies on this.
const std::string kSystem =
    crlf({"*00{Demo}=NYYYYYYSummary", "001C=YYYYYYY508Strong", "001C1D=NYYYYYY105Negative"});

} // namespace

// Adds the usual starting point: a system that was read from a real file and is known to the
// editor by that file's name.
class FileCommands : public FilesTest {
  protected:
    // Loads `text` as the open system, saved at `name` under the scratch directory.
    void openSystem(const std::string& name, const std::string& text) {
        std::string path = file(name, text);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(loadSystemFile(path, false));
        editor.filePath = path;
        editor.fileName = name;
        editor.fileDir = dir.string();
        // Counts start from here, so a dialog used earlier in the same test no longer shows in
        // fake.count().
        fake.clearLog();
    }
};

// Besides the bytes, a save must keep the file's mode, which a newly created replacement would not
// have by itself. 0640 is chosen to show that the mode is carried over.
TEST_F(FileCommands, SaveFileWritesTheSystemAndTellsTheHost) {
    openSystem("sys.bss", kSystem);
    ::chmod(editor.filePath.c_str(), 0640);
    nodeAt("1C")->description = "Changed";
    // 0 stands for unsaved changes; only a save that succeeds may set it to 1.
    editor.clean = 0;
    editor.hostWindow = 5;
    editor.hostMode = 2;
    ASSERT_TRUE(saveFile());
    EXPECT_EQ(editor.clean, 1);
    EXPECT_EQ(readBytes(editor.filePath), written());
    EXPECT_NE(readBytes(editor.filePath).find("001C=YYYYYYY508Changed\r\n"), std::string::npos);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"sys.bss"})) << "no temporary file is left";
    struct stat st {};
    ASSERT_EQ(::stat(editor.filePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    // The host is given the full path, a tab and the name from the root line: "Demo" comes from
    // {Demo} in kSystem.
    EXPECT_EQ(fake.hostOutput, editor.filePath + "\tDemo");
    ASSERT_EQ(fake.hostPosts.size(), 1u);
    EXPECT_EQ(fake.hostPosts[0].first, 2102);
}

TEST_F(FileCommands, FailedSaveLeavesTheOldFileAndSaysWhy) {
    struct Case {
        const char* what;
        // Runs inside the loop, just before the save, so one case's files do not exist yet while
        // an earlier case runs.
        std::function<std::string(const fs::path&)> prepare; // returns the target path
        const char* reason;
    };
    const Case cases[] = {
        {"missing directory", [](const fs::path& d) { return (d / "absent" / "x.bss").string(); },
         "No such file or directory"},
        {"target is a directory",
         [](const fs::path& d) {
             fs::create_directories(d / "dir.bss");
             return (d / "dir.bss").string();
         },
         "Is a directory"},
        {"read-only file",
         [](const fs::path& d) {
             // The directory stays writable, so renaming a new file over this one would succeed.
             // The save has to respect the file's own permissions to give this error.
             writeBytes(d / "ro.bss", "old");
             ::chmod((d / "ro.bss").c_str(), 0444);
             return (d / "ro.bss").string();
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.filePath = c.prepare(dir);
        editor.clean = 0;
        // Emptied for each case, so the count of 1 below belongs to this case alone, and still
        // being 1 after the quiet call proves that no second box came.
        fake.boxes.clear();
        fake.boxAnswers = {kAnswerOk};
        EXPECT_FALSE(saveFile());
        EXPECT_EQ(editor.clean, 0);
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "Could not save " + editor.filePath + ": " + c.reason + ".");
        EXPECT_EQ(fake.boxes[0].caption, "Error");
        EXPECT_FALSE(saveFile(true)) << "quiet: the same failure without a box";
        EXPECT_EQ(fake.boxes.size(), 1u);
    }
    EXPECT_EQ(readBytes(dir / "ro.bss"), "old");
    // Only what the cases made themselves is here: no temporary file remains, and the missing
    // directory "absent" was not created to make the save work.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"dir.bss", "ro.bss"}));
}

// Passing the file size limit raises SIGXFSZ, which by default ends the process. With the signal
// ignored the write fails with EFBIG instead, and that error's text is the "File too large"
// expected in the box.
TEST_F(FileCommands, WriteFailingHalfWayNeverDamagesTheOldFile) {
    openSystem("sys.bss", kSystem);
    for (int i = 0; i < 30; ++i) {
        CallDefinition def;
        def.level = 2;
        // 74 characters, so thirty of them come to 2220 bytes, well over the limit, while the
        // system loaded above stays far under it.
        def.description = "A description long enough that thirty of them pass the limit of 1000 bytes";
        createNode(editor.root, def);
    }
    editor.clean = 0;
    // The system refuses to let this process make a file larger than 1000 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit is kept, so the process may raise the soft
    // one again without special rights.
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    fake.boxAnswers = {kAnswerOk};
    // The result is held until the limit and the signal are back to normal. An assertion that left
    // the test before that would leave the later tests with a 1000-byte limit.
    bool saved = saveFile();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(saved);
    EXPECT_EQ(editor.clean, 0);
    // The new text has to go to another file first: writing over this one in place would have lost
    // the old bytes before the error came.
    EXPECT_EQ(readBytes(editor.filePath), kSystem);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"sys.bss"}));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "Could not save " + editor.filePath + ": File too large.");
}

TEST_F(FileCommands, SavesUnderTheLongestFileName) {
    // 251 + 4 = 255 characters, the usual limit for one file name on Linux. A temporary name made
    // by adding to this one would be too long to create. The path is set directly, as Save As
    // would refuse it for its length.
    std::string name = std::string(251, 'n') + ".bss";
    editor.filePath = (dir / name).string();
    ASSERT_TRUE(saveFile());
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{name}));
}

// Renaming a finished file over the link's own path would replace the link with a plain file and
// leave real.bss old, so the save must work on the link's target.
TEST_F(FileCommands, SavingThroughALinkKeepsTheLink) {
    openSystem("real.bss", kSystem);
    fs::create_symlink(dir / "real.bss", dir / "link.bss");
    editor.filePath = (dir / "link.bss").string();
    nodeAt("1C")->description = "Through the link";
    ASSERT_TRUE(saveFile());
    EXPECT_TRUE(fs::is_symlink(dir / "link.bss"));
    EXPECT_NE(readBytes(dir / "real.bss").find("Through the link"), std::string::npos);
}

// Only the end of the name counts, in either case of letters: "card.BSS" is kept, while
// "card.bss.txt" gets a second ".bss". "c" is shorter than the extension itself, so comparing the
// end must allow for that.
TEST_F(FileCommands, SaveAsAppendsTheExtensionByTheRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"card", "card.bss"},
        {"card.BSS", "card.BSS"},
        {"card.bss.txt", "card.bss.txt.bss"},
        {"c", "c.bss"},
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        editor.clean = 0;
        fake.saveAnswers = {{(dir / typed).string(), typed}};
        ASSERT_TRUE(saveFileAs());
        EXPECT_EQ(editor.filePath, (dir / expected).string());
        EXPECT_EQ(editor.fileName, expected);
        EXPECT_EQ(editor.fileDir, dir.string());
        EXPECT_EQ(editor.clean, 1);
        EXPECT_EQ(readBytes(dir / expected), written());
        EXPECT_EQ(fake.title, std::string("Vantrel - ") + expected);
    }
}

// The file dialog saw "card", which does not exist, so it had no reason to ask about "card.bss".
// The command has to ask once it has added the extension.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingTheFileWithTheAddedExtension) {
    writeBytes(dir / "card.bss", "old");
    fake.saveAnswers = {{(dir / "card").string(), "card"}};
    fake.boxAnswers = {kAnswerNo};
    EXPECT_FALSE(saveFileAs());
    EXPECT_EQ(readBytes(dir / "card.bss"), "old");
    EXPECT_EQ(fake.boxes.at(0).text,
              (dir / "card.bss").string() + " already exists.\nDo you want to replace it?");
    // No leaves the system without a path, so a plain save would still ask for one.
    EXPECT_TRUE(editor.filePath.empty());

    fake.saveAnswers = {{(dir / "card").string(), "card"}};
    fake.boxAnswers = {kAnswerYes};
    EXPECT_TRUE(saveFileAs());
    EXPECT_EQ(readBytes(dir / "card.bss"), written());
}

// The name is taken over before the write is tried, so the title shows ro.bss even though the
// write failed; clean stays 0 because nothing reached the disk.
TEST_F(FileCommands, SaveAsToAReadOnlyFileKeepsTheNewNameAndSaysSo) {
    writeBytes(dir / "ro.bss", "old");
    ::chmod((dir / "ro.bss").c_str(), 0444);
    editor.clean = 0;
    fake.saveAnswers = {{(dir / "ro.bss").string(), "ro.bss"}};
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(saveFileAs());
    EXPECT_EQ(readBytes(dir / "ro.bss"), "old");
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(fake.title, "Vantrel - ro.bss");
    // The one box is the failure. The typed name already had its extension, so there is no replace
    // question from the command.
    EXPECT_EQ(fake.boxes.size(), 1u);
}

TEST_F(FileCommands, SaveUsesThePathOrAsksForOne) {
    editor.fileDir = "/start";
    // No answer is queued, which the fake dialog treats as Cancel.
    EXPECT_FALSE(save()) << "no path and the dialog is cancelled";
    EXPECT_EQ(fake.dialogStartDirs, (std::vector<std::string>{"/start"}));

    openSystem("sys.bss", kSystem);
    editor.clean = 0;
    EXPECT_TRUE(save());
    EXPECT_EQ(fake.count("chooseSaveFile"), 0);
    EXPECT_EQ(editor.clean, 1);
}

TEST_F(FileCommands, OpenRunsNewThenLoadsAndShowsTheFile) {
    std::string path = file("sys.bss", kSystem);
    // The modes are set away from what opening should leave, so the values of 1 checked below can
    // only come from the command.
    editor.editorMode = 0;
    editor.weOpen = 0;
    editor.constructive = 0;
    editor.fileDir = "/previous";
    fake.openAnswers = {{path, "sys.bss"}};
    EXPECT_TRUE(openFile(false));
    EXPECT_EQ(newCommands, 1);
    EXPECT_EQ(fake.dialogStartDirs, (std::vector<std::string>{"/previous"}));
    EXPECT_EQ(editor.filePath, path);
    EXPECT_EQ(editor.fileName, "sys.bss");
    EXPECT_EQ(editor.fileDir, dir.string());
    EXPECT_EQ(written(), kSystem);
    EXPECT_EQ(editor.rootPage, RootPage::CardSummary);
    EXPECT_EQ(editor.weOpen, 1);
    EXPECT_EQ(editor.constructive, 1);
    EXPECT_EQ(fake.count("resetScroll"), 1);
    EXPECT_EQ(fake.count("refreshView"), 1);
    EXPECT_EQ(fake.count("invalidateView 1"), 1);

    // After New the dialog still starts where the last file was.
    fake.onCommand(kCmdNew);
    // The queued answer was used up by the first open, so this dialog is cancelled; it is run only
    // to record its start directory.
    EXPECT_FALSE(openFile(false));
    EXPECT_EQ(fake.dialogStartDirs.back(), dir.string());
}

// The file is chosen first, then New runs, and only then is the file read. A refusal at New must
// therefore end the command with the unsaved edit still in place.
TEST_F(FileCommands, OpenStopsWhenNewIsCancelled) {
    openSystem("mine.bss", kSystem);
    nodeAt("1C")->description = "Unsaved";
    editor.clean = 0;
    cancelNew = true;
    std::string other = file("other.bss", crlf({"002C=YYYYYYY608Other"}));
    fake.openAnswers = {{other, "other.bss"}};
    EXPECT_FALSE(openFile(false));
    EXPECT_EQ(newCommands, 1);
    EXPECT_EQ(nodeAt("2C"), nullptr) << "the chosen file is not read into the open system";
    EXPECT_EQ(nodeAt("1C")->description, "Unsaved");
    EXPECT_EQ(editor.fileName, "mine.bss");
    EXPECT_EQ(editor.clean, 0);
}

// The first line is good and the second is not, so a node for 1C may exist when reading fails. It
// must not stay behind as half a system. New has already run, so there is no earlier system to
// return to.
TEST_F(FileCommands, FailedOpenLeavesAnEmptySystem) {
    std::string bad = file("bad.bss", crlf({"001C=NYYYYYY516x", "garbage"}));
    fake.openAnswers = {{bad, "bad.bss"}};
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(openFile(false));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Error opening file."}));
    EXPECT_EQ(editor.root->firstChild, nullptr);
    EXPECT_TRUE(editor.fileName.empty());
    EXPECT_EQ(fake.count("refreshView"), 0);
}

// Nodes in the merged file replace those at the same calls, nodes it does not mention stay, and
// its includes are added after the ones already listed.
TEST_F(FileCommands, MergeCombinesTheFileWithTheOpenSystem) {
    file("conventions/first.bss", crlf({"*00{First}=NYYYYYY", "001N2C=YYYYYYYD08Stayman"}));
    file("conventions/second.bss", crlf({"*00{Second}=NYYYYYY", "001N2D=YYYYYYYA58Transfer"}));
    openSystem("sys.bss", kSystem + crlf({"+first.bss"}));
    // A node the first include made is changed so that reloading it shows.
    nodeAt("1N2C")->description = "edited";
    // It lies in merge/, yet its include is found in conventions/, so includes are not looked up
    // beside the file that names them.
    std::string other =
        file("merge/other.bss",
             crlf({"*00=NYYYYYY", "001C=NYYYYYY908", "002C=NYYYYYY608Two clubs", "+second.bss"}));
    fake.openAnswers = {{other, "other.bss"}};
    EXPECT_TRUE(openFile(true));
    EXPECT_EQ(newCommands, 0);
    EXPECT_EQ(editor.fileName, "sys.bss");
    EXPECT_EQ(editor.fileDir, dir.string()) << "Merge keeps the names";
    EXPECT_STREQ(editor.root->qualifier, "") << "a root line without a name clears the name";
    EXPECT_TRUE(editor.root->description.empty());
    CallNode* c = nodeAt("1C");
    // 9 is the digit after the seven flags in the merged line; kSystem has 5 there.
    EXPECT_EQ(c->disposition, 9);
    EXPECT_TRUE(c->description.empty()) << "an empty description clears the old one";
    EXPECT_EQ(nodeAt("1C1D")->description, "Negative");
    EXPECT_EQ(nodeAt("2C")->description, "Two clubs");
    ASSERT_EQ(includeCount(), 2);
    EXPECT_STREQ(editor.includeList->next->title, "Second");
    EXPECT_EQ(nodeAt("1N2C")->description, "Stayman") << "every include was loaded again";
    EXPECT_NE(nodeAt("1N2D"), nullptr);
    EXPECT_EQ(editor.clean, 0) << "the merged system is not on disk";
}

// A merge that fails midway must undo everything it touched: tree, include list, carding, and the
// pointers the editor holds into the tree.
TEST_F(FileCommands, FailedMergeLeavesTheSystemAsItWas) {
    file("conventions/first.bss", crlf({"*00{First}=NYYYYYY", "001N2C=YYYYYYYD08Stayman"}));
    openSystem("sys.bss", kSystem + crlf({"%" + std::string(58, 'C') + "Ours", "+first.bss"}));
    editor.baseCardName = "card.bss"; // as the card chooser sets it
    editor.clean = 0;
    // Both point at nodes of the open tree. After the failure they must point at the same calls in
    // the restored tree, not at nodes of the discarded copy.
    editor.current = nodeAt("1C1D");
    editor.copySource = nodeAt("1C");
    const std::string before = written();
    // Equal text would also come from a rebuilt tree; the address tells the two apart.
    const CallNode* oldRoot = editor.root;

    // The merged file is read in part (its first lines change the tree, its carding line the
    // agreements) before its missing include fails it.
    std::string other =
        file("other.bss", crlf({"*00{Other}=NYYYYYY", "001C=NYYYYYY908Overwritten", "003C=NYYYYYY608New",
                                "%" + std::string(58, 'D') + "Theirs", "+absent.bss"}));
    fake.openAnswers = {{other, "other.bss"}};
    // Two boxes are expected, first for the missing include and then for the open that failed
    // because of it.
    fake.boxAnswers = {kAnswerOk, kAnswerOk};
    EXPECT_FALSE(openFile(true));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"File not found: conventions/absent.bss", "Error opening file."}));
    EXPECT_EQ(newCommands, 0);

    EXPECT_EQ(editor.root, oldRoot) << "the merge was made on a copy; the system itself is back";
    EXPECT_EQ(written(), before);
    EXPECT_STREQ(editor.root->qualifier, "Demo");
    EXPECT_EQ(nodeAt("1C")->description, "Strong");
    EXPECT_EQ(nodeAt("3C"), nullptr);
    EXPECT_EQ(nodeAt("1N2C")->origin, kOriginIncluded);
    EXPECT_EQ(nodeAt("1N2C")->includeEntry, editor.includeList)
        << "included nodes point into the restored list";
    ASSERT_EQ(includeCount(), 1);
    EXPECT_STREQ(editor.includeList->title, "First");
    EXPECT_EQ(editor.baseCardName, "card.bss");
    EXPECT_EQ(editor.cardingPresent, 1);
    EXPECT_STREQ(carding->description, "Ours");
    // The C letters of our carding line read back as 2 here and in the signals below, so a D left
    // over from the merged file would show.
    EXPECT_EQ(carding->leadTables[kLeadSuits]->choice, 2);
    EXPECT_EQ(carding->signals[1][2][2], 2);
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(editor.current, nodeAt("1C1D"));
    EXPECT_EQ(editor.copySource, nodeAt("1C"));
    EXPECT_EQ(editor.fileName, "sys.bss");
}

TEST_F(FileCommands, DialogPathsLongerThanTheStateHoldsAreRefused) {
    // A cut path would name another file: neither Open nor Save As takes one.
    openSystem("sys.bss", kSystem);
    editor.clean = 0;
    // The file name alone has 264 characters, so the path is over the limit wherever the scratch
    // directory lies. No such file is needed: the length is checked before the disk is used.
    const std::string longPath = (dir / std::string(260, 'n')).string() + ".bss";
    fake.saveAnswers = {{longPath, "long.bss"}};
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(saveFileAs());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Error");
    EXPECT_NE(fake.boxes[0].text.find("longer than 255 characters"), std::string::npos) << fake.boxes[0].text;
    EXPECT_EQ(editor.filePath, (dir / "sys.bss").string());
    EXPECT_EQ(editor.fileName, "sys.bss");
    EXPECT_EQ(editor.clean, 0);

    fake.boxes.clear();
    fake.openAnswers = {{longPath, "long.bss"}};
    fake.boxAnswers = {kAnswerOk};
    EXPECT_FALSE(openFile(false));
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_NE(fake.boxes[0].text.find("longer than 255 characters"), std::string::npos) << fake.boxes[0].text;
    EXPECT_EQ(newCommands, 0) << "the open system is not given up for a file that cannot be named";
    EXPECT_EQ(nodeAt("1C")->description, "Strong");
    EXPECT_EQ(editor.fileName, "sys.bss");
}

namespace {

// Sets the file's modification time `seconds` from now.
void touch(const fs::path& path, int seconds) {
    // Access and modification time are both set, in whole seconds. An offset such as 100 keeps the
    // new time apart from that of a file written a moment ago.
    timespec times[2] = {{::time(nullptr) + seconds, 0}, {::time(nullptr) + seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// The save compares the file with what it was when last read or written. Size, time and identity
// each have a case, since any one of them alone can miss a change.
TEST_F(FileCommands, SaveAsksBeforeReplacingAFileThatChangedOnDisk) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change; // what another program did to the file
    };
    const Case cases[] = {
        {"written: another size",
         [](const fs::path& p) { writeBytes(p, kSystem + crlf({"002C=NYYYYYY608Theirs"})); }},
        {"touched: the same bytes at another time", [](const fs::path& p) { touch(p, 100); }},
        {"replaced by another file of the same size and time",
         [](const fs::path& p) {
             // Made in the same directory, so the rename stays on one file system. Both files
             // exist together until then, so the new one cannot have the old one's inode number.
             const fs::path other = p.parent_path() / "theirs.tmp";
             writeBytes(other, readBytes(p));
             struct stat st {};
             ::stat(p.c_str(), &st);
             // The full timespec is copied, nanoseconds included; whole seconds would let the time
             // give the change away and the case would no longer test identity.
             timespec times[2] = {st.st_mtim, st.st_mtim};
             ::utimensat(AT_FDCWD, other.c_str(), times, 0);
             fs::rename(other, p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openSystem("our system.bss", kSystem);
        c.change(editor.filePath);
        const std::string theirs = readBytes(editor.filePath);
        nodeAt("1C")->description = "Ours";
        editor.clean = 0;

        fake.boxAnswers = {kAnswerCancel};
        EXPECT_FALSE(saveFile());
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "our system.bss has changed on disk since you opened it.");
        EXPECT_EQ(fake.boxes[0].caption, "Message");
        EXPECT_EQ(fake.boxes[0].buttons, BoxButtons::OverwriteCancel);
        EXPECT_EQ(readBytes(editor.filePath), theirs) << "Cancel writes nothing";
        EXPECT_EQ(editor.clean, 0);

        // Cancel did not accept the change on disk, so the same save asks again and needs its own
        // answer.
        fake.boxAnswers = {kAnswerOk};
        EXPECT_TRUE(saveFile());
        EXPECT_EQ(readBytes(editor.filePath), written()) << "Overwrite";
        EXPECT_EQ(editor.clean, 1);
        // What we wrote ourselves is no change on disk.
        editor.clean = 0;
        EXPECT_TRUE(saveFile());
        // Two boxes in all, the cancelled one and the overwritten one; the third save added none.
        EXPECT_EQ(fake.boxes.size(), 2u);
        fake.boxes.clear();
    }
}

// No answers are queued, and the empty box list at the end covers all four saves at once.
TEST_F(FileCommands, NoChangeQuestionWhereNothingOnDiskWouldBeLost) {
    // Unchanged since it was read.
    openSystem("sys.bss", kSystem);
    EXPECT_TRUE(saveFile());
    // Gone from disk: the save makes it again.
    fs::remove(editor.filePath);
    // This also records the new file's state, which the touch below then makes out of date.
    EXPECT_TRUE(saveFile());
    EXPECT_EQ(readBytes(editor.filePath), written());
    // The host's close command is never held up by a question.
    touch(editor.filePath, 100);
    EXPECT_TRUE(saveFile(true));
    // Save As onto the changed file: the file dialog asked already.
    touch(editor.filePath, 200);
    fake.saveAnswers = {{editor.filePath, "sys.bss"}};
    EXPECT_TRUE(saveFileAs());
    EXPECT_TRUE(fake.boxes.empty());
}

// Merge reads a second file, but later saves still go to sys.bss, so the disk state they compare
// with must remain that of sys.bss.
TEST_F(FileCommands, MergedFileIsNotTakenForTheOpenFile) {
    openSystem("sys.bss", kSystem);
    const std::string other = file("other.bss", crlf({"002C=NYYYYYY608Two clubs"}));
    ASSERT_TRUE(mergeSystemFile(other));
    touch(editor.filePath, 100);
    fake.boxAnswers = {kAnswerCancel};
    EXPECT_FALSE(saveFile());
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].text, "sys.bss has changed on disk since you opened it.");
}
