// A minimal host for the editor's host link. It creates the shared block and its own message
// port, starts the editor with -B<mode><port>, sends heartbeats and the scripted steps, and
// prints every message and every text it receives, one per line:
//
//   host PORT BLOCK           our port number and the name of the shared block
//   step STEP                 a scripted step begins
//   message WPARAM LPARAM     a WM_HOSTLINK message from the editor
//   text BYTES                the text that a 2000-message announced (non-printable bytes as \xNN)
//   output BYTES              standard output that no message announced
//   ended STATUS              the editor's exit status
//   stopped / timeout         the script ended first and the editor was stopped / killed
//
// Usage: host_simulator [--mode D] [--heartbeat SECONDS] [--timeout SECONDS] [--no-block]
//                       [--step STEP]... -- EDITOR [ARGS...]
// Steps run in order once the editor has announced itself:
//   record N TEXT   the block holds one record, command byte N and then TEXT; record 1 is posted
//                   and its answer awaited
//   block HEX       the block holds these bytes (two hex digits each); nothing is posted
//   post N          posts record N and waits up to a second for the answer
//   wait MS         waits, handling what arrives
//   exit            waits for the editor to end
// --heartbeat 0 sends none; --no-block makes no shared block (the editor cannot open one). The simulator's
// status is the editor's, or 3 when something failed.
#include "host/transport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr long long kMessage = 1163;

struct Simulator {
    int mode = 2;
    double heartbeatSeconds = 2;
    double timeoutSeconds = 60;
    bool noBlock = false;
    std::vector<std::string> steps;
    std::vector<std::string> editorCommand;

    long long handle = 0;
    int port = -1;
    int blockFd = -1;
    unsigned char* block = nullptr;
    pid_t child = -1;
    int childOutput = -1;
    bool ended = false;
    int status = 3;
    Clock::time_point deadline;
    Clock::time_point nextHeartbeat;
    std::vector<long long> received; // wParams, in order
};

std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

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
    if (!rest.empty()) say("output " + printable(rest));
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

// Handles what arrives for up to `ms` milliseconds, or until a message with `wanted` wParam
// has come (wanted < 0: none). Returns whether it came.
bool pump(Simulator& s, int ms, long long wanted) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        HostMessage m;
        ReadResult r;
        while ((r = readHostMessage(s.port, m, kMessage)) != ReadResult::Nothing) {
            if (r != ReadResult::Message) continue;
            say("message " + std::to_string(m.wParam) + " " + std::to_string(m.lParam));
            s.received.push_back(m.wParam);
            if (m.wParam >= 2000 && m.wParam < 3000 && m.lParam > 0)
                say("text " + printable(readOutput(s, m.lParam)));
            if (wanted >= 0 && m.wParam == wanted) return true;
        }
        checkChild(s);
        if (s.ended || Clock::now() >= until || Clock::now() >= s.deadline) return false;
        pollfd p{s.port, POLLIN, 0};
        poll(&p, 1, 20);
    }
}

void setBlock(Simulator& s, const std::string& bytes) {
    std::memset(s.block, 0, kSharedBlockBytes);
    std::memcpy(s.block, bytes.data(),
                bytes.size() < kSharedBlockBytes ? bytes.size() : kSharedBlockBytes - 1);
}

bool postRecord(Simulator& s, long long number) {
    if (!postHostMessage(s.port, s.child, {kMessage, 1, number})) return false;
    return pump(s, 1000, 2000 + s.mode);
}

void heartbeatIfDue(Simulator& s) {
    if (s.heartbeatSeconds <= 0 || s.ended || Clock::now() < s.nextHeartbeat) return;
    setBlock(s, "\x0B");
    postRecord(s, 1);
    s.nextHeartbeat =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(s.heartbeatSeconds * 1000));
}

// Waits, handling messages and keeping the heartbeat going.
void idle(Simulator& s, int ms) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!s.ended && Clock::now() < until && Clock::now() < s.deadline) {
        heartbeatIfDue(s);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pump(s, static_cast<int>(left < 100 ? left : 100), -1);
    }
}

bool runStep(Simulator& s, const std::string& step) {
    say("step " + step);
    std::string verb = step.substr(0, step.find(' '));
    std::string rest = step.size() > verb.size() ? step.substr(verb.size() + 1) : "";
    if (verb == "wait") {
        idle(s, std::atoi(rest.c_str()));
    } else if (verb == "record") {
        std::string text =
            rest.substr(rest.find(' ') == std::string::npos ? rest.size() : rest.find(' ') + 1);
        std::string bytes(1, static_cast<char>(std::atoi(rest.c_str())));
        setBlock(s, bytes + text);
        postRecord(s, 1);
    } else if (verb == "block") {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            bytes += static_cast<char>(std::strtol(rest.substr(i, 2).c_str(), nullptr, 16));
        setBlock(s, bytes);
    } else if (verb == "post") {
        postRecord(s, std::atoll(rest.c_str()));
    } else if (verb == "exit") {
        while (!s.ended && Clock::now() < s.deadline)
            idle(s, 100);
    } else {
        std::fprintf(stderr, "host_simulator: unknown step %s\n", step.c_str());
        return false;
    }
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: host_simulator [--mode D] [--heartbeat SECONDS] [--timeout SECONDS] [--no-block] "
                 "[--step STEP]... -- EDITOR [ARGS...]\n");
    return 3;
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
        if (arg == "--no-block") {
            s.noBlock = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (arg == "--mode")
            s.mode = std::atoi(argv[++i]);
        else if (arg == "--heartbeat")
            s.heartbeatSeconds = std::atof(argv[++i]);
        else if (arg == "--timeout")
            s.timeoutSeconds = std::atof(argv[++i]);
        else if (arg == "--step")
            s.steps.push_back(argv[++i]);
        else
            return usage();
    }
    for (; i < argc; ++i)
        s.editorCommand.push_back(argv[i]);
    if (s.editorCommand.empty()) return usage();

    s.handle = getpid();
    std::string error;
    s.port = openMessagePort(s.handle, error);
    if (s.port < 0) {
        std::fprintf(stderr, "host_simulator: %s\n", error.c_str());
        return 3;
    }
    const std::string blockName = sharedBlockName(s.mode);
    if (s.noBlock) {
        // Without a block of our own the scripted records have nowhere to go.
        static unsigned char scratch[kSharedBlockBytes];
        s.block = scratch;
    } else {
        s.blockFd = shm_open(blockName.c_str(), O_CREAT | O_RDWR, 0600);
        if (s.blockFd < 0 || ftruncate(s.blockFd, kSharedBlockBytes) != 0) {
            std::fprintf(stderr, "host_simulator: cannot create %s: %s\n", blockName.c_str(),
                         std::strerror(errno));
            return 3;
        }
        s.block = static_cast<unsigned char*>(
            mmap(nullptr, kSharedBlockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, s.blockFd, 0));
        if (s.block == MAP_FAILED) return 3;
    }
    setBlock(s, "");

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 3;
    std::vector<std::string> args = {s.editorCommand[0],
                                     "-B" + std::to_string(s.mode) + std::to_string(s.handle)};
    args.insert(args.end(), s.editorCommand.begin() + 1, s.editorCommand.end());
    say("host " + std::to_string(s.handle) + " " + blockName);
    s.child = fork();
    if (s.child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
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

    bool ok = pump(s, 30000, 1000 + s.mode); // the editor announces its window
    s.nextHeartbeat = Clock::now();
    for (const std::string& step : s.steps) {
        if (!ok || s.ended) break;
        ok = runStep(s, step);
    }
    if (!s.ended && Clock::now() >= s.deadline) {
        say("timeout");
        kill(s.child, SIGKILL);
        waitpid(s.child, nullptr, 0);
        s.status = 3;
    } else if (!s.ended) {
        // The script is done: let the editor go by its time-out unless it was asked to close.
        kill(s.child, SIGTERM);
        waitpid(s.child, nullptr, 0);
        say("stopped");
        s.status = ok ? 0 : 3;
    }
    if (!s.noBlock) {
        munmap(s.block, kSharedBlockBytes);
        close(s.blockFd);
        shm_unlink(blockName.c_str());
    }
    closeMessagePort(s.port, s.handle);
    return s.status;
}
