// The host link end to end: the real editor binary run by the host simulator, which plays the
// online client. Each test reads what the simulator printed of the messages and texts it got.
// Every test uses a mode of its own where it can: a mode names one shared block for the whole
// machine, and simulators of the same mode wait for each other.
#include "child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef VANTREL_HOST_SIMULATOR

namespace fs = std::filesystem;

namespace {

struct Session {
    int status = -1;
    std::string out; // what the simulator printed
    std::string err; // the editor's and the simulator's complaints
    double seconds = 0;
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
};

// The first line at or after `from` that starts with `prefix`; -1 when there is none.
int lineIndex(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    return -1;
}

int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines)
        n += line.rfind(prefix, 0) == 0;
    return n;
}

// How the simulator prints bytes: backslash and quote escaped, TAB as \t, others as \xNN.
std::string printed(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

class HostLink : public EditorSandbox {
  protected:
    Session spawn(const std::string& program, std::vector<std::string> args) {
        std::vector<std::string> env = environmentWithout(
            {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"});
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
        env.push_back("XDG_RUNTIME_DIR=" + (dir / "runtime").string());
        args.insert(args.begin(), program);
        std::vector<char*> argv = nullTerminated(args);
        std::vector<char*> envp = nullTerminated(env);
        const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Session run;
        const auto started = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        posix_spawn_file_actions_destroy(&actions);
        run.out = readBytes(outPath);
        run.err = readBytes(errPath);
        return run;
    }

    // The simulator in `mode` with its options and commands, starting the editor unattended in
    // the test's data directory with a state file written at start-up and at the end.
    // Without `unattended` message boxes wait for a user who never comes, unless `userScript`
    // names a script that plays one.
    Session simulate(int mode, std::vector<std::string> simulatorArgs, bool unattended = true,
                     const std::string& userScript = "") {
        std::vector<std::string> args{"--mode", std::to_string(mode), "--timeout", "60"};
        args.insert(args.end(), simulatorArgs.begin(), simulatorArgs.end());
        args.push_back("--");
        args.push_back(VANTREL_BINARY);
        if (unattended) args.push_back("--unattended");
        if (!userScript.empty()) args.insert(args.end(), {"--user-script", userScript});
        args.push_back("--data-dir");
        args.push_back(data.string());
        args.push_back("--state-file");
        args.push_back((dir / "state.txt").string());
        return spawn(VANTREL_HOST_SIMULATOR, args);
    }

    std::map<std::string, std::string> state() {
        std::map<std::string, std::string> values;
        std::istringstream in(readBytes(dir / "state.txt"));
        for (std::string line; std::getline(in, line);) {
            std::size_t eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return values;
    }

    std::string writeFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

// A card whose 1NT description holds a line break (two backslashes in the file) and a percent
// sign, and whose 2C response carries a qualifier.
const char* const kTableCard = "*00{Table card}=NYYYYYYOur card\r\n"
                               "001N=NYYYYYY4Balanced\\\\15 to 17, 100% natural\r\n"
                               "001N2C{Stayman}=YYYYYYYD08Asks for a major\r\n";

} // namespace

TEST_F(HostLink, OpenAnnouncesThePathAndTheSystemNameBeforeItsAnswer) {
    const std::string path = writeFile(data / "table.bss", kTableCard);
    Session run = simulate(0, {"--heartbeat", "0", "heartbeat", "open " + path, "close"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    const int step = lineIndex(lines, "step open ");
    ASSERT_GE(step, 0) << run.out;
    const std::string text = path + "\tTable card";
    const int openFile = lineIndex(lines, "message 2100 " + std::to_string(text.size()) + " ", step);
    ASSERT_GT(openFile, step) << run.out;
    EXPECT_EQ(lines[openFile + 1], "text \"" + printed(text) + "\"");
    const int answer = lineIndex(lines, "message 2000 0 ", step);
    EXPECT_GT(answer, openFile) << run.out;
    EXPECT_LT(answer, lineIndex(lines, "step close")) << run.out;
    EXPECT_EQ(state()["fileName"], "table.bss");
    EXPECT_EQ(state()["fileDir"], data.string());
}

TEST_F(HostLink, SimulatorTalksToThePortTheEditorAnnounces) {
    // A wrapper script that keeps running starts the editor as its child: the editor's port is
    // its own process id, not the id of the process the host started.
    const std::string wrapper =
        writeFile(dir / "wrapper.sh", std::string("#!/bin/sh\n\"") + VANTREL_BINARY + "\" \"$@\"\nexit $?\n");
    fs::permissions(wrapper, fs::perms::owner_all);
    Session run = spawn(VANTREL_HOST_SIMULATOR, {"--mode", "0", "--heartbeat", "0", "heartbeat", "close",
                                                 "--", wrapper, "--unattended", "--data-dir", data.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    const int step = lineIndex(lines, "step heartbeat");
    ASSERT_GE(step, 0) << run.out;
    EXPECT_EQ(lines[step + 1], "message 2000 0 # answer: empty") << run.out;
    EXPECT_GE(lineIndex(lines, "ended 0", step), 0) << run.out;
}

TEST_F(HostLink, SevenByteBlockHoldsThreeRecords) {
    // Heartbeat; close (its command byte is the separator's value); show with Y.
    Session run = simulate(1, {"--heartbeat", "0", "heartbeat", "hide", "block 0B0101010259", "post 4",
                               "post 3", "post 2", "exit"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    const int post4 = lineIndex(lines, "step post 4");
    const int post3 = lineIndex(lines, "step post 3");
    const int post2 = lineIndex(lines, "step post 2");
    ASSERT_TRUE(post4 >= 0 && post3 > post4 && post2 > post3) << run.out;
    // Record 4 does not exist: nothing is done and nothing answered.
    EXPECT_EQ(lines[post4 + 1], "no answer to record 4") << run.out;
    EXPECT_EQ(lineIndex(lines, "message 2001 0 ", post3), post3 + 1) << run.out;
    EXPECT_EQ(lineIndex(lines, "message 2001 0 ", post2), post2 + 1) << run.out;
    EXPECT_GE(lineIndex(lines, "ended 0", post2), 0) << run.out;
    EXPECT_EQ(state()["visible"], "1"); // record 3 showed the hidden window; record 2 closed it
}

TEST_F(HostLink, WithoutAHeartbeatTheEditorEndsAfterFiveSeconds) {
    Session run = simulate(3, {"--heartbeat", "0", "exit"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    EXPECT_GE(lineIndex(lines, "message 1003 "), 0) << run.out;
    EXPECT_GE(lineIndex(lines, "ended 0"), 0) << run.out;
    // The first tick of the five-second timer ends it, long before the simulator's time-out.
    EXPECT_GT(run.seconds, 4.5);
    EXPECT_LT(run.seconds, 30);
    EXPECT_FALSE(fs::exists(data / "quorlin.ini")); // mode 3 is not the Work mode
}

TEST_F(HostLink, HeartbeatsEveryFewSecondsKeepItRunning) {
    Session run = simulate(9, {"--heartbeat", "2", "wait 12000", "close"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    EXPECT_GE(countLines(lines, "heartbeat"), 5) << run.out;
    // It ends only when closed.
    const int close = lineIndex(lines, "step close");
    ASSERT_GE(close, 0) << run.out;
    EXPECT_GT(lineIndex(lines, "ended 0"), close) << run.out;
    EXPECT_GT(run.seconds, 12);
}

TEST_F(HostLink, AnswerCarriesLineBreaksAsTwoBackslashesAndPercentSignsUnchanged) {
    const std::string path = writeFile(data / "table.bss", kTableCard);
    Session run =
        simulate(4, {"--heartbeat", "0", "heartbeat", "open " + path, "describe ab 00 1N", "close"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    const int step = lineIndex(lines, "step describe");
    ASSERT_GE(step, 0) << run.out;
    // Host characters, vul 0, dealer 0, disposition 4, lengths 0 and 8, not artificial,
    // the outcomes, then the description with its CR LF as two backslashes.
    const std::string answer = "ab004080YYYYYYBalanced\\\\15 to 17, 100% natural";
    EXPECT_EQ(lines[step + 1], "message 2004 " + std::to_string(answer.size()) +
                                   " # answer: " + std::to_string(answer.size()) + " bytes")
        << run.out;
    EXPECT_EQ(lines[step + 2], "text \"" + printed(answer) + "\"") << run.out;
    EXPECT_NE(lines[step + 3].find("disposition 4 (Invitational)"), std::string::npos) << run.out;
}

TEST_F(HostLink, CardDirectoriesSetTheOpenDialogsStart) {
    Session run = simulate(5, {"--heartbeat", "0", "heartbeat",
                               "directories \"/cards/convcards/default convcards\" /cards/mine", "close"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto s = state();
    EXPECT_EQ(s["defaultCardDirectory"], "/cards/convcards/default convcards");
    EXPECT_EQ(s["ownCardDirectory"], "/cards/mine");
    EXPECT_EQ(s["fileDir"], "/cards/mine"); // where File > Open starts
}

TEST_F(HostLink, CloseInTheWorkModeSavesUnsavedChangesAsTheTemporaryCard) {
    const fs::path cards = data / "convcards" / "default convcards";
    fs::create_directories(cards);
    const std::string directories =
        "directories \"" + cards.string() + "\" \"" + (data / "mine").string() + "\"";

    // Without changes nothing is written: the close is answered and that is all.
    Session clean = simulate(2, {"--heartbeat", "0", "heartbeat", directories, "close"});
    ASSERT_EQ(clean.status, 0) << clean.out << clean.err;
    auto lines = clean.lines();
    const int close = lineIndex(lines, "step close");
    EXPECT_EQ(lineIndex(lines, "message 2002 0 ", close), close + 1) << clean.out;
    EXPECT_EQ(lineIndex(lines, "message 2102 "), -1) << clean.out;
    EXPECT_FALSE(fs::exists(data / "convcards" / "KVZQZTEMPFILE.bss"));

    // A temporary card left by an earlier close comes back unsaved; closing saves it again,
    // beside the default cards' directory, and tells the host before the final answer.
    writeFile(data / "KVZQZTEMPFILE.bss", "*00{My card}=NYYYYYY\r\n001C=NYYYYYY238One club\r\n");
    writeFile(data / "quorlin.ini", "[BOOKMARK]\r\nFILE_NAME=KVZQZTEMPFILE.bss\r\nFILE_PATH=" +
                                        (data / "KVZQZTEMPFILE.bss").string() + "\r\nAUCTION=00\r\n");
    Session edited = simulate(2, {"--heartbeat", "0", "heartbeat", directories, "close"});
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
    EXPECT_NE(edited.err.find("The temporary convention card"), std::string::npos) << edited.err;
    lines = edited.lines();
    const int step = lineIndex(lines, "step close");
    const fs::path temporary = data / "convcards" / "KVZQZTEMPFILE.bss";
    const std::string text = temporary.string() + "\tMy card";
    const int announced = lineIndex(lines, "message 2102 " + std::to_string(text.size()) + " ", step);
    ASSERT_GT(announced, step) << edited.out;
    EXPECT_EQ(lines[announced + 1], "text \"" + printed(text) + "\"");
    EXPECT_GT(lineIndex(lines, "message 2002 0 ", step), announced) << edited.out;
    EXPECT_FALSE(fs::exists(data / "KVZQZTEMPFILE.bss"));
    ASSERT_TRUE(fs::exists(temporary));
    EXPECT_NE(readBytes(temporary).find("001C=NYYYYYY238One club\r\n"), std::string::npos);

    // The next start in the Work mode picks it up from there.
    Session next = simulate(2, {"--heartbeat", "0", "heartbeat", "close"});
    ASSERT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(state()["systemName"], "My card");
}

TEST_F(HostLink, TimeOutInTheWorkModeKeepsUnsavedChangesAsTheTemporaryCard) {
    const fs::path cards = data / "convcards" / "default convcards";
    fs::create_directories(cards);
    const fs::path temporary = data / "convcards" / "KVZQZTEMPFILE.bss";
    // The card picked up from an earlier close counts as unsaved; the host then falls silent
    // (no heartbeat ever), and the time-out ends the editor.
    writeFile(data / "KVZQZTEMPFILE.bss", "*00{My card}=NYYYYYY\r\n001C=NYYYYYY238One club\r\n");
    writeFile(data / "quorlin.ini", "[BOOKMARK]\r\nFILE_NAME=KVZQZTEMPFILE.bss\r\nFILE_PATH=" +
                                        (data / "KVZQZTEMPFILE.bss").string() + "\r\n");
    Session run =
        simulate(2, {"--heartbeat", "0",
                     "directories \"" + cards.string() + "\" \"" + (data / "mine").string() + "\"", "exit"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    const std::string text = temporary.string() + "\tMy card";
    EXPECT_GE(lineIndex(lines, "message 2102 " + std::to_string(text.size()) + " "), 0) << run.out;
    ASSERT_TRUE(fs::exists(temporary)) << run.out;
    EXPECT_NE(readBytes(temporary).find("001C=NYYYYYY238One club\r\n"), std::string::npos);

    // The next start in the Work mode picks it up, as after the host's close.
    Session next = simulate(2, {"--heartbeat", "0", "heartbeat", "close"});
    ASSERT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_NE(next.err.find("The temporary convention card"), std::string::npos) << next.err;
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(state()["systemName"], "My card");
    EXPECT_EQ(state()["clean"], "0");
}

TEST_F(HostLink, EditorEndsWhenClosedWhileTheTemporaryCardNoticeWaitsAtStartUp) {
    // The notice is a message box, up before the editor's main loop runs. The host's close
    // comes while it is up and waits until the player has answered it; the heartbeat's
    // time-out, with nobody to answer it, dismisses it.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string player;
    };
    const Case cases[] = {
        {"the host's close", {"--heartbeat", "0", "heartbeat", "close"}, "host 2\nwait 300\nanswer ok\n"},
        {"no heartbeat", {"--heartbeat", "0", "exit"}, ""},
    };
    for (const Case& c : cases) {
        writeFile(data / "KVZQZTEMPFILE.bss", "*00{My card}=NYYYYYY\r\n001C=NYYYYYY238One club\r\n");
        writeFile(data / "quorlin.ini", "[BOOKMARK]\r\nFILE_NAME=KVZQZTEMPFILE.bss\r\nFILE_PATH=" +
                                            (data / "KVZQZTEMPFILE.bss").string() + "\r\n");
        std::vector<std::string> args{"--timeout", "25"};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        const std::string script = c.player.empty() ? "" : writeFile(dir / "user.txt", c.player);
        Session run = simulate(2, args, false, script);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.out << run.err;
        if (!script.empty()) {
            EXPECT_NE(run.err.find("script: answered \"Message: The temporary"), std::string::npos)
                << run.err;
        }
        // Left running, the editor would have been stopped at the simulator's time-out.
        EXPECT_GE(lineIndex(run.lines(), "ended 0"), 0) << c.name << "\n" << run.out;
    }
}

// The player has card A open and a box or dialog up when the host sends a command that
// replaces or closes the card, a look-up and a heartbeat; only then does the player answer. The
// look-up and the heartbeat are answered at once, about card A; the host's command is carried
// out only once the box has closed. The places that need the host's Work mode (the carding
// dialog) share mode 2; each other one has a mode of its own, so that they can run side by side.
struct ModalPlace {
    const char* name;
    int mode;
    std::vector<std::string> hostFirst; // after card A is open, before the box opens
    std::string opens;                  // the player's steps that open the box
    std::string answers;                // and those that answer it
    bool hostCloses = false;            // the host closes the editor instead of opening card B
};

void PrintTo(const ModalPlace& place, std::ostream* out) {
    *out << place.name;
}

class HostLinkUnderABox : public HostLink, public ::testing::WithParamInterface<ModalPlace> {};

TEST_P(HostLinkUnderABox, CommandsThatChangeTheSystemWaitUntilItClosesAndRunAfterwards) {
    const ModalPlace& c = GetParam();
    const fs::path cards = data / "convcards" / "default convcards";
    fs::create_directories(cards);
    writeFile(data / "conventions" / "Sample.bss", "*00{Sample}=NYYYYYY\r\n001C=NYYYYYY238Sample club\r\n");
    const std::string cardA = "*00{Card A}=NYYYYYYSummary A\r\n001N=NYYYYYY4A's "
                              "notrump\r\n001NP2C=NYYYYYY508A's Stayman\r\n+Sample.bss\r\n";
    const std::string pathA = writeFile(data / "a.bss", cardA);
    const std::string pathB =
        writeFile(data / "b.bss", "*00{Card B}=NYYYYYY\r\n001N=NYYYYYY4B's notrump\r\n");
    // The player waits for the host's first records, opens the box, and answers it once the
    // host's command, the look-up and the heartbeat have come.
    const int before = 3 + static_cast<int>(c.hostFirst.size());
    const std::string script =
        writeFile(dir / "user.txt", "host " + std::to_string(before) + "\n" + c.opens + "host " +
                                        std::to_string(before + 3) + "\n" + c.answers);
    std::vector<std::string> steps{
        "--heartbeat", "0", "heartbeat",
        "directories \"" + cards.string() + "\" \"" + (data / "mine").string() + "\"", "open " + pathA};
    steps.insert(steps.end(), c.hostFirst.begin(), c.hostFirst.end());
    steps.insert(steps.end(), {"wait 600", c.hostCloses ? "nowait raw 1" : "nowait open " + pathB,
                               "describe ab 00 1N", "heartbeat"});
    if (c.hostCloses)
        steps.push_back("exit");
    else
        steps.insert(steps.end(), {"wait 1000", "close"});
    Session run = simulate(c.mode, steps, false, script);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    EXPECT_EQ(run.err.find("script: answer "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("script: answered"), std::string::npos) << run.err;

    const std::string answer = "message " + std::to_string(2000 + c.mode) + " ";
    const int sent = lineIndex(lines, "step nowait ");
    const int describe = lineIndex(lines, "step describe", sent);
    const int heartbeat = lineIndex(lines, "step heartbeat", describe);
    ASSERT_TRUE(sent >= 0 && describe > sent && heartbeat > describe) << run.out;
    // Nothing of the command while the box is up; the look-up and the heartbeat are answered at once.
    for (int i = sent + 1; i < describe; ++i)
        EXPECT_EQ(lines[i].rfind("message", 0), std::string::npos) << lines[i] << "\n" << run.out;
    EXPECT_EQ(lines[describe + 1].rfind(answer, 0), 0u) << run.out;
    EXPECT_NE(lines[describe + 2].find("A's notrump"), std::string::npos) << run.out;
    EXPECT_EQ(lines[heartbeat + 1], answer + "0 # answer: empty") << run.out;

    if (c.hostCloses) {
        // Yes saved card A, the card the question was about, with its include line; the close
        // then found nothing unsaved.
        EXPECT_GT(lineIndex(lines, answer + "0 ", heartbeat + 2), heartbeat) << run.out;
        EXPECT_GE(lineIndex(lines, "ended 0", heartbeat), 0) << run.out;
        const std::string savedA = readBytes(pathA);
        EXPECT_NE(savedA, cardA);
        EXPECT_NE(savedA.find("{Card A}"), std::string::npos) << savedA;
        EXPECT_NE(savedA.find("+Sample.bss\r\n"), std::string::npos) << savedA;
        EXPECT_FALSE(fs::exists(data / "convcards" / "KVZQZTEMPFILE.bss"));
        return;
    }
    // B, once the box has closed.
    const std::string textB = pathB + "\tCard B";
    const int openedB = lineIndex(lines, "text \"" + printed(textB) + "\"", heartbeat);
    ASSERT_GT(openedB, heartbeat) << run.out;
    EXPECT_EQ(lines[openedB - 1].rfind(
                  "message " + std::to_string(2100 + c.mode) + " " + std::to_string(textB.size()) + " ", 0),
              0u)
        << run.out;
    EXPECT_EQ(state()["systemName"], "Card B");
    EXPECT_EQ(state()["filePath"], pathB);
    EXPECT_EQ(readBytes(pathA), cardA);
}

INSTANTIATE_TEST_SUITE_P(
    EachModalPlace, HostLinkUnderABox,
    ::testing::Values(
        // Close in the carding dialog changes the card (its own question answered No); New asks
        // whether to save it; the host closes the editor; the player says Yes.
        ModalPlace{"the save question",
                   2,
                   {},
                   "panel 0\npanel 3\nanswer 1\nanswer no\ncommand 32791\n",
                   "answer yes\n",
                   true},
        ModalPlace{"the Define dialog", 1, {}, "command 32786\n", "answer cancel\n"},
        ModalPlace{"the carding dialog", 2, {}, "panel 0\npanel 3\n", "answer cancel\n"},
        ModalPlace{"the card chooser's file dialog", 4, {"chooser"}, "panel 1\n", "answer cancel\n"},
        // The question before Delete.
        ModalPlace{"a message box", 5, {"show-call ab 00 1N P 2C"}, "command 32806\n", "answer no\n"}),
    [](const ::testing::TestParamInfo<ModalPlace>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(HostLink, TimeOutWhileADialogIsOpenDismissesItAndKeepsTheWorkAsTheTemporaryCard) {
    // The carding dialog's Close changed the card; the Define dialog is up when the host
    // falls silent (no heartbeat ever: the first tick ends the editor).
    const fs::path cards = data / "convcards" / "default convcards";
    fs::create_directories(cards);
    const std::string path = writeFile(data / "a.bss", "*00{Card A}=NYYYYYY\r\n001N=NYYYYYY4A's notrump\r\n");
    const std::string script =
        writeFile(dir / "user.txt", "host 2\npanel 0\npanel 3\nanswer 1\nanswer no\ncommand 32786\n");
    Session run = simulate(2,
                           {"--heartbeat", "0", "--timeout", "30",
                            "directories \"" + cards.string() + "\" \"" + (data / "mine").string() + "\"",
                            "open " + path, "exit"},
                           false, script);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_GE(lineIndex(run.lines(), "ended 0"), 0) << run.out;
    const fs::path temporary = data / "convcards" / "KVZQZTEMPFILE.bss";
    ASSERT_TRUE(fs::exists(temporary)) << run.out << run.err;
    EXPECT_NE(readBytes(temporary).find("001N=NYYYYYY4A's notrump\r\n"), std::string::npos);
}

TEST_F(HostLink, BurstOfFortyRecordsWithoutReadingGetsFortyAnswersInOrder) {
    const std::string path = writeFile(data / "table.bss", kTableCard);
    Session run = simulate(6, {"--heartbeat", "0", "heartbeat", "open " + path, "burst 40 00 1N", "close"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    EXPECT_GE(lineIndex(lines, "burst: 40 answers to 40 records"), 0) << run.out;
    std::vector<std::string> hosts;
    for (const std::string& line : lines)
        if (line.rfind("  answer host \"", 0) == 0) hosts.push_back(line.substr(15, 2));
    ASSERT_EQ(hosts.size(), 40u) << run.out;
    for (int i = 0; i < 40; ++i) {
        char expected[4];
        std::snprintf(expected, sizeof expected, "%02d", i + 1);
        EXPECT_EQ(hosts[i], expected) << "answer " << i + 1;
    }
}

// A card whose 1NT answer is long: forty of them fill a pipe of one page four times over.
std::string longAnswerCard() {
    std::string description;
    while (description.size() < 400)
        description += "Balanced, fifteen to seventeen. ";
    return "*00{Long card}=NYYYYYYLong\r\n001N=NYYYYYY4" + description + "\r\n";
}

TEST_F(HostLink, HostThatReadsNothingLeavesTheEditorWorkingAndItsTimeOutEnds) {
    // No heartbeat ever: the editor's first tick ends it, which it can only do while its
    // event loop runs, with the host's pipe full of unread answers.
    const std::string path = writeFile(data / "long.bss", longAnswerCard());
    Session run = simulate(5, {"--pipe-size", "4096", "--heartbeat", "0", "--timeout", "30", "open " + path,
                               "stop-reading", "post-burst 40 00 1N", "exit"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    EXPECT_GE(lineIndex(lines, "ended 0"), 0) << run.out;
    EXPECT_EQ(lineIndex(lines, "timeout"), -1) << run.out;
    // Only what the pipe took was announced, each message after its whole text.
    const int announced = countLines(lines, "unread ");
    EXPECT_GE(announced, 1) << run.out;
    EXPECT_LT(announced, 40) << run.out;
    EXPECT_EQ(lineIndex(lines, "text missing"), -1) << run.out;
    EXPECT_LT(run.seconds, 20);
}

TEST_F(HostLink, AnswersThatWaitedForAHostThatStoppedReadingComeWholeAndInOrder) {
    const std::string path = writeFile(data / "long.bss", longAnswerCard());
    Session run =
        simulate(8, {"--pipe-size", "4096", "--heartbeat", "0", "heartbeat", "open " + path, "stop-reading",
                     "post-burst 40 00 1N", "wait 500", "read", "wait 1500", "heartbeat", "close"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    EXPECT_EQ(lineIndex(lines, "text missing"), -1) << run.out;
    // The editor stopped announcing when the pipe was full ...
    const int read = lineIndex(lines, "read: ");
    ASSERT_GE(read, 0) << run.out;
    EXPECT_LT(std::atoi(lines[read].c_str() + 6), 40) << lines[read];
    // ... and sent the rest once the host read again: every answer whole, in the order asked.
    std::vector<std::string> hosts;
    const std::string description = longAnswerCard().substr(longAnswerCard().find("001N=NYYYYYY4") + 13);
    for (const std::string& line : lines) {
        if (line.rfind("  answer host \"", 0) != 0) continue;
        hosts.push_back(line.substr(15, 2));
        EXPECT_NE(line.find(printed(description.substr(0, description.size() - 2))), std::string::npos)
            << line;
    }
    ASSERT_EQ(hosts.size(), 40u) << run.out;
    for (int i = 0; i < 40; ++i) {
        char expected[4];
        std::snprintf(expected, sizeof expected, "%02d", i + 1);
        EXPECT_EQ(hosts[i], expected) << "answer " << i + 1;
    }
    const int heartbeat = lineIndex(lines, "step heartbeat", read);
    ASSERT_GT(heartbeat, read) << run.out;
    EXPECT_EQ(lines[heartbeat + 1], "message 2008 0 # answer: empty") << run.out;
}

TEST_F(HostLink, BlockTruncatedToNothingGivesTheEmptyRecordAndNoCrash) {
    Session run =
        simulate(8, {"--heartbeat", "0", "heartbeat", "truncate 0", "post 1", "heartbeat", "close"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    const int post = lineIndex(lines, "step post 1");
    ASSERT_GE(post, 0) << run.out;
    // The empty text holds one empty record, answered with the empty answer.
    EXPECT_EQ(lines[post + 1], "message 2008 0 # answer: empty") << run.out;
    EXPECT_GE(lineIndex(lines, "ended 0", post), 0) << run.out;
}

TEST_F(HostLink, WithoutASharedBlockTheEditorSaysSoAndEnds) {
    // Mode 7 (a mode of no host) keeps clear of the blocks the other tests make.
    Session run = simulate(7, {"--no-block", "--heartbeat", "0", "post 1", "exit"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    auto lines = run.lines();
    // The reason goes to standard output without a message to the host, and no answer follows.
    EXPECT_GE(lineIndex(lines, "output \"Could not open file mapping object (2).\\x0A\""), 0) << run.out;
    EXPECT_EQ(lineIndex(lines, "message 2007"), -1) << run.out;
    EXPECT_GE(lineIndex(lines, "ended 0"), 0) << run.out;
}

TEST_F(HostLink, HostedStartWithoutAMessagePortEndsAtOnce) {
    struct Case {
        const char* name;
        std::string reason;
    };
    const fs::path link = dir / "runtime" / "vantrel-link";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    std::vector<Case> cases = {{"a symbolic link", "is not a directory"}};
    if (getuid() == 0) cases.push_back({"another user's directory", "belongs to another user"});
    for (const Case& c : cases) {
        std::error_code ignored;
        fs::remove_all(link, ignored);
        if (c.reason == "is not a directory") {
            fs::create_directory_symlink(elsewhere, link);
        } else {
            fs::create_directory(link);
            ASSERT_EQ(chown(link.c_str(), 65534, 65534), 0);
        }
        Session run = spawn(VANTREL_BINARY, {"--data-dir", data.string(), "-B2", "4711"});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find("no message port for the host"), std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
        EXPECT_LT(run.seconds, 4) << c.name; // no window waiting for a heartbeat
        EXPECT_FALSE(fs::exists(data / "quorlin.ini")) << c.name;
    }
}

#endif
