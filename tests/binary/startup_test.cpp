// Start-up and shutdown of the editor binary, run as a user or the host runs it: on the
// offscreen platform, in a private data directory, observed through the screenshot and the
// state file that the binary writes once its start-up is complete.
#include "child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A status of -1 means there was no exit code: the pipe could not be made, or a signal ended the
// child. No test expects it, so a crash of the editor fails every comparison with 0, 1 or 2.
struct Outcome {
    int status = -1;
    std::string out; // standard output and standard error together
};

// A test puts system files and a bookmark in place, runs the binary to its end and then reads what
// that run left in dir and data. state() and shotSize() read fixed names, so they show the latest
// run that wrote state.txt and shot.png; a test that runs the editor twice must read them again.
class EditorStart : public EditorSandbox {
  protected:
    // Runs `program` with `args` in an environment of its own: the offscreen platform, and a
    // configuration home and runtime directory inside the test's directory.
    Outcome run(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd = {}) {
        // The variables are taken out before three of them are set again, so that no name has two
        // entries. DISPLAY and WAYLAND_DISPLAY stay out, which keeps the run independent of the
        // desktop it is started from.
        std::vector<std::string> env = environmentWithout(
            {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"});
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
        env.push_back("XDG_RUNTIME_DIR=" + (dir / "runtime").string());
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        // Both arrays are made before fork(), so the child has only system calls left to do. The
        // program is the first word because execve() below starts argv[0] as a path; it does not
        // search PATH.
        std::vector<char*> argv = nullTerminated(words);
        std::vector<char*> envp = nullTerminated(env);

        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_t child = fork();
        if (child == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            // 126 and 127 stand for a directory that cannot be entered and a program that cannot
            // be started. They lie outside the codes 0, 1 and 2 that the tests expect of the
            // editor.
            if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
            execve(argv[0], argv.data(), envp.data());
            // The child is still a copy of the test process here: exit() would flush the inherited
            // stdio buffers and run the exit handlers a second time.
            _exit(127);
        }
        // read() reports the end only when no write end is open any more. With the parent's own
        // copy left open, the loop below would never finish.
        close(fds[1]);
        Outcome outcome;
        char buffer[4096];
        ssize_t got;
        // The output is drained before waitpid(): a child that writes more than the pipe holds
        // blocks until someone reads, and waiting for it first would hang both.
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
            outcome.out.append(buffer, static_cast<std::size_t>(got));
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }

    // Starts the editor with `commandLine` (our options first), takes its screenshot and state
    // once the start-up is complete, and lets it end.
    Outcome start(const std::vector<std::string>& commandLine) {
        std::vector<std::string> args{"--data-dir",   data.string(),
                                      "--screenshot", (dir / "shot.png").string(),
                                      "--state-file", (dir / "state.txt").string()};
        args.insert(args.end(), commandLine.begin(), commandLine.end());
        return run(VANTREL_BINARY, args);
    }

    // Each line is cut at its first '=', so a value may hold further ones, and a line without any
    // is skipped. A key that repeats keeps its last value, except box.
    std::map<std::string, std::string> state() {
        std::map<std::string, std::string> values;
        std::istringstream in(readBytes(dir / "state.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq);
            // A second box gets the number of entries stored so far as its suffix: with 20 keys in
            // the map it becomes box20. The number only keeps the boxes apart and does not count
            // them; the first stays under plain box.
            if (key == "box" && values.count(key)) key += std::to_string(values.size());
            values[key] = line.substr(eq + 1);
        }
        return values;
    }

    // The screenshot's size from the PNG header.
    std::pair<int, int> shotSize() {
        const std::string png = readBytes(dir / "shot.png");
        // A PNG begins with an 8-byte signature that has PNG at bytes 1 to 3. The header chunk's
        // length and type take 8 more, so the width is at byte 16 and the height at 20. A file
        // under 24 bytes gives 0 by 0, which matches no expected size.
        if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
        auto be32 = [&](std::size_t at) {
            // The bytes are big-endian: 00 00 02 B6 gives 2 * 256 + 182 = 694. Without the cast a
            // byte such as B6 would be negative where char is signed and would spoil the higher
            // bytes.
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
        };
        return {be32(16), be32(20)};
    }

    void writeFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Writes the whole settings file anew. The path points into data, and the file it names need
    // not exist: some tests leave it out to see what the editor does then.
    void bookmark(const std::string& name, const std::string& auction) {
        writeFile(data / "quorlin.ini", "[BOOKMARK]\r\nFILE_NAME=" + name + "\r\nFILE_PATH=" +
                                            (data / name).string() + "\r\nAUCTION=" + auction + "\r\n");
    }
};

const char* const kSystem = "*00{Test system}=NYYYYYY\r\n"
                            "001C=NYYYYYY238One club\r\n"
                            "001C1H=NYYYYYY548One heart\r\n";

} // namespace

TEST_F(EditorStart, EmptyCommandLineReopensTheBookmarkInTheEditor) {
    writeFile(data / "sys.bss", kSystem);
    bookmark("sys.bss", "001C");
    Outcome outcome = start({});
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    auto s = state();
    EXPECT_EQ(s["editorMode"], "1");
    EXPECT_EQ(s["fileName"], "sys.bss");
    EXPECT_EQ(s["current"], "1C");
    EXPECT_EQ(s["title"], "Vantrel - sys.bss");
    EXPECT_EQ(s["client"], "694x379");
    EXPECT_EQ(s["aboutBoxes"], "1");
    auto [width, height] = shotSize();
    EXPECT_EQ(width, 694);
    EXPECT_GT(height, 379); // the menu bar above the client area
}

TEST_F(EditorStart, QuotedPathOpensInTheViewer) {
    writeFile(data / "my system.bss", kSystem);
    bookmark("other.bss", "001C");
    // No shell stands between the test and the binary, so the quotes reach the editor as part of
    // the argument and it has to strip them itself.
    Outcome outcome = start({"\"" + (data / "my system.bss").string() + "\""});
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    auto s = state();
    EXPECT_EQ(s["editorMode"], "0");
    EXPECT_EQ(s["fileName"], "my system.bss");
    EXPECT_EQ(s["filePath"], (data / "my system.bss").string());
    EXPECT_EQ(s["fileDir"], data.string());
    EXPECT_EQ(s["systemName"], "Test system");
    EXPECT_EQ(s["current"], "");
    EXPECT_EQ(s["rootPage"], "1");
    EXPECT_EQ(s["weOpen"], "1");
    EXPECT_EQ(s["constructive"], "1");
    EXPECT_EQ(s["title"], "Vantrel - my system.bss");
    EXPECT_EQ(s["client"], "394x450");
    EXPECT_EQ(shotSize().first, 394);
}

TEST_F(EditorStart, BareFileNameIsTakenFromTheStartingDirectory) {
    writeFile(dir / "here" / "mine.bss", kSystem);
    bookmark("sys.bss", "001C1H");
    const std::vector<std::string> options{"--data-dir",   data.string(),
                                           "--screenshot", (dir / "shot.png").string(),
                                           "--state-file", (dir / "state.txt").string()};
    auto withFile = [&](const std::string& file) {
        std::vector<std::string> args = options;
        args.push_back(file);
        return args;
    };
    // run() is called directly since start() cannot set the starting directory. mine.bss exists
    // only in here, so a look-up in the data directory would not find it.
    Outcome outcome = run(VANTREL_BINARY, withFile("mine.bss"), dir / "here");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    auto s = state();
    EXPECT_EQ(s["filePath"], (dir / "here" / "mine.bss").string());
    EXPECT_EQ(s["systemName"], "Test system");
    EXPECT_EQ(s["current"], "");
    EXPECT_EQ(s["editorMode"], "0");

    // A file named that cannot be loaded says why once the window stands, instead of opening
    // an empty system as if all was well.
    Outcome missing = run(VANTREL_BINARY, withFile("gone.bss"), dir / "here");
    // Status 1 tells this from a command line that is refused with 2: the window, the state file
    // and the screenshot are still made.
    EXPECT_EQ(missing.status, 1) << missing.out;
    const std::string why = "Error: File not found: " + (dir / "here" / "gone.bss").string();
    EXPECT_NE(missing.out.find("vantrel: " + why), std::string::npos) << missing.out;
    s = state();
    EXPECT_EQ(s["box"], why);
    EXPECT_EQ(s["visible"], "1");
    EXPECT_EQ(s["title"], "Vantrel - Untitled bidding system");
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST_F(EditorStart, MissingStartupFileOpensAnEmptySystemWithoutAMessage) {
    bookmark("gone.bss", "001C");
    Outcome outcome = start({});
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    auto s = state();
    EXPECT_EQ(s["fileName"], "");
    EXPECT_EQ(s["title"], "Vantrel - Untitled bidding system");
    // count() is used because s["box"] gives an empty string both for a missing key and for an
    // empty value.
    EXPECT_EQ(s.count("box"), 0u) << s["box"];
}

TEST_F(EditorStart, HostedStartShowsNoAboutBoxAndWritesSettingsOnlyInTheWorkMode) {
    struct Case {
        std::string mode;
        bool settingsWritten;
    };
    for (const Case& c : {Case{"0", false}, Case{"1", false}, Case{"2", true}}) {
        // Each round starts without the settings file, so that the check at its end speaks for
        // this mode and not for an earlier round.
        fs::remove(data / "quorlin.ini");
        Outcome outcome = start({"-B" + c.mode, "4711"});
        ASSERT_EQ(outcome.status, 0) << outcome.out;
        auto s = state();
        EXPECT_EQ(s["hosted"], "1");
        EXPECT_EQ(s["hostMode"], c.mode);
        EXPECT_EQ(s["aboutBoxes"], "0");
        EXPECT_EQ(s["editorMode"], "0");
        EXPECT_EQ(s["rootPage"], "1");
        EXPECT_EQ(fs::exists(data / "quorlin.ini"), c.settingsWritten) << "mode " << c.mode;
    }
    // Stand-alone writes them too.
    Outcome outcome = start({});
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(fs::exists(data / "quorlin.ini"));
}

TEST_F(EditorStart, TemporaryCardIsLoadedDeletedAndCountsAsUnsaved) {
    writeFile(data / "KVZQZTEMPFILE.bss", "*00{My card}=NYYYYYY\r\n001C=NYYYYYY238One club\r\n");
    bookmark("KVZQZTEMPFILE.bss", "00");
    Outcome outcome = start({"-B2", "4711"});
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    auto s = state();
    EXPECT_FALSE(fs::exists(data / "KVZQZTEMPFILE.bss"));
    EXPECT_EQ(s["systemName"], "My card");
    EXPECT_EQ(s["fileName"], "");
    EXPECT_EQ(s["filePath"], "");
    EXPECT_EQ(s["clean"], "0");
    EXPECT_EQ(s["title"], "Vantrel - Untitled bidding system");
    // The expected text holds a backslash and an n, not line breaks. The state file escapes them,
    // which keeps a box on the one line that state() reads.
    EXPECT_EQ(s["box"],
              "Message: The temporary convention card that was saved when you logged off KVZ has been "
              "loaded.\\n\\n You must Save your convention card (via the Save command on the File menu "
              "before you can use it.");
    // Nobody is there to answer in a screenshot run: the box is reported instead.
    EXPECT_NE(outcome.out.find("vantrel: Message: The temporary convention card"), std::string::npos);
}

TEST_F(EditorStart, TemporaryCardIsOnlyTakenInTheWorkMode) {
    writeFile(data / "KVZQZTEMPFILE.bss", "*00{My card}=NYYYYYY\r\n");
    bookmark("KVZQZTEMPFILE.bss", "00");
    // Same file name and bookmark as in the test above, but without -B2: the card stays on disk
    // and counts as saved.
    Outcome outcome = start({});
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(fs::exists(data / "KVZQZTEMPFILE.bss"));
    EXPECT_EQ(state()["clean"], "1");
}

TEST_F(EditorStart, CommandLinesThatCannotBeTakenEndAtOnce) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"-Bx", "4711"}, "-B needs the host mode digit"},
        {{"-B2"}, "-B needs the host mode digit"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", (dir / "missing").string()}, "cannot use the data directory"},
        // Unknown options and stray arguments are never joined into a path.
        {{"--data-dir", data.string(), "a.bss", "b.bss"}, "the editor opens one FILE, not 2"},
        {{"--data-dir", data.string(), "--verbose"}, "unknown option --verbose"},
        {{"--data-dir", data.string(), "-B2", "4711", "a.bss"}, "an editor started with -B opens no FILE"},
    };
    for (const Case& c : cases) {
        // start() would put a --data-dir in front of each case and so hide the cases that are
        // about that option.
        Outcome outcome = run(VANTREL_BINARY, c.args);
        EXPECT_EQ(outcome.status, 2) << c.args[0];
        EXPECT_NE(outcome.out.find(c.message), std::string::npos) << outcome.out;
        EXPECT_FALSE(fs::exists(data / "quorlin.ini"));
    }
    Outcome usage = run(VANTREL_BINARY, {"--verbose"});
    EXPECT_NE(usage.out.find("Usage: vantrel"), std::string::npos) << usage.out;
}

TEST_F(EditorStart, OptionValuesMayFollowAnEqualsSign) {
    writeFile(data / "sys.bss", kSystem);
    Outcome outcome =
        run(VANTREL_BINARY, {"--data-dir=" + data.string(), "--screenshot=" + (dir / "shot.png").string(),
                             "--state-file=" + (dir / "state.txt").string(), (data / "sys.bss").string()});
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    auto s = state();
    EXPECT_EQ(s["dataDir"], data.string());
    EXPECT_EQ(s["systemName"], "Test system");
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST_F(EditorStart, RelativePathsAreTakenFromTheStartingDirectory) {
    // The screenshot and the state file land beside the FILE named relative to where the
    // editor was started, not in the data directory it changes to.
    writeFile(dir / "here" / "sys.bss", kSystem);
    Outcome outcome = run(VANTREL_BINARY,
                          {"--data-dir", data.string(), "--screenshot", "here/shot.png", "--state-file",
                           "here/state.txt", "here/sys.bss"},
                          dir);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(fs::exists(dir / "here" / "shot.png"));
    ASSERT_TRUE(fs::exists(dir / "here" / "state.txt"));
    // Paths resolved only after the change of directory would have ended up here.
    EXPECT_FALSE(fs::exists(data / "here"));
    // state() reads dir/state.txt only, so the file is moved there first.
    fs::rename(dir / "here" / "state.txt", dir / "state.txt");
    EXPECT_EQ(state()["filePath"], (dir / "here" / "sys.bss").string());

    // The 255-byte limit holds for the path as it is kept: a relative FILE from a deep
    // directory is refused when it becomes too long, instead of losing the bookmark later.
    fs::path deep = dir;
    // Each pass adds 41 bytes, a slash and forty letters. The length is made of several short
    // names because a file system limits a single name as well.
    while (deep.string().size() < 240)
        deep /= std::string(40, 'd');
    fs::create_directories(deep / "sub");
    writeFile(deep / "sub" / "sys.bss", kSystem);
    // The first run may have left settings behind; with those in place the last check would say
    // nothing about the refused start.
    fs::remove(data / "quorlin.ini");
    Outcome tooLong = run(VANTREL_BINARY, {"--data-dir", data.string(), "sub/sys.bss"}, deep);
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_NE(tooLong.out.find("the path is longer than 255 bytes: " + (deep / "sub" / "sys.bss").string()),
              std::string::npos)
        << tooLong.out;
    EXPECT_FALSE(fs::exists(data / "quorlin.ini"));
}

TEST_F(EditorStart, StateFileThatCannotBeWrittenEndsWithStatusOne) {
    Outcome outcome =
        run(VANTREL_BINARY, {"--data-dir", data.string(), "--screenshot", (dir / "shot.png").string(),
                             "--state-file", (dir / "absent" / "state.txt").string()});
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_NE(outcome.out.find("cannot write the state file " + (dir / "absent" / "state.txt").string()),
              std::string::npos)
        << outcome.out;
    // The run that fails on the state file leaves neither a screenshot nor settings behind.
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    EXPECT_FALSE(fs::exists(data / "quorlin.ini"));
}
