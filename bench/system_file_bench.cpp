// Loading, writing and checking large systems against their floors, and the memory a loaded
// node takes. Run the release build: build/release/bench/system_file_bench.
//
// Every figure is a ratio measured in pairs: each repetition runs the floor and the step one
// after the other (the order alternating), and the ratio of the two is one sample. The
// summary gives the median of those samples with their quartiles and extremes, so that a
// busy moment of the machine spoils one pair rather than one side. The in-process sides each
// run in a child forked from this process while it is small (see inFreshFork), so that neither
// side inherits the heap the other left. VANTREL_BENCH_SAMPLES=1 prints every pair's ratio;
// --keep leaves the generated files in /tmp.
//
// The systems:
// - 100,000 call lines (12 MB): auctions of up to 10 calls, a qualifier on about one call in
//   ten, descriptions of about 80 characters; the same shape with 80,000 and 1,000,000 lines;
// - 80,000 variants of one call: "001C{v<i>}=…", each with a description like the others.
// Floors: reading the file's lines into a vector with std::getline (in a forked child); for the
// whole-process figures, a plain C++ program that does the same (line_floor) against
// `vantrel --check`, and the same program's bare start against `vantrel --version`.
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/node_pool.h"
#include "platform/safe_replace.h"

#include "benchmark_system.h"
#include "paired_samples.h"
#include "system_shapes.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

// Every allocation is counted by its usable size, so that the bytes a loaded tree holds, and
// the most a load holds at once, are measured rather than estimated; the node pool's blocks
// are added to the count.
static long long gLiveBytes = 0;
static long long gPeakBytes = 0;

static void* counted(void* p) {
    if (p) {
        gLiveBytes += static_cast<long long>(malloc_usable_size(p));
        gPeakBytes = std::max(gPeakBytes, gLiveBytes);
    }
    return p;
}

void* operator new(std::size_t size) {
    void* p = counted(std::malloc(size ? size : 1));
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    gLiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using Clock = std::chrono::steady_clock;

const std::string kDir = "/tmp/vantrel-bench-" + std::to_string(::getpid());
const std::string kSystem = kDir + "/system.bss";     // 100,000 lines
const std::string kOrdinary = kDir + "/ordinary.bss"; // 80,000 lines
const std::string kVariants = kDir + "/variants.bss"; // 80,000 variants of one call
const std::string kLarge = kDir + "/large.bss";       // 1,000,000 lines
const std::string kOut = kDir + "/out.bss";
const std::string kReal = kDir + "/real.bss";                  // 200,000 real-looking lines, depth first
const std::string kShuffled = kDir + "/shuffled.bss";          // the same lines in random order
const std::string kUtf8Variants = kDir + "/variants-utf8.bss"; // 80,000 variants, UTF-8 qualifiers

// The shared benchmark system of `lines` lines, written to `path`; its tree is freed.
void makeSystem(int lines, const std::string& path) {
    makeBenchmarkSystem(path, lines);
    freeTree();
}

void makeVariants(int count, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < count; ++i)
        out << "001C{v" << i << "}=NYYYYYY508Variant " << i
            << " of one club, with a description as long as the others have\r\n";
}

long long fileSize(const std::string& path) {
    return static_cast<long long>(std::ifstream(path, std::ios::binary | std::ios::ate).tellg());
}

int countNodes(const CallNode* node) {
    int n = 0;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        n += 1 + countNodes(c);
    return n;
}

long long pooledDescriptionBytes(const CallNode* node) {
    long long n = 0;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        const std::size_t size = c->description.size();
        if (size) n += static_cast<long long>(size + 1 + (size < 0xffff ? 2 : 6));
        n += pooledDescriptionBytes(c);
    }
    return n;
}

void clearDescriptions(CallNode* node) {
    for (CallNode* c = node->firstChild; c; c = c->nextSibling) {
        c->description.clear();
        clearDescriptions(c);
    }
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// --- the pairs ---

std::map<std::string, PairSamples> gSamples;
std::vector<std::string> gOrder;

double readLinesFloor(const std::string& path) {
    auto t0 = Clock::now();
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
    auto t1 = Clock::now();
    return seconds(t0, t1);
}

// Runs `timed` in a child forked from this process while it is still small, and returns the
// seconds it reports. Each side of a pair thus starts from the same clean heap: run in one
// process, a load that follows a load reuses the chunks of the tree just freed and a load that
// follows the floor must split the floor's, which made the order of a pair decide its ratio.
double inFreshFork(const std::function<double()>& timed) {
    std::fflush(stdout); // or the child prints what this process had not yet
    int ends[2];
    if (::pipe(ends) != 0) return 0;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        double t = timed();
        ssize_t written = ::write(ends[1], &t, sizeof t);
        ::_exit(written == sizeof t ? 0 : 1);
    }
    ::close(ends[1]);
    double t = 0;
    if (::read(ends[0], &t, sizeof t) != sizeof t) std::fprintf(stderr, "a timed child failed\n");
    ::close(ends[0]);
    ::waitpid(pid, nullptr, 0);
    return t;
}

// The 100,000-line system in the tree, for the write and save pairs (the loads free theirs).
void ensureLoaded() {
    if (editor.root && editor.root->firstChild) return;
    newSystem();
    loadSystemFile(kSystem, false);
    editor.filePath = kOut;
}

double loadStep(const std::string& path) {
    newSystem();
    auto t0 = Clock::now();
    bool loaded = loadSystemFile(path, false);
    auto t1 = Clock::now();
    if (!loaded) std::fprintf(stderr, "load of %s failed\n", path.c_str());
    freeTree();
    return seconds(t0, t1);
}

// The floor of the whole save: the text of the file's lines as getline read them, put in place
// by the same write, fsync and rename that a save uses, and handed over as a save hands its
// text: in pieces of whole lines of 1 MB, so that neither side holds the whole text.
double saveFloor(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    auto t0 = Clock::now();
    auto produce = [&lines](const ByteWriter& write) {
        std::string piece;
        for (const std::string& l : lines) {
            piece += l;
            piece += '\n';
            if (piece.size() < (1 << 20)) continue;
            if (!write(piece)) return false;
            piece.clear();
        }
        return write(piece);
    };
    std::string error;
    if (!writeFileSafely(kOut, produce, error))
        std::fprintf(stderr, "floor save failed: %s\n", error.c_str());
    auto t1 = Clock::now();
    return seconds(t0, t1);
}

long long descriptionBytes(const CallNode* node) {
    long long n = static_cast<long long>(node->description.size());
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        n += descriptionBytes(c);
    return n;
}

// The peak resident memory of a whole process. A child's peak counts what it held before its
// exec too, which for a child of this large process is this process; so the programs are
// started by a small helper forked at the very beginning, which says what each one's peak was.
class PeakProbe {
  public:
    void start() {
        if (::pipe(request_) != 0 || ::pipe(reply_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) serve();
        ::close(request_[0]);
        ::close(reply_[1]);
    }
    // The peak resident kilobytes of `words` run to its end; -1 when that could not be had.
    long peakKb(const std::vector<std::string>& words) {
        std::string payload;
        for (const std::string& w : words)
            payload += w + '\0';
        std::uint32_t size = static_cast<std::uint32_t>(payload.size());
        long kb = -1;
        if (::write(request_[1], &size, sizeof size) != sizeof size ||
            ::write(request_[1], payload.data(), size) != static_cast<ssize_t>(size) ||
            ::read(reply_[0], &kb, sizeof kb) != sizeof kb)
            return -1;
        return kb;
    }
    void stop() {
        std::uint32_t zero = 0;
        if (::write(request_[1], &zero, sizeof zero) == sizeof zero) ::waitpid(pid_, nullptr, 0);
    }

  private:
    [[noreturn]] void serve() {
        ::close(request_[1]);
        ::close(reply_[0]);
        for (;;) {
            std::uint32_t size = 0;
            if (::read(request_[0], &size, sizeof size) != sizeof size || size == 0) ::_exit(0);
            std::string payload(size, '\0');
            if (::read(request_[0], payload.data(), size) != static_cast<ssize_t>(size)) ::_exit(1);
            std::vector<char*> argv;
            for (std::size_t at = 0; at < payload.size(); at = payload.find('\0', at) + 1)
                argv.push_back(payload.data() + at);
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            pid_t pid = 0;
            int status = 0;
            rusage usage{};
            long kb = -1;
            if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                wait4(pid, &status, 0, &usage) == pid)
                kb = usage.ru_maxrss;
            if (::write(reply_[1], &kb, sizeof kb) != sizeof kb) ::_exit(1);
        }
    }

    int request_[2] = {-1, -1};
    int reply_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Registers a pair: each iteration runs the floor and the step, in alternating order, and
// reports the step's time; both times are kept for the summary.
void registerPair(const std::string& name, int pairs, std::function<double()> floor,
                  std::function<double()> step, bool forked = true) {
    gOrder.push_back(name);
    if (forked) {
        floor = [floor] { return inFreshFork(floor); };
        step = [step] { return inFreshFork(step); };
    }
    registerTimedPair(name, pairs, floor, step, gSamples[name]); // a map's elements stay where they are
}

void printSamples() {
    if (!std::getenv("VANTREL_BENCH_SAMPLES")) return;
    for (const std::string& name : gOrder) {
        const PairSamples& s = gSamples[name];
        std::printf("%s:", name.c_str());
        for (std::size_t i = 0; i < s.step.size(); ++i)
            std::printf(" %.2f", s.step[i] / s.floor[i]);
        std::printf("\n");
    }
}

void printSummary() {
    printSamples();
    printSummaryHeader();
    for (const std::string& name : gOrder)
        printSummaryLine(name, gSamples[name]);
}

// What a loaded tree holds, per node, and the most the load held at once.
void printMemory(const char* label, const std::string& path) {
    freeTree();
    newSystem();
    // The nodes and their texts come from the pools, beside operator new.
    long long before = gLiveBytes + static_cast<long long>(pooledNodeBytes() + pooledTextBytes());
    gPeakBytes = gLiveBytes;
    loadSystemFile(path, false);
    const long long pool = static_cast<long long>(pooledNodeBytes() + pooledTextBytes());
    long long peak = gPeakBytes + pool - before;
    long long tree = gLiveBytes + pool - before;
    int nodes = countNodes(editor.root);
    // Pooled descriptions lie in chunks among qualifiers, so their chunks stay: their blocks
    // (the text, a zero and a two-byte length) are taken off instead.
    const long long descriptionBlocks = pooledDescriptionBytes(editor.root);
    clearDescriptions(editor.root);
    long long bare = nodesArePooled() ? tree - descriptionBlocks : gLiveBytes + pool - before;
    std::printf(
        "%s: %d nodes from %.1f MB; %.1f bytes a node without description text (sizeof(CallNode) %zu), "
        "%.1f with it; tree %.1f MB, peak while loading %.1f MB (%.2f x the tree)\n",
        label, nodes, static_cast<double>(fileSize(path)) / 1e6, static_cast<double>(bare) / nodes,
        sizeof(CallNode), static_cast<double>(tree) / nodes, static_cast<double>(tree) / 1e6,
        static_cast<double>(peak) / 1e6, static_cast<double>(peak) / static_cast<double>(tree));
    freeTree();
    newSystem();
}

} // namespace

int main(int argc, char** argv) {
    // --keep leaves the generated files in kDir, for looking into a figure with other tools.
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--keep") continue;
        keep = true;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    PeakProbe probe;
    probe.start(); // while this process is still small
    resetCardingAgreements();
    editor.quietLoad = 1;
    ::mkdir(kDir.c_str(), 0700);
    // The files are made in a child, so that this process stays small for the forks.
    inFreshFork([] {
        makeSystem(100000, kSystem);
        makeSystem(80000, kOrdinary);
        makeSystem(1000000, kLarge);
        makeVariants(80000, kVariants);
        shapes::makeUtf8Variants(kUtf8Variants, 80000);
        shapes::writeShuffled(kShuffled, shapes::makeRealLooking(kReal, 200000));
        return 0.0;
    });

    const std::string front = VANTREL_FRONT, floorProgram = LINE_FLOOR;

    registerPair(
        "load/getline", 15, [] { return readLinesFloor(kSystem); }, [] { return loadStep(kSystem); });
    registerPair(
        "load real/getline", 15, [] { return readLinesFloor(kReal); }, [] { return loadStep(kReal); });
    registerPair(
        "load random order/getline", 9, [] { return readLinesFloor(kShuffled); },
        [] { return loadStep(kShuffled); });
    registerPair(
        "write/getline", 15, [] { return readLinesFloor(kSystem); },
        [] {
            ensureLoaded();
            std::ofstream out(kOut, std::ios::binary);
            auto t0 = Clock::now();
            bool written = writeSystemFile(out);
            out.flush();
            auto t1 = Clock::now();
            if (!written) std::fprintf(stderr, "write failed\n");
            return seconds(t0, t1);
        });
    registerPair(
        "save/getline", 9, [] { return readLinesFloor(kSystem); },
        [] {
            ensureLoaded();
            auto t0 = Clock::now();
            bool saved = saveFile(true);
            auto t1 = Clock::now();
            if (!saved) std::fprintf(stderr, "save failed\n");
            return seconds(t0, t1);
        });
    registerPair(
        "whole save/getline's text saved", 31, [] { return saveFloor(kSystem); },
        [] {
            ensureLoaded();
            auto t0 = Clock::now();
            bool saved = saveFile(true);
            auto t1 = Clock::now();
            if (!saved) std::fprintf(stderr, "save failed\n");
            return seconds(t0, t1);
        });
    registerPair(
        "variants80k/ordinary80k", 9, [] { return loadStep(kOrdinary); }, [] { return loadStep(kVariants); });
    registerPair(
        "utf8 variants80k/ordinary80k", 9, [] { return loadStep(kOrdinary); },
        [] { return loadStep(kUtf8Variants); });
    registerPair(
        "variants80k/getline", 9, [] { return readLinesFloor(kVariants); },
        [] { return loadStep(kVariants); });
    registerPair(
        "load1M/getline", 5, [] { return readLinesFloor(kLarge); }, [] { return loadStep(kLarge); });
    registerPair(
        "check process/floor process", 15,
        [=] {
            return runProcess({floorProgram, kSystem});
        },
        [=] {
            return runProcess({front, "--check", kSystem});
        },
        false);
    registerPair(
        "check real/floor process", 15,
        [=] {
            return runProcess({floorProgram, kReal});
        },
        [=] {
            return runProcess({front, "--check", kReal});
        },
        false);
    registerPair(
        "check random order/floor process", 9,
        [=] {
            return runProcess({floorProgram, kShuffled});
        },
        [=] {
            return runProcess({front, "--check", kShuffled});
        },
        false);
    registerPair(
        "version process/bare start", 31, [=] { return runProcess({floorProgram}); },
        [=] {
            return runProcess({front, "--version"});
        },
        false);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();

    std::printf("\n");
    printMemory("100,000 lines", kSystem);
    printMemory("80,000 variants", kVariants);
    printMemory("1,000,000 lines", kLarge);
    std::printf("peak resident memory of the whole process, 1,000,000 lines: vantrel --check %.1f MB, "
                "line_floor %.1f MB, line_floor's bare start %.1f MB\n",
                static_cast<double>(probe.peakKb({front, "--check", kLarge})) / 1e3,
                static_cast<double>(probe.peakKb({floorProgram, kLarge})) / 1e3,
                static_cast<double>(probe.peakKb({floorProgram})) / 1e3);
    // Resident memory per node: the peak of `vantrel --check` on the file less its peak on an
    // empty system, less the description texts, by the node.
    const std::string empty = kDir + "/empty.bss";
    std::ofstream(empty, std::ios::binary) << "*00=NYYYYYY\r\n";
    const long emptyPeak = probe.peakKb({front, "--check", empty});
    for (const auto& [label, path] : {std::pair<const char*, std::string>{"1,000,000 lines", kLarge},
                                      {"200,000 real-looking lines", kReal}}) {
        const long peak = probe.peakKb({front, "--check", path});
        newSystem();
        loadSystemFile(path, false);
        const int nodes = countNodes(editor.root);
        const long long text = descriptionBytes(editor.root);
        freeTree();
        newSystem();
        const double resident = static_cast<double>(peak - emptyPeak) * 1e3;
        std::printf(
            "%s, resident in vantrel --check: %.1f MB for %d nodes, %.1f bytes a node besides %.1f MB of "
            "description text (%.1f with it)\n",
            label, resident / 1e6, nodes, (resident - static_cast<double>(text)) / nodes,
            static_cast<double>(text) / 1e6, resident / nodes);
    }
    std::remove(empty.c_str());
    const long checkPeak = probe.peakKb({front, "--check", kLarge});
    const long bookPeak = probe.peakKb({front, "--book", kLarge, kDir + "/book.html"});
    std::printf(
        "peak resident memory, 1,000,000 lines: vantrel --book %.1f MB, vantrel --check %.1f MB (%.2f x)\n",
        static_cast<double>(bookPeak) / 1e3, static_cast<double>(checkPeak) / 1e3,
        static_cast<double>(bookPeak) / static_cast<double>(checkPeak));
    probe.stop();

    if (keep) {
        std::printf("the generated files are in %s\n", kDir.c_str());
    } else {
        for (const std::string& p : {kSystem, kOrdinary, kVariants, kLarge, kOut, kReal, kShuffled,
                                     kUtf8Variants, kDir + "/book.html"})
            std::remove(p.c_str());
        ::rmdir(kDir.c_str());
    }
    resetEditorState();
    resetViewState();
    return 0;
}
