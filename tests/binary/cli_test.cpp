// The editor binary's command-line modes, run as a user runs them: no display, no window.
#include "child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts the built program as a child process and judges it from outside, by exit status, captured
// output and the files it leaves. The fixture gives each test its own directory under /tmp; tests
// put small system files there with write(), start the program with run() and compare the Outcome.
// Status 0 stands for success, and 1 and 2 separate a failed result from a start that was refused,
// except that --find counts no match as 1 and trouble as 2. Exact texts and bytes are compared in
// many places, so a change to a message or to the sample data has to be made here as well.
const fs::path kData = VANTREL_TEST_DATA;

// What one child process left behind. The status stays -1 when the process could not be started, a
// value that no exit status or signal maps to.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
  protected:
    // mkdtemp writes the unique name over the XXXXXX in place, so the pattern has to be a writable
    // array and not a pointer to a literal. A failure here is fatal and gtest then skips the test
    // body, so no test runs with an empty `dir`.
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail a test whose checks have passed.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Runs the editor with `args`, without any display in its environment, with the variables
    // of `extraEnv` ("NAME=value") added; `program` in place of the editor when given.
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                const std::string& program = VANTREL_BINARY) {
        // Removing these three first makes the outcome independent of the desktop the tests are
        // run from. A test that needs a Qt platform hands QT_QPA_PLATFORM back through `extraEnv`.
        std::vector<std::string> env = environmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
        for (const std::string& extra : extraEnv) {
            // The name keeps its '=', so LD_DEBUG=libs replaces an inherited LD_DEBUG=... but
            // leaves a variable such as LD_DEBUG_OUTPUT alone. Each extra must contain an '=':
            // without one the name would be empty and match every entry of the environment.
            std::string name = extra.substr(0, extra.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(extra);
        }
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        // posix_spawn takes arrays of char* that end in a null pointer. Such pointers own nothing,
        // so the strings in `words` and `env` have to stay alive and unchanged until the spawn
        // call has returned.
        std::vector<char*> argv = nullTerminated(words);
        std::vector<char*> envp = nullTerminated(env);

        std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files and not to pipes, so the child can write any amount while the
        // parent just waits; a full pipe with nobody reading would block both. O_TRUNC lets
        // several runs in one test reuse the two names without leftovers from the run before.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome result;
        // The program is given as a path, since posix_spawn does not search PATH, and 0 is its
        // success value.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A death by signal is reported the way a shell does it: an abort, signal 6, gives
            // 134. A crash therefore cannot be mistaken for the statuses 0, 1 and 2 that the tests
            // expect.
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        // The text is copied into the result before the next run truncates the files, so a test
        // can hold several Outcomes side by side.
        result.out = readBytes(outPath);
        result.err = readBytes(errPath);
        return result;
    }

    // Makes the parent directories too, so "data/conventions/x.bss" needs no preparation, and
    // returns the full path to pass as an argument. The bytes go out unchanged, which matters
    // where a test is about CR LF or a single non-ASCII byte.
    std::string write(const std::string& relative, const std::string& bytes) {
        fs::path p = dir / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a child process reads it.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    fs::path dir;
};

} // namespace

TEST_F(Cli, VersionAndHelp) {
    Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so this line has to follow each change of the version number.
    EXPECT_EQ(version.out, "Vantrel Version 1.2.5\n");

    Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vantrel --check [--data-dir DIR] FILE..."), std::string::npos);
    EXPECT_NE(help.out.find("N is the number of calls"), std::string::npos);
    // Every option the editor takes.
    for (const char* option : {"-B<mode><port>", "--data-dir DIR", "--screenshot FILE", "--state-file FILE",
                               "--unattended", "\n  --  "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// None of the files named in the cases is created by the test, yet each message is about the
// arguments: they are judged before a file is opened.
TEST_F(Cli, ArgumentsThatCannotBeTakenEndWithTheUsageAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--convert", "only-one.bss"}, "--convert needs IN and OUT"},
        {{"--check", "--verbose", "a.bss"}, "unknown option --verbose"},
        {{"--check", "a.bss", "--convert"}, "only one of --check"},
        {{"--check", "--data-dir"}, "--data-dir needs a value"},
        {{"--check", "--state-file", "s.txt", "a.bss"}, "the command-line modes take no"},
        // The editor's own arguments are read before any window system is needed.
        {{"a.bss", "b.bss"}, "the editor opens one FILE, not 2"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"--data-dir"}, "--data-dir needs a value"},
    };
    for (const Case& c : cases) {
        Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, 2) << c.message;
        // rfind with position 0 tests for a prefix, so the message has to be the very first thing
        // on standard error, ahead of the usage. Standard output stays empty, which keeps the
        // usage out of the results a script may be collecting.
        EXPECT_EQ(outcome.err.rfind("vantrel: " + c.message, 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find("Usage: vantrel"), std::string::npos);
        EXPECT_TRUE(outcome.out.empty());
    }
    // --data-dir=DIR is --data-dir DIR.
    std::string demo = (kData / "demo" / "demo.bss").string();
    Outcome ok = run({"--check", "--data-dir=" + (kData / "demo").string(), demo});
    EXPECT_EQ(ok.status, 0) << ok.err;
    // The counts belong to the sample demo.bss. Other tests expect the same line, so an edit to
    // the sample touches them as well.
    EXPECT_EQ(ok.out, demo + ": ok, 13 calls, 2 includes\n");
}

TEST_F(Cli, CheckSaysWhatAFileThatIsNoSystemFileIs) {
    fs::create_directories(dir / "folder.bss");
    // Opening a FIFO for reading normally waits for a writer, and none comes here. The mode has to
    // look at the kind of file before it opens it, or run() would hang in waitpid.
    ASSERT_EQ(::mkfifo((dir / "fifo.bss").c_str(), 0600), 0);
    const std::string folder = (dir / "folder.bss").string(), fifo = (dir / "fifo.bss").string();
    Outcome outcome = run({"--check", folder, fifo});
    EXPECT_EQ(outcome.status, 1);
    // The path appears twice, first as the argument being checked and then inside the message. The
    // second file is still reported after the first has failed, in the order of the arguments.
    EXPECT_EQ(outcome.out,
              folder + ": " + folder + " is a directory\n" + fifo + ": " + fifo + " is not a regular file\n");
}

TEST_F(Cli, ConvertShortensADescriptionThatMakesItsLineTooLong) {
    std::string line = "00";
    // Builds 18 successive calls from 1C to 4H: i = 17 gives "1234"[3] and "CDHSN"[2]. Each adds 2
    // + 52 = 54 characters with its braces, and 50 is the longest qualifier allowed. With the
    // leading "00" that makes 2 + 18 * 54 = 974.
    for (int i = 0; i < 18; ++i)
        line += std::string(1, "1234"[i / 5]) + "CDHSN"[i % 5] + "{" + std::string(50, 'q') + "}";
    // These 23 characters bring the line to 997, one more than the 996 that come back from the
    // conversion.
    line += "=NYYYYYY508twelve chars"; // 997 characters
    std::string in = write("long.bss", "001C=NYYYYYY508x\n" + line + "\n");
    std::string out = (dir / "out.bss").string();
    Outcome outcome = run({"--convert", in, out});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The report stops matching at "1C{", as the rest would repeat the long qualifiers. Shortening
    // is announced on standard error but is no failure, hence status 0.
    EXPECT_EQ(outcome.err.rfind(
                  "vantrel: " + out + ": The description of 1 call was shortened to fit a line: 1C{", 0),
              0u)
        << outcome.err;
    // The input had LF ends and no *00 line; the output has CR LF and a *00 line put first. Only
    // the last letter of "twelve chars" is lost, while the calls and qualifiers before it are kept
    // whole.
    EXPECT_EQ(readBytes(out), "*00=NYYYYYY\r\n001C=NYYYYYY508x\r\n" + line.substr(0, 996) + "\r\n");
}

TEST_F(Cli, CheckReportsEachFile) {
    std::string demo = (kData / "demo" / "demo.bss").string();
    std::string qualifier =
        write("qualifier.bss", "*00=NYYYYYY\r\n001C{" + std::string(51, 'q') + "}=NYYYYYY008\r\n");
    std::string dealer = write("dealer.bss", "001C=NYYYYYY008\n\n*71D=NYYYYYY008\n");
    std::string missing = write("missing.bss", "+x.bss\r\n");
    write("data/conventions/nested.bss", "001C=NYYYYYY008\r\n+other.bss\r\n");
    std::string nested = write("nested.bss", "+nested.bss\r\n");

    Outcome ok = run({"--check", "--data-dir", (kData / "demo").string(), demo});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, demo + ": ok, 13 calls, 2 includes\n");

    // Five files that fail in five ways, in one run: each gets its own line in argument order, so
    // a failure does not end the checking of the files after it.
    Outcome bad = run({"--check", "--data-dir", (dir / "data").string(), qualifier, dealer, missing, nested,
                       (dir / "absent.bss").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, qualifier + ":2: qualifier longer than 50 characters\n" + //
                           dealer + ":3: dealer digit must be 0 to 6\n" +        //
                           missing + ": File not found: conventions/x.bss\n" +   //
                           nested + ": conventions/nested.bss:2: include line in an included file\n" +
                           (dir / "absent.bss").string() +
                           ": File not found: " + (dir / "absent.bss").string() + "\n");
}

TEST_F(Cli, ConvertWritesWhatSaveAsWrites) {
    // A file as users keep it: LF line ends, UTF-8, 1600 lines. Converted it gets CR LF and
    // otherwise stays the same; converting the result changes nothing.
    std::string in = (kData / "users" / "club_system_lf.bss").string();
    std::string once = (dir / "once.bss").string();
    std::string twice = (dir / "twice.bss").string();
    Outcome first = run({"--convert", in, once});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.out.empty());
    Outcome second = run({"--convert", once, twice});
    ASSERT_EQ(second.status, 0) << second.err;
    std::string converted = readBytes(once);
    // Comparing the two results shows that the converted form is stable: what the program writes,
    // it reads and writes again byte for byte.
    EXPECT_EQ(converted, readBytes(twice));
    std::string lf;
    for (char c : converted)
        if (c != '\r') lf += c;
    // Taking out the CRs must give back the input exactly, so this sample has to be kept in the
    // form the program itself writes, apart from its line ends.
    EXPECT_EQ(lf, readBytes(in));

    // What a file loses on the way: a Pass without a description, the generic mark, an
    // undefined call without defined calls below it, and lower-case calls.
    std::string messy =
        write("messy.bss", "001c=NYYYYYY516a\n001CP=NYYYYYY\n?001d1h=NYYYYYY551\n001S=NYYYYYY008\n");
    // The output path already holds the first conversion, so this also shows that an existing file
    // is replaced.
    Outcome cleaned = run({"--convert", messy, once});
    ASSERT_EQ(cleaned.status, 0) << cleaned.err;
    // Two of the four lines come out. The first has its call in capitals, the third has lost its
    // '?' and its 551 has become 555; the lines for 001CP and 001S are gone, and a *00 line stands
    // in front.
    EXPECT_EQ(readBytes(once), "*00=NYYYYYY\r\n001C=NYYYYYY516a\r\n001D1H=NYYYYYY555\r\n");
}

TEST_F(Cli, ConvertFailuresLeaveNoOutput) {
    std::string out = (dir / "out.bss").string();
    Outcome missing = run({"--convert", (dir / "absent.bss").string(), out});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(out));

    // The lower-case y is refused although lower-case calls are accepted, and the first, valid
    // line must not reach the output either. Both failures use the same output path, so a file
    // left by either would show.
    std::string bad = write("bad.bss", "001C=NYYYYYY516a\r\n001C=y\r\n");
    Outcome rejected = run({"--convert", bad, out});
    EXPECT_EQ(rejected.status, 1);
    EXPECT_NE(rejected.err.find(bad + ":2: artificial mark must be Y or N"), std::string::npos)
        << rejected.err;
    EXPECT_FALSE(fs::exists(out));

    std::string good = write("good.bss", "001C=NYYYYYY516a\r\n");
    // Missing directories of the output path are not created; the system's own error text is
    // passed on.
    Outcome unwritable = run({"--convert", good, (dir / "no" / "such" / "dir.bss").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos) << unwritable.err;
}

// The command-line modes start like a small command: the loader's trace of the shared
// libraries a process loads shows no Qt library, while a start with a window loads Qt Widgets.
TEST_F(Cli, CommandLineModesLoadNoQt) {
    std::string demo = (kData / "demo" / "demo.bss").string();
    std::string html = (dir / "book.html").string();
    // The first element spells out its type because a range-for over a braced list takes the
    // element type from it; the plain braces after it have none of their own.
    for (std::vector<std::string> args : {std::vector<std::string>{"--version"},
                                          {"--check", "--data-dir", (kData / "demo").string(), demo},
                                          {"--lint", "--data-dir", (kData / "demo").string(), demo},
                                          {"--book", "--data-dir", (kData / "demo").string(), demo, html}}) {
        SCOPED_TRACE(args[0]);
        // LD_DEBUG is read by glibc's loader, which writes its trace to standard error, so the
        // library names turn up in `err` among the program's own messages.
        Outcome traced = run(args, {"LD_DEBUG=libs"});
        EXPECT_EQ(traced.status, 0) << traced.err;
        // Guards the check below: without a trace at all, the search for libQt6 would find nothing
        // and pass for the wrong reason.
        EXPECT_NE(traced.err.find("libstdc++"), std::string::npos) << "no trace of the libraries loaded";
        EXPECT_EQ(traced.err.find("libQt6"), std::string::npos) << traced.err;
    }
    EXPECT_TRUE(fs::exists(html));
    // A window, or a book laid out as PDF, is left to the editor binary and its Qt.
    Outcome window = run({"--data-dir", dir.string(), "--screenshot", (dir / "shot.png").string()},
                         {"LD_DEBUG=libs", "QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(window.status, 0);
    EXPECT_NE(window.err.find("libQt6Widgets"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    // No platform is given here, so laying out a PDF has to work with neither a display nor a hint
    // from the environment.
    Outcome pdf = run({"--book", "--data-dir", (kData / "demo").string(), demo, (dir / "book.pdf").string()},
                      {"LD_DEBUG=libs"});
    EXPECT_EQ(pdf.status, 0);
    EXPECT_NE(pdf.err.find("libQt6Gui"), std::string::npos);
}

// --check leaves the last system in memory at its end instead of freeing it node by node; it
// is still reachable there, so a leak check of the whole process finds nothing.
TEST_F(Cli, CheckEndsWithoutFreeingAndWithoutLeaks) {
    std::string demo = (kData / "demo" / "demo.bss").string();
    // The same file twice: the first system is no longer the last one when the process ends, so it
    // would count as a leak if it were dropped without being freed. The variable matters only in a
    // build with AddressSanitizer, where a leak found changes the exit status.
    Outcome checked = run({"--check", "--data-dir", (kData / "demo").string(), demo, demo},
                          {"ASAN_OPTIONS=detect_leaks=1"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, demo + ": ok, 13 calls, 2 includes\n" + demo + ": ok, 13 calls, 2 includes\n");
}

// A mode word that is an option's value names no mode: the start is the editor's, as the
// arguments say, and the editor refuses the data directory "--check" before anything else.
TEST_F(Cli, AModeWordAsAnOptionsValueStartsTheEditor) {
    std::string system = write("sys.bss", "001C=NYYYYYY238\r\n");
    Outcome started = run({"--data-dir", "--check", system}, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(started.status, 2) << started.err;
    EXPECT_NE(started.err.find("cannot use the data directory --check"), std::string::npos) << started.err;
    // Had "--check" been taken as the mode, a line about sys.bss would stand on standard output.
    EXPECT_TRUE(started.out.empty()) << started.out;
    EXPECT_EQ(readBytes(system), "001C=NYYYYYY238\r\n");
}

// What a mode prints is its result: when standard output cannot take it, the mode fails.
TEST_F(Cli, AModeWhoseOutputCannotBeWrittenFails) {
    // /dev/full accepts being opened but fails each write with "no space left", which imitates a
    // full disk without filling one.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::string system = write("sys.bss", "001C=NYYYYYY238\r\n");
    std::string warned = write("warned.bss", "001C=NNNNNNN238\r\n"); // a warning, no error
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--check", system}, {"--lint", warned}, {"--version"}, {"--help"}}) {
        SCOPED_TRACE(args[0]);
        // The same arguments succeed with a normal output, so the status 1 below comes from the
        // failed write alone. That is why the file for --lint has only a warning.
        EXPECT_EQ(run(args).status, 0);
        // With sh -c the word after the script becomes $0 and the rest "$@", so the arguments
        // reach the program without further quoting. exec puts the program in the shell's place,
        // and only standard output is redirected, so run() still captures its errors.
        std::vector<std::string> words{"-c", "exec \"$0\" \"$@\" >/dev/full", VANTREL_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        Outcome full = run(words, {}, "/bin/sh");
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("vantrel: cannot write the standard output: No space left on device"),
                  std::string::npos)
            << full.err;
    }
}

// Without the editor binary beside it, a start that wants a window says what is missing.
TEST_F(Cli, AStartWithoutTheEditorBinarySaysWhatIsMissing) {
    fs::path alone = dir / "bin" / "vantrel";
    fs::create_directories(alone.parent_path());
    // The copy keeps the file's permissions, so it can be started from a directory that holds
    // nothing else.
    fs::copy_file(VANTREL_BINARY, alone);
    Outcome started = run({}, {}, alone.string());
    EXPECT_EQ(started.status, 2);
    // The message gives the full path that was tried, beside the copy and not beside the built
    // binary.
    EXPECT_NE(started.err.find("cannot start the editor " + (dir / "bin" / "vantrel-editor").string()),
              std::string::npos)
        << started.err;
    Outcome version = run({"--version"}, {}, alone.string());
    EXPECT_EQ(version.status, 0) << "the command-line modes need only the one binary";
}

// Where /proc cannot say which binary runs, the editor is the one beside the path `vantrel`
// was started by, and never one that lies in the working directory.
TEST_F(Cli, WithoutProcTheEditorIsNeverTakenFromTheWorkingDirectory) {
    // Mounting over /proc needs root, and bash is needed because exec -a, used below, is not part
    // of the plain sh language.
    if (::geteuid() != 0 || !fs::exists("/usr/bin/unshare") || !fs::exists("/bin/bash"))
        GTEST_SKIP() << "hiding /proc needs root and unshare";
    fs::create_directories(dir / "bin");
    fs::copy_file(VANTREL_BINARY, dir / "bin" / "vantrel");
    for (const fs::path& where : {dir, dir / "bin"}) {
        write((where / "vantrel-editor").string(), "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n");
        fs::permissions(where / "vantrel-editor", fs::perms::owner_all);
    }
    // Run from `dir` with an empty /proc: once by a path, once by a bare name.
    auto hiddenProc = [&](const std::string& start) {
        // unshare gives the shell a mount namespace of its own, and private propagation keeps the
        // empty /proc from spreading to the rest of the machine. The mount goes away with the
        // processes in it.
        return run({"--mount", "--propagation", "private", "/bin/bash", "-c",
                    "mount -t tmpfs none /proc && cd '" + dir.string() + "' && " + start},
                   {}, "/usr/bin/unshare");
    };
    // The start path contains a directory, bin/, so the editor is looked for there.
    Outcome byPath = hiddenProc("exec bin/vantrel");
    EXPECT_EQ(byPath.status, 0) << byPath.err;
    EXPECT_TRUE(fs::exists(dir / "bin" / "ran"));

    // -a sets only the name the program sees as its own: the same file runs, but under "vantrel"
    // without a directory. The stub in `dir`, now the working directory, must not be picked up.
    Outcome byName = hiddenProc("exec -a vantrel bin/vantrel");
    // 2, or the sanitizers' own failure at the end: without /proc they cannot read their options.
    EXPECT_NE(byName.status, 0) << byName.err;
    EXPECT_NE(byName.err.find("cannot start the editor"), std::string::npos) << byName.err;
    EXPECT_FALSE(fs::exists(dir / "ran")) << "an editor in the working directory ran";
}

TEST_F(Cli, LintPrintsFindingsByLineAndFailsOnErrors) {
    write("data/conventions/transfers.bss", "*00{Transfers}=NYYYYYY\r\n001NP2D=YYYYYYYA08Transfer\r\n");
    std::string faulty = write("faulty.bss", "*00{Faulty}=NYYYYYY\r\n"
                                             "001C=NYYYYYY238\r\n"
                                             "001C1H1H=NYYYYYY248\r\n"
                                             "001N=NYYYYYY2\r\n"
                                             "+transfers.bss\r\n");
    std::string clean = write("clean.bss", "001C=NYYYYYY238\r\n001CP1H=NYYYYYY248\r\n");
    std::string warned = write("warned.bss", "001C=NNNNNNN238\r\n");

    Outcome out = run({"--lint", "--data-dir", (dir / "data").string(), faulty, clean, warned});
    EXPECT_EQ(out.status, 1) << out.err;
    // Findings follow the order of the arguments. One from an included file is named by that
    // file's own path and line, and clean.bss adds nothing.
    EXPECT_EQ(out.out,
              faulty +
                  ":3: error: insufficient bid: 1\u2665 is not higher than 1\u2665 in 1\u2663 \u2013 "
                  "(1\u2665) \u2013 1\u2665\n" +
                  (dir / "data" / "conventions" / "transfers.bss").string() +
                  ":2: warning: 1NT \u2013 (P) \u2013 2\u2666 is a transfer, but no call of partner's is "
                  "defined after (P)\n" +
                  warned +
                  ":1: warning: 1\u2663 allows no final contract: every strain and defending are "
                  "ruled out\n");
    EXPECT_TRUE(out.err.empty()) << out.err;

    // Warnings are printed but leave the status at 0; it takes an error to make it 1.
    Outcome warningsOnly = run({"--lint", warned, clean});
    EXPECT_EQ(warningsOnly.status, 0);

    Outcome missing = run({"--lint", (dir / "absent.bss").string()});
    EXPECT_EQ(missing.status, 1);
    // A file that cannot be loaded is itself a finding: it goes to standard output in the form of
    // the others, where --convert writes such a message to standard error.
    EXPECT_EQ(missing.out, (dir / "absent.bss").string() +
                               ": error: File not found: " + (dir / "absent.bss").string() + "\n");

    std::string rejected = write("rejected.bss", "001C=NYYYYYY238\r\n001C=y\r\n");
    Outcome bad = run({"--lint", rejected});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, rejected + ":2: error: artificial mark must be Y or N\n");
}

TEST_F(Cli, LintOfTheSampleSystemPrintsWhatTheReadmeShows) {
    // tests/data/lint/slips.expected is the README's sample, run with the file named bare.
    std::string slips = (kData / "lint" / "slips.bss").string();
    Outcome out = run({"--lint", slips});
    EXPECT_EQ(out.status, 1);
    std::string expected;
    std::istringstream lines(readBytes(kData / "lint" / "slips.expected"));
    for (std::string line; std::getline(lines, line);)
        expected += slips + line.substr(std::string("slips.bss").size()) + "\n";
    EXPECT_EQ(out.out, expected);
}

TEST_F(Cli, BookWritesHtmlAndPdf) {
    std::string demo = (kData / "demo" / "demo.bss").string();
    std::string html = (dir / "demo.html").string();
    Outcome written = run({"--book", "--data-dir", (kData / "demo").string(), demo, html});
    ASSERT_EQ(written.status, 0) << written.err;
    std::string page = readBytes(html);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<h1>Demo</h1>"), std::string::npos);
    EXPECT_NE(page.find("Appendix B: Jacoby transfers"), std::string::npos);
    EXPECT_NE(page.find("Defensive carding"), std::string::npos);

    // The capitals are deliberate input: the ending chooses the format whatever its case, as the
    // %PDF- at the start of the result shows.
    std::string pdf = (dir / "Demo.PDF").string();
    Outcome printed = run({"--book", "--data-dir", (kData / "demo").string(), demo, pdf});
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(printed.err.empty()) << printed.err;
    EXPECT_EQ(readBytes(pdf).rfind("%PDF-", 0), 0u);

    // Nothing is written over a system file, and a failed load writes nothing.
    std::string system = write("keep.bss", "001C=NYYYYYY238\r\n");
    // The refusal depends on the name of the output, and the bytes are read back afterwards to
    // show that the file was not opened for writing first.
    Outcome refused = run({"--book", demo, system});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("names a system file"), std::string::npos) << refused.err;
    EXPECT_EQ(readBytes(system), "001C=NYYYYYY238\r\n");
    Outcome missing = run({"--book", (dir / "absent.bss").string(), (dir / "absent.html").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("File not found"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(dir / "absent.html"));
    Outcome unwritable = run({"--book", "--data-dir", (kData / "demo").string(), demo,
                              (dir / "no" / "such" / "dir.html").string()});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos) << unwritable.err;

    Outcome help = run({"--help"});
    EXPECT_NE(help.out.find("vantrel --book [--data-dir DIR] FILE OUT"), std::string::npos);
    EXPECT_NE(help.out.find("vantrel --lint [--data-dir DIR] FILE..."), std::string::npos);
    // A missing argument gives status 2 with the usage, while the failures above, met during the
    // work, give 1.
    Outcome usage = run({"--book", demo});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--book needs FILE and OUT"), std::string::npos);
}

TEST_F(Cli, FindPrintsEveryMatchWithItsDefiningLineLikeGrep) {
    // The \xef is an i with diaeresis as one byte, while the search text below is UTF-8. A match
    // needs both brought to one encoding, and the output is UTF-8 again.
    write("data/conventions/stayman.bss", "*00{Stayman}=NYYYYYY\r\n"
                                          "001NP2C=YYYYYYY508Stayman: a na\xefve ask\r\n");
    // Each line tests one rule: the text of the *00 line is not searched, case and accents are
    // ignored, and a qualifier counts as text. The two backslashes in the file break a description
    // into lines, of which the matching one is printed, with !c as a club sign.
    std::string system = write("system.bss", "*00{Mine}=NYYYYYYNaive summary is no call\r\n"
                                             "001N=NYYYYYY2Balanced\r\n"
                                             "001C=NYYYYYY238Clubs\\\\NAIVE on the second line with !c\r\n"
                                             "002D{naive}=NYYYYYY966Weak\r\n"
                                             "+stayman.bss\r\n");
    Outcome out = run({"--find", "--data-dir", (dir / "data").string(), "na\xc3\xafve", system});
    EXPECT_EQ(out.status, 0) << out.err;
    // The tree's order (1NT was made first); a call is named by the line that defines it, in
    // the file that holds it.
    EXPECT_EQ(out.out, (dir / "data" / "conventions" / "stayman.bss").string() +
                           ":2: 1NT \u2013 (P) \u2013 2\u2663: Stayman: a na\u00efve ask\n" + system +
                           ":3: 1\u2663: NAIVE on the second line with \u2663\n" + system +
                           ":4: 2\u2666{naive}: {naive}\n");
    EXPECT_TRUE(out.err.empty()) << out.err;

    Outcome none = run({"--find", "--data-dir", (dir / "data").string(), "absent", system});
    // As with grep, finding nothing is status 1 without a message, which leaves 2 for trouble.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");

    // A file that cannot be loaded is trouble, even when another matched.
    Outcome missing = run(
        {"--find", "--data-dir", (dir / "data").string(), "Balanced", system, (dir / "absent.bss").string()});
    EXPECT_EQ(missing.status, 2);
    // The match in the readable file is still printed, so a status of 2 does not mean that the
    // output is empty.
    EXPECT_EQ(missing.out, system + ":2: 1NT: Balanced\n");
    EXPECT_NE(missing.err.find("absent.bss: File not found"), std::string::npos) << missing.err;

    // A single word is taken as the text with no file to search, and an empty text is refused, not
    // treated as matching every call.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--find", "x"}, std::vector<std::string>{"--find", "", system}}) {
        Outcome usage = run(args);
        EXPECT_EQ(usage.status, 2);
        EXPECT_NE(usage.err.find("--find needs"), std::string::npos) << usage.err;
    }
}
