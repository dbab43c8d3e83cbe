// The host side of the editor's host link, for trying the link out and for testing it. It
// creates the shared block and its own message port, starts the editor with -B<mode><port>,
// keeps a heartbeat going, runs the commands given on its command line or in a script file,
// and prints every message and text it receives, decoded.
//
// Usage: host_simulator [OPTIONS] [COMMAND]... [-- EDITOR [ARGS...]]
//   --mode D             the host mode digit (default 2, the Work mode)
//   --heartbeat SECONDS  period of the heartbeat while waiting (default 2; 0 sends none)
//   --timeout SECONDS    the whole run ends after this long (default 60)
//   --script FILE        commands from FILE, one a line ('#' starts a comment)
//   --step COMMAND       one command (the same as a COMMAND argument)
//   --no-block           make no shared block (the editor then cannot open one)
//   --pipe-size BYTES    the capacity of the pipe that carries the editor's standard output
// Without EDITOR the editor built beside the simulator is started.
//
// Commands. Words are separated by blanks; "double quotes" keep blanks in a word, and in
// them \t \r \n \\ \" and \xNN stand for those bytes. Each command that sends a record puts
// it alone in the block as record 1, posts it and waits up to two seconds for its answer.
//   close                 1  close the editor (in mode 2 unsaved changes go to the temporary card),
//                            then wait for it to end
//   show | hide           2  show or hide the main window
//   open PATH             3  open a system file (a relative PATH is taken from here)
//   new                   4  empty system
//   editor | viewer       5  the editor or the viewer layout
//   describe ARGUMENT     6  what a call means: [*]HH DV CALLS, e.g. describe *ab 21 1N
//                            (blanks outside braces are dropped; * means the opponents opened)
//   show-call ARGUMENT    7  move the editor to that call
//   title TEXT            8  the window title
//   chooser               9  the card chooser
//   directories DEFAULT OWN  10  the default cards' and the player's own card directories
//   heartbeat             11 heartbeat
//   raw N [TEXT]          any command byte N with TEXT (also: record N [TEXT])
//   block HEX             the block holds these bytes (two hex digits each); nothing is posted
//   post N                post record N of the block as it is and wait for its answer
//   burst N ARGUMENT      N describe records numbered by their host characters 01, 02, ...,
//                         posted in bursts of 8 without reading in between; then all answers read
//   post-burst N ARGUMENT the same records posted at once; their answers are not waited for
//   nowait COMMAND        COMMAND's record is posted and its answer not waited for
//   stop-reading          from now on the editor's standard output is not read: each message is
//                         printed, and its text only counted (and checked to be in the pipe)
//   read                  reads the texts that waited, in order, and reads again from now on
//   truncate BYTES        the host shrinks (or grows) the shared object to BYTES
//   wait MS               wait, printing what arrives, with the heartbeat going
//   exit                  wait for the editor to end
//
// Output, one item a line:
//   host PORT BLOCK                        our port and the shared block's name
//   step COMMAND                           a command begins
//   message WPARAM LPARAM # MEANING        a message from the editor
//   text "BYTES"                           the text that message announced
//     path "..." system "..."              the fields of an open-file text
//     answer host "HH" vul V (...) ...     the fields of a describe answer
//   no answer to record N                  nothing came within the wait
//   unread N bytes                         a text that waits unread (after stop-reading)
//   text missing: ...                      a message came before the whole text it announces
//   read: N texts waiting, B bytes         what the read step found waiting
//   output "BYTES"                         standard output that no message announced
//   heartbeat                              a heartbeat was sent
//   ended STATUS | stopped | timeout       how the editor's run ended
// The status is the editor's, or 3 when the simulator could not do its part.
#include "host/transport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr long long kMessage = 1163;
constexpr int kAnswerWaitMs = 2000;

const char* const kDispositions[] = {
    "No agreement", "Signoff",         "Non-forcing", "Constructive", "Invitational",
    "Forcing",      "Forcing to game", "Slam try",    "Control bid",  "Preemptive",
    "Transfer",     "Puppet",          "Relay",       "Asking bid",   "Asking bid response",
};
const char* const kDealers[] = {"Any", "1", "2", "3", "4", "1 or 2", "3 or 4"};
const char* const kVuls[] = {"Any",        "None Vul", "Only We Vul",  "Only They Vul", "Both vul",
                             "We not vul", "We vul",   "They not vul", "They vul"};

struct Simulator {
    int mode = 2;
    double heartbeatSeconds = 2;
    double timeoutSeconds = 60;
    bool noBlock = false;
    std::vector<std::string> steps;
    std::vector<std::string> editorCommand;

    long long handle = 0;
    int port = -1;
    std::unique_ptr<HostSender> toEditor; // to the port the editor announced
    int blockFd = -1;
    std::string blockBytes; // what we last put into the block
    pid_t child = -1;
    int childOutput = -1;
    bool ended = false;
    int status = 3;
    Clock::time_point deadline;
    Clock::time_point nextHeartbeat;
    int lastCommand = 0; // the command byte of the last record posted, to decode its answer
    int pipeSize = 0;    // 0: the system's
    bool noWait = false; // the record being sent is not waited for
    bool reading = true; // whether the editor's standard output is read
    struct Unread {
        long long wParam;
        long long bytes;
    };
    std::vector<Unread> unread; // texts announced while not reading, oldest first
    long long unreadBytes = 0;
};

std::string quoted(std::string_view bytes) {
    std::string out = "\"";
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
    return out + "\"";
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// ----- reading commands

// Splits a command into words: blanks separate, double quotes keep blanks and take escapes.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
            words.push_back(word);
            continue;
        }
        ++i;
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\' || i >= line.size()) {
                word += c;
                continue;
            }
            char e = line[i++];
            switch (e) {
            case 't':
                word += '\t';
                break;
            case 'r':
                word += '\r';
                break;
            case 'n':
                word += '\n';
                break;
            case 'x':
                if (i + 2 > line.size()) {
                    error = "\\x needs two hex digits";
                    return false;
                }
                word += static_cast<char>(std::strtol(line.substr(i, 2).c_str(), nullptr, 16));
                i += 2;
                break;
            default:
                word += e;
                break;
            }
        }
        if (!closed) {
            error = "a quote is not closed";
            return false;
        }
        words.push_back(word);
    }
    return true;
}

std::string joined(const std::vector<std::string>& words, std::size_t from, const char* separator) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) out += separator;
        out += words[i];
    }
    return out;
}

// A describe or show-call argument: the words joined, blanks outside braces dropped.
std::string auctionArgument(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    int depth = 0;
    const std::string text = joined(words, from, " ");
    for (char c : text) {
        if (c == '{') ++depth;
        if (c == '}' && depth > 0) --depth;
        if (c == ' ' && depth == 0) continue;
        out += c;
    }
    return out;
}

std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return path;
    return std::string(buffer) + "/" + path;
}

// ----- the editor's side of the conversation

// Reads exactly `count` bytes of the editor's standard output, waiting up to two seconds.
std::string readOutput(Simulator& s, long long count) {
    std::string text;
    auto until = Clock::now() + std::chrono::seconds(2);
    while (static_cast<long long>(text.size()) < count && Clock::now() < until) {
        pollfd p{s.childOutput, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[10000];
        std::size_t want = static_cast<std::size_t>(count) - text.size();
        ssize_t got = read(s.childOutput, buffer, want < sizeof buffer ? want : sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

void drainOutput(Simulator& s) {
    std::string rest;
    char buffer[4096];
    for (;;) {
        pollfd p{s.childOutput, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) break;
        ssize_t got = read(s.childOutput, buffer, sizeof buffer);
        if (got <= 0) break;
        rest.append(buffer, static_cast<std::size_t>(got));
    }
    if (!rest.empty()) say("output " + quoted(rest));
}

void checkChild(Simulator& s) {
    if (s.ended) return;
    int status = 0;
    if (waitpid(s.child, &status, WNOHANG) == s.child) {
        s.ended = true;
        s.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        drainOutput(s);
        say("ended " + std::to_string(s.status));
    }
}

const char* named(const char* const* names, int count, int value) {
    return value >= 0 && value < count ? names[value] : "?";
}

// The fields of a describe answer: HH V D P m M A OOOOOO description [0x01 name].
void decodeAnswer(const std::string& text) {
    if (text.size() < 14) {
        say("  answer too short to decode");
        return;
    }
    auto digit = [&](std::size_t at) { return static_cast<unsigned char>(text[at]) - '0'; };
    std::string line = "  answer host " + quoted(text.substr(0, 2));
    line += " vul " + std::to_string(digit(2)) + " (" + named(kVuls, 9, digit(2)) + ")";
    line += " dealer " + std::to_string(digit(3)) + " (" + named(kDealers, 7, digit(3)) + ")";
    line += " disposition " + std::to_string(digit(4)) + " (" + named(kDispositions, 15, digit(4)) + ")";
    line += " min " + std::to_string(digit(5)) + " max " + std::to_string(digit(6));
    line += " artificial " + std::to_string(digit(7));
    line += " outcomes " + text.substr(8, 6);
    const std::string rest = text.substr(14);
    const std::size_t separator = rest.find('\x01');
    line += " description " + quoted(rest.substr(0, separator));
    if (separator != std::string::npos)
        line += " qualifier-or-convention " + quoted(rest.substr(separator + 1));
    say(line);
}

// Prints a text the editor announced, with its fields decoded.
void showText(const Simulator& s, long long wParam, const std::string& text) {
    say("text " + quoted(text));
    if (wParam == 2100 + s.mode) {
        const std::size_t tab = text.find('\t');
        say("  path " + quoted(text.substr(0, tab)) + " system " +
            quoted(tab == std::string::npos ? "" : text.substr(tab + 1)));
    } else if (wParam == 2000 + s.mode && s.lastCommand == 6) {
        decodeAnswer(text);
    }
}

// The read step: the texts that waited, in the order of their messages.
void readWaiting(Simulator& s) {
    say("read: " + std::to_string(s.unread.size()) + " texts waiting, " + std::to_string(s.unreadBytes) +
        " bytes");
    for (const Simulator::Unread& u : s.unread)
        showText(s, u.wParam, readOutput(s, u.bytes));
    s.unread.clear();
    s.unreadBytes = 0;
    s.reading = true;
}

std::string meaning(const Simulator& s, const HostMessage& m) {
    const long long w = m.wParam;
    if (w == 1000 + s.mode) return "announcement: the editor's port is " + std::to_string(m.lParam);
    if (w == 3000) return "use the open card";
    if (w >= 2000 && w < 3000 && (w - 2000) % 100 == s.mode) {
        const long long index = (w - 2000) / 100;
        const std::string what = index == 0   ? "answer"
                                 : index == 1 ? "open file"
                                              : "text " + std::to_string(index);
        return what + (m.lParam > 0 ? ": " + std::to_string(m.lParam) + " bytes" : ": empty");
    }
    return "not a message of this mode";
}

// Handles what arrives for up to `ms` milliseconds, or until `wanted` messages with wParam
// `wantedParam` have come (wanted 0: wait the whole time). Returns how many came.
int pump(Simulator& s, int ms, long long wantedParam, int wanted) {
    int came = 0;
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        HostMessage m;
        ReadResult r;
        while ((r = readHostMessage(s.port, m, kMessage)) != ReadResult::Nothing) {
            if (r != ReadResult::Message) continue;
            say("message " + std::to_string(m.wParam) + " " + std::to_string(m.lParam) + " # " +
                meaning(s, m));
            // The announcement names the editor's port, which need not be the id of the
            // process we started (a wrapper may have started the editor).
            if (m.wParam == 1000 + s.mode && m.lParam > 0)
                s.toEditor = std::make_unique<HostSender>(m.lParam);
            const bool isText = m.wParam >= 2000 && m.wParam < 3000;
            if (isText && m.lParam > 0) {
                if (s.reading) {
                    showText(s, m.wParam, readOutput(s, m.lParam));
                } else {
                    s.unread.push_back({m.wParam, m.lParam});
                    s.unreadBytes += m.lParam;
                    say("unread " + std::to_string(m.lParam) + " bytes");
                    // Whatever the message announces must already be in the pipe.
                    int inPipe = 0;
                    if (ioctl(s.childOutput, FIONREAD, &inPipe) == 0 && inPipe < s.unreadBytes)
                        say("text missing: " + std::to_string(s.unreadBytes) + " bytes announced, " +
                            std::to_string(inPipe) + " in the pipe");
                }
            }
            if (m.wParam == wantedParam && ++came == wanted) return came;
        }
        checkChild(s);
        if (s.ended || Clock::now() >= until || Clock::now() >= s.deadline) return came;
        pollfd p{s.port, POLLIN, 0};
        poll(&p, 1, 20);
    }
}

void setBlock(Simulator& s, const std::string& bytes) {
    s.blockBytes = bytes.substr(0, kSharedTextLimit);
    if (s.noBlock) return;
    std::string image(kSharedBlockBytes, '\0');
    image.replace(0, s.blockBytes.size(), s.blockBytes);
    if (pwrite(s.blockFd, image.data(), image.size(), 0) != static_cast<ssize_t>(image.size()))
        say("cannot write the block: " + std::string(std::strerror(errno)));
}

void postMessage(Simulator& s, long long number) {
    if (!s.toEditor) return; // no announcement came: there is no port to post to
    s.toEditor->post({kMessage, 1, number});
    s.toEditor->flush(kAnswerWaitMs); // the editor's queue may be full for a moment
}

// Posts record `number` and waits for its answer.
void postRecord(Simulator& s, long long number) {
    const std::size_t at = [&] {
        // The command byte of record `number`, for decoding its answer.
        std::size_t pos = 0;
        for (long long i = 1; i < number && pos < s.blockBytes.size(); ++i) {
            std::size_t next = s.blockBytes.find('\x01', pos + 1);
            pos = next == std::string::npos ? s.blockBytes.size() : next + 1;
        }
        return pos;
    }();
    s.lastCommand = at < s.blockBytes.size() ? static_cast<unsigned char>(s.blockBytes[at]) : 0;
    postMessage(s, number);
    if (s.noWait) {
        // A moment for the editor to take the record before the block changes again.
        pump(s, 200, -1, 0);
        return;
    }
    if (pump(s, kAnswerWaitMs, 2000 + s.mode, 1) == 0 && !s.ended)
        say("no answer to record " + std::to_string(number));
}

void sendRecord(Simulator& s, int command, const std::string& argument) {
    setBlock(s, std::string(1, static_cast<char>(command)) + argument);
    postRecord(s, 1);
}

void heartbeatIfDue(Simulator& s) {
    if (s.heartbeatSeconds <= 0 || s.ended || Clock::now() < s.nextHeartbeat) return;
    // The heartbeat is a record too; the block the script set is put back afterwards.
    const std::string kept = s.blockBytes;
    say("heartbeat");
    sendRecord(s, 11, "");
    setBlock(s, kept);
    s.nextHeartbeat =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(s.heartbeatSeconds * 1000));
}

// Waits, handling messages and keeping the heartbeat going.
void idle(Simulator& s, int ms) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!s.ended && Clock::now() < until && Clock::now() < s.deadline) {
        heartbeatIfDue(s);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pump(s, static_cast<int>(left < 100 ? left : 100), -1, 0);
    }
}

void waitForEnd(Simulator& s) {
    while (!s.ended && Clock::now() < s.deadline)
        idle(s, 100);
}

void burst(Simulator& s, int count, const std::string& argument, bool waitForAnswers) {
    std::string block;
    for (int i = 1; i <= count; ++i) {
        char host[4];
        std::snprintf(host, sizeof host, "%02d", i % 100);
        if (i > 1) block += '\x01';
        block += '\x06';
        block += host;
        block += argument;
    }
    setBlock(s, block);
    s.lastCommand = 6;
    for (int i = 1; i <= count; ++i) {
        postMessage(s, i);
        // A pause after every eight, without reading: the editor's answers pile up meanwhile.
        if (waitForAnswers && i % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!waitForAnswers) return;
    int came = pump(s, 10000, 2000 + s.mode, count);
    say("burst: " + std::to_string(came) + " answers to " + std::to_string(count) + " records");
}

bool runStep(Simulator& s, const std::string& step) {
    std::vector<std::string> w;
    std::string error;
    if (!splitWords(step, w, error)) {
        std::fprintf(stderr, "host_simulator: %s: %s\n", step.c_str(), error.c_str());
        return false;
    }
    if (w.empty()) return true;
    say("step " + step);
    const std::string& verb = w[0];
    auto rest = [&](const char* separator) { return joined(w, 1, separator); };
    auto number = [&](std::size_t i) { return i < w.size() ? std::atoll(w[i].c_str()) : 0; };
    if (verb == "close") {
        sendRecord(s, 1, "");
        waitForEnd(s);
    } else if (verb == "show" || verb == "hide") {
        sendRecord(s, 2, verb == "show" ? "Y" : "N");
    } else if (verb == "open" && w.size() == 2) {
        sendRecord(s, 3, absolute(w[1]));
    } else if (verb == "new") {
        sendRecord(s, 4, "");
    } else if (verb == "editor" || verb == "viewer") {
        sendRecord(s, 5, verb == "editor" ? "Y" : "N");
    } else if (verb == "describe") {
        sendRecord(s, 6, auctionArgument(w, 1));
    } else if (verb == "show-call") {
        sendRecord(s, 7, auctionArgument(w, 1));
    } else if (verb == "title") {
        sendRecord(s, 8, rest(" "));
    } else if (verb == "chooser") {
        sendRecord(s, 9, "");
    } else if (verb == "directories" && w.size() == 3) {
        sendRecord(s, 10, absolute(w[1]) + "\t" + absolute(w[2]));
    } else if (verb == "heartbeat") {
        sendRecord(s, 11, "");
    } else if ((verb == "raw" || verb == "record") && w.size() >= 2) {
        sendRecord(s, static_cast<int>(number(1)), joined(w, 2, " "));
    } else if (verb == "block") {
        const std::string hex = rest("");
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
        setBlock(s, bytes);
    } else if (verb == "post" && w.size() == 2) {
        postRecord(s, number(1));
    } else if ((verb == "burst" || verb == "post-burst") && w.size() >= 2) {
        burst(s, static_cast<int>(number(1)), auctionArgument(w, 2), verb == "burst");
    } else if (verb == "nowait" && w.size() >= 2) {
        s.noWait = true;
        const bool ok = runStep(s, joined(w, 1, " "));
        s.noWait = false;
        return ok;
    } else if (verb == "stop-reading") {
        s.reading = false;
    } else if (verb == "read") {
        readWaiting(s);
    } else if (verb == "truncate" && w.size() == 2) {
        if (!s.noBlock && ftruncate(s.blockFd, static_cast<off_t>(number(1))) != 0)
            say("cannot truncate the block: " + std::string(std::strerror(errno)));
    } else if (verb == "wait" && w.size() == 2) {
        idle(s, static_cast<int>(number(1)));
    } else if (verb == "exit") {
        waitForEnd(s);
    } else {
        std::fprintf(stderr, "host_simulator: unknown command: %s\n", step.c_str());
        return false;
    }
    return true;
}

constexpr const char* kUsage =
    "usage: host_simulator [OPTIONS] [COMMAND]... [-- EDITOR [ARGS...]]\n"
    "  --mode D  --heartbeat SECONDS  --timeout SECONDS  --script FILE  --step COMMAND  --no-block\n"
    "  --pipe-size BYTES\n"
    "commands (\"quotes\" keep blanks; \\t \\r \\n \\xNN in quotes):\n"
    "  close | show | hide | open PATH | new | editor | viewer\n"
    "  describe [*]HH DV CALLS | show-call [*]HH DV CALLS | title TEXT | chooser\n"
    "  directories DEFAULT OWN | heartbeat | raw N [TEXT] | block HEX | post N\n"
    "  burst N [*]HH DV CALLS | post-burst N [*]HH DV CALLS | nowait COMMAND\n"
    "  stop-reading | read | truncate BYTES | wait MS | exit\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 3;
}

bool readScript(const std::string& path, std::vector<std::string>& steps) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        steps.push_back(line.substr(first));
    }
    return true;
}

// Two simulators of one mode would share the one block of that mode: one waits for the other.
int lockMode(int mode) {
    const std::string path =
        "/tmp/vantrel-host-simulator-" + std::to_string(getuid()) + "-" + std::to_string(mode) + ".lock";
    int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    Simulator s;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--no-block") {
            s.noBlock = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            s.steps.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (arg == "--mode")
            s.mode = std::atoi(argv[++i]);
        else if (arg == "--heartbeat")
            s.heartbeatSeconds = std::atof(argv[++i]);
        else if (arg == "--timeout")
            s.timeoutSeconds = std::atof(argv[++i]);
        else if (arg == "--pipe-size")
            s.pipeSize = std::atoi(argv[++i]);
        else if (arg == "--step")
            s.steps.push_back(argv[++i]);
        else if (arg == "--script") {
            if (!readScript(argv[++i], s.steps)) {
                std::fprintf(stderr, "host_simulator: cannot read %s\n", argv[i]);
                return 3;
            }
        } else
            return usage();
    }
    for (; i < argc; ++i)
        s.editorCommand.push_back(argv[i]);
#ifdef VANTREL_EDITOR
    if (s.editorCommand.empty()) s.editorCommand.push_back(VANTREL_EDITOR);
#endif
    if (s.editorCommand.empty()) return usage();

    s.handle = getpid();
    std::string error;
    s.port = openMessagePort(s.handle, error);
    if (s.port < 0) {
        std::fprintf(stderr, "host_simulator: %s\n", error.c_str());
        return 3;
    }
    const std::string blockName = sharedBlockName(s.mode);
    const int lock = lockMode(s.mode);
    if (!s.noBlock) {
        s.blockFd = shm_open(blockName.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (s.blockFd < 0 || ftruncate(s.blockFd, kSharedBlockBytes) != 0) {
            std::fprintf(stderr, "host_simulator: cannot create %s: %s\n", blockName.c_str(),
                         std::strerror(errno));
            return 3;
        }
    } else {
        shm_unlink(blockName.c_str()); // none left over from an earlier run
    }
    setBlock(s, "");

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return 3;
    if (s.pipeSize > 0 && fcntl(pipeFds[0], F_SETPIPE_SZ, s.pipeSize) < 0) {
        std::fprintf(stderr, "host_simulator: cannot set the pipe's size: %s\n", std::strerror(errno));
        return 3;
    }
    std::vector<std::string> args = {s.editorCommand[0],
                                     "-B" + std::to_string(s.mode) + std::to_string(s.handle)};
    args.insert(args.end(), s.editorCommand.begin() + 1, s.editorCommand.end());
    say("host " + std::to_string(s.handle) + " " + blockName);
    s.child = fork();
    if (s.child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        std::vector<char*> argvChild;
        for (std::string& a : args)
            argvChild.push_back(a.data());
        argvChild.push_back(nullptr);
        execv(argvChild[0], argvChild.data());
        std::perror("host_simulator: exec");
        _exit(127);
    }
    close(pipeFds[1]);
    s.childOutput = pipeFds[0];
    s.deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(s.timeoutSeconds * 1000));

    bool ok = pump(s, 30000, 1000 + s.mode, 1) == 1; // the editor announces its window
    s.nextHeartbeat = Clock::now();
    for (const std::string& step : s.steps) {
        if (!ok || s.ended) break;
        heartbeatIfDue(s);
        ok = runStep(s, step);
    }
    if (!s.ended && Clock::now() >= s.deadline) {
        say("timeout");
        kill(s.child, SIGKILL);
        waitpid(s.child, nullptr, 0);
        s.status = 3;
    } else if (!s.ended) {
        // The script is done: the editor is stopped rather than left to its time-out.
        kill(s.child, SIGTERM);
        waitpid(s.child, nullptr, 0);
        say("stopped");
        s.status = ok ? 0 : 3;
    }
    if (!s.noBlock) {
        close(s.blockFd);
        shm_unlink(blockName.c_str());
    }
    if (lock >= 0) close(lock);
    closeMessagePort(s.port, s.handle);
    return s.status;
}
