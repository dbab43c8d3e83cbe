// The round trip of the host's describe-call command through the real transport, against the
// floor of a bare datagram ping-pong. Run the release build: build/release/bench/host_round_trip_bench.
//
// This process plays the host. It starts the real editor with -B (offscreen, on a small card)
// and a child process that only echoes datagrams. A describe round trip is: post the record
// message to the editor, receive its answer message, read the answer text from the editor's
// standard output. A floor round trip is one 24-byte datagram to the echo child and back.
// Floor and describe batches alternate in one run; the ratio is the median of the pairs'
// ratios, with the middle half of the pairs and the lowest and highest pair as its spread.
#include "host/transport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr long long kMessage = 1163;
constexpr int kMode = 6; // a mode digit the host simulator's tests share by its lock
constexpr int kPairs = 200;
constexpr int kTripsPerBatch = 25;

struct Peers {
    std::string dir;
    int port = -1;
    long long handle = 0;
    int blockFd = -1;
    int lock = -1;
    pid_t editor = -1;
    int editorOutput = -1;
    pid_t echo = -1;
    bool ready = false;
    std::string why;
};

bool waitMessage(Peers& p, long long wParam, HostMessage& got, int ms = 20000) {
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        ReadResult r = readHostMessage(p.port, got, kMessage);
        if (r == ReadResult::Message && got.wParam == wParam) return true;
        if (r == ReadResult::Nothing) {
            pollfd f{p.port, POLLIN, 0};
            poll(&f, 1, 50);
        }
    }
    return false;
}

bool readExactly(int fd, std::size_t count) {
    char buffer[10000];
    while (count > 0) {
        ssize_t got = read(fd, buffer, count < sizeof buffer ? count : sizeof buffer);
        if (got <= 0) return false;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

void setBlock(Peers& p, const std::string& bytes) {
    std::string image(kSharedBlockBytes, '\0');
    image.replace(0, bytes.size(), bytes);
    if (pwrite(p.blockFd, image.data(), image.size(), 0) != static_cast<ssize_t>(image.size())) std::abort();
}

// One record round trip: the message posted, its answer message and its text.
bool recordTrip(Peers& p, long long record) {
    if (postHostMessage(p.port, p.editor, {kMessage, 1, record}) != PostResult::Sent) return false;
    HostMessage got;
    if (!waitMessage(p, 2000 + kMode, got)) return false;
    return got.lParam <= 0 || readExactly(p.editorOutput, static_cast<std::size_t>(got.lParam));
}

// One bare datagram to the echo child and back.
bool echoTrip(Peers& p, sockaddr_un& echoAddress) {
    unsigned char bytes[kMessageBytes] = {};
    if (sendto(p.port, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&echoAddress),
               sizeof echoAddress) != static_cast<ssize_t>(sizeof bytes))
        return false;
    pollfd f{p.port, POLLIN, 0};
    if (poll(&f, 1, 5000) != 1) return false;
    return recv(p.port, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes);
}

// The echo child: every datagram goes back to where it came from.
[[noreturn]] void runEcho(long long handle) {
    std::string error;
    int fd = openMessagePort(handle, error);
    if (fd < 0) _exit(1);
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    for (;;) {
        unsigned char bytes[64];
        sockaddr_un from{};
        socklen_t length = sizeof from;
        ssize_t got = recvfrom(fd, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got <= 0) continue;
        sendto(fd, bytes, static_cast<std::size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
}

Peers& peers() {
    static Peers p = [] {
        Peers p;
        char pattern[] = "/tmp/vantrel-bench-host-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        p.dir = pattern;
        const std::string runtime = p.dir + "/runtime";
        mkdir(runtime.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string card = p.dir + "/card.bss";
        std::ofstream(card, std::ios::binary) << "*00{Bench card}=NYYYYYY\r\n"
                                                 "001N=NYYYYYY4Balanced\\\\15 to 17\r\n"
                                                 "001N2C{Stayman}=YYYYYYYD08Asks for a major\r\n";

        // Host simulators of this mode wait while the benchmark holds the mode's block.
        const std::string lockPath =
            "/tmp/vantrel-host-simulator-" + std::to_string(getuid()) + "-" + std::to_string(kMode) + ".lock";
        p.lock = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (p.lock >= 0) flock(p.lock, LOCK_EX);

        p.handle = getpid();
        std::string error;
        p.port = openMessagePort(p.handle, error);
        p.blockFd = shm_open(sharedBlockName(kMode).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (p.port < 0 || p.blockFd < 0 || ftruncate(p.blockFd, kSharedBlockBytes) != 0) {
            p.why = "cannot make the host's port or block";
            return p;
        }
        setBlock(p, "\x0B");

        p.echo = fork();
        if (p.echo == 0) runEcho(getpid());

        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
        const std::string hostSwitch = "-B" + std::to_string(kMode) + std::to_string(p.handle);
        p.editor = fork();
        if (p.editor == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            execl(VANTREL_EDITOR, VANTREL_EDITOR, "--unattended", "--data-dir", p.dir.c_str(),
                  hostSwitch.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        p.editorOutput = pipeFds[0];

        HostMessage got;
        if (!waitMessage(p, 1000 + kMode, got)) {
            p.why = "the editor did not announce itself";
            return p;
        }
        // Heartbeat (record 1); open the card; then record 2 is the describe request.
        if (!recordTrip(p, 1)) {
            p.why = "no answer to the heartbeat";
            return p;
        }
        setBlock(p, "\x03" + card);
        if (postHostMessage(p.port, p.editor, {kMessage, 1, 1}) != PostResult::Sent ||
            !waitMessage(p, 2100 + kMode, got) ||
            !readExactly(p.editorOutput, static_cast<std::size_t>(got.lParam)) ||
            !waitMessage(p, 2000 + kMode, got)) {
            p.why = "the card did not open";
            return p;
        }
        setBlock(p, "\x0B\x01\x06"
                    "ab001N");
        p.ready = true;
        return p;
    }();
    return p;
}

void stopPeers() {
    Peers& p = peers();
    if (p.editor > 0) {
        kill(p.editor, SIGTERM);
        waitpid(p.editor, nullptr, 0);
    }
    if (p.echo > 0) {
        kill(p.echo, SIGKILL);
        waitpid(p.echo, nullptr, 0);
    }
    shm_unlink(sharedBlockName(kMode).c_str());
    if (p.port >= 0) closeMessagePort(p.port, p.handle);
    if (p.lock >= 0) close(p.lock);
    std::string command = "rm -rf '" + p.dir + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", p.dir.c_str());
}

// The value below which `share` of the values lie (0.5: the median).
double quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const double at = share * static_cast<double>(values.size() - 1);
    const std::size_t low = static_cast<std::size_t>(at);
    const std::size_t high = low + 1 < values.size() ? low + 1 : low;
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

void describeRoundTripAgainstPingPong(benchmark::State& state) {
    Peers& p = peers();
    if (!p.ready) {
        state.SkipWithError(p.why.c_str());
        return;
    }
    sockaddr_un echoAddress{};
    echoAddress.sun_family = AF_UNIX;
    const std::string echoPath = portPath(p.echo);
    std::memcpy(echoAddress.sun_path, echoPath.c_str(), echoPath.size());
    // The echo child binds its port right after it starts.
    for (int tries = 0; tries < 200 && !echoTrip(p, echoAddress); ++tries)
        usleep(10000);

    std::vector<double> floors, steps, ratios;
    for (auto _ : state) {
        floors.clear();
        steps.clear();
        ratios.clear();
        auto lastHeartbeat = Clock::now();
        for (int pair = 0; pair < kPairs; ++pair) {
            if (Clock::now() - lastHeartbeat > std::chrono::seconds(20)) {
                if (!recordTrip(p, 1)) state.SkipWithError("no answer to a heartbeat");
                lastHeartbeat = Clock::now();
            }
            auto start = Clock::now();
            for (int i = 0; i < kTripsPerBatch; ++i)
                if (!echoTrip(p, echoAddress)) state.SkipWithError("the echo did not come back");
            const double floor =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kTripsPerBatch;
            start = Clock::now();
            for (int i = 0; i < kTripsPerBatch; ++i)
                if (!recordTrip(p, 2)) state.SkipWithError("no answer to a describe request");
            const double step =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kTripsPerBatch;
            floors.push_back(floor);
            steps.push_back(step);
            ratios.push_back(step / floor);
        }
    }
    state.counters["floor_us"] = quantile(floors, 0.5);
    state.counters["describe_us"] = quantile(steps, 0.5);
    state.counters["ratio"] = quantile(ratios, 0.5);
    state.counters["ratio_p25"] = quantile(ratios, 0.25);
    state.counters["ratio_p75"] = quantile(ratios, 0.75);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

} // namespace

BENCHMARK(describeRoundTripAgainstPingPong)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopPeers();
    return 0;
}
