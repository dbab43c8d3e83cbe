/*
 * Tests the editor's link to its host from both ends, with real sockets, pipes and shared memory
 * instead of mocks. Fixed 24-byte messages travel as datagrams between socket files named by
 * handle, and a sender queues what the receiver has no room for. Longer texts go through a pipe,
 * and the message that announces a text is held back until that text has been written. Commands
 * come the other way, as numbered records in a shared-memory block that are run against a fake
 * platform. The fixtures change process-wide state (an environment variable, the global editor and
 * view state), so each puts it back or resets it after every test.
 */
#include "app/host_commands.h"
#include "host/transport.h"
#include "model/editor_state.h"
#include "support/fake_platform.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The message number that both ends of a test agree on. readHostMessage gets it as a filter and
// answers Ignored for a datagram with any other number, such as the 1164 sent below.
constexpr long long kMessage = 1163;

// Every test gets its own link directory under a private XDG_RUNTIME_DIR.
class LinkDirectory : public ::testing::Test {
  protected:
    // Makes only the parent directory. The link directory below it is left to the code under test,
    // so a test can first put a file or a directory with other rights in its place.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vantrel-transport-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // The value is copied before setenv, which may invalidate the pointer from getenv.
        // hadSaved tells a variable that was unset from one that was set but empty, so that
        // TearDown can restore either.
        if (old) saved = old, hadSaved = true;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        if (hadSaved)
            setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(runtime, ignored);
    }
    // Sends raw bytes to the port of `handle` from an unbound socket.
    void sendRaw(long long handle, const void* bytes, std::size_t size) {
        // A socket that was never bound has no address of its own, so what the port accepts here
        // cannot depend on the sender having a port too.
        int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string path = portPath(handle);
        // The path is copied without its terminator. The zero-initialised address supplies it, as
        // long as the path is shorter than sun_path.
        std::memcpy(address.sun_path, path.c_str(), path.size());
        // A datagram is sent whole or not at all, so any count other than size is a failure.
        ASSERT_EQ(sendto(fd, bytes, size, 0, reinterpret_cast<sockaddr*>(&address), sizeof address),
                  static_cast<ssize_t>(size));
        close(fd);
    }

    std::string runtime;
    std::string saved;
    bool hadSaved = false;
};

} // namespace

TEST(HostMessage, IsThreeLittleEndianSixtyFourBitIntegers) {
    unsigned char bytes[kMessageBytes];
    // Each field takes eight bytes, lowest first: 1163 is 0x048B and gives 8B 04, 2102 is 0x0836
    // and gives 36 08. In two's complement -2 is FE followed by seven FF, which shows that the
    // sign fills the whole width.
    encodeHostMessage({1163, 2102, -2}, bytes);
    const unsigned char expected[kMessageBytes] = {0x8B, 0x04, 0,    0,    0,    0,    0,    0,
                                                   0x36, 0x08, 0,    0,    0,    0,    0,    0,
                                                   0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(bytes, expected, kMessageBytes), 0);
    HostMessage back = decodeHostMessage(bytes);
    EXPECT_EQ(back.number, 1163);
    EXPECT_EQ(back.wParam, 2102);
    EXPECT_EQ(back.lParam, -2);
}

TEST_F(LinkDirectory, PortsLiveInAPrivateDirectoryUnderTheRuntimeDirectory) {
    EXPECT_EQ(linkDirectory(), runtime + "/vantrel-link");
    EXPECT_EQ(portPath(4711), runtime + "/vantrel-link/4711");
    // A directory that others may enter is made private.
    ASSERT_EQ(mkdir(linkDirectory().c_str(), 0755), 0);
    std::string error;
    ASSERT_TRUE(prepareLinkDirectory(error)) << error;
    struct stat info;
    ASSERT_EQ(stat(linkDirectory().c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LinkDirectory, RefusesAFileInPlaceOfTheDirectory) {
    std::FILE* file = std::fopen(linkDirectory().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    std::string error;
    EXPECT_FALSE(prepareLinkDirectory(error));
    EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
    // Opening a port fails for the same reason, so a caller that skips prepareLinkDirectory does
    // not get past the check.
    EXPECT_LT(openMessagePort(1, error), 0);
}

TEST_F(LinkDirectory, MessageTravelsBetweenTwoPorts) {
    std::string error;
    int host = openMessagePort(100, error);
    ASSERT_GE(host, 0) << error;
    int editorPort = openMessagePort(200, error);
    ASSERT_GE(editorPort, 0) << error;

    HostMessage got;
    // An empty port answers Nothing at once; a read that blocked would hang the test here.
    EXPECT_EQ(readHostMessage(host, got, kMessage), ReadResult::Nothing);
    ASSERT_EQ(postHostMessage(editorPort, 100, {kMessage, 1002, 200}), PostResult::Sent);
    ASSERT_EQ(readHostMessage(host, got, kMessage), ReadResult::Message);
    EXPECT_EQ(got.wParam, 1002);
    EXPECT_EQ(got.lParam, 200);
    EXPECT_EQ(readHostMessage(host, got, kMessage), ReadResult::Nothing);

    // No port of that number: the message cannot be delivered.
    EXPECT_EQ(postHostMessage(editorPort, 300, {kMessage, 1, 1}), PostResult::Gone);

    // Closing takes the handle as well as the descriptor, because the socket file is found by its
    // handle and has to be removed too.
    closeMessagePort(editorPort, 200);
    EXPECT_FALSE(fs::exists(portPath(200)));
    closeMessagePort(host, 100);
}

TEST_F(LinkDirectory, DropsDatagramsOfAnotherSizeOrMessageNumber) {
    std::string error;
    int port = openMessagePort(100, error);
    ASSERT_GE(port, 0) << error;
    // One byte longer than a message, so the same buffer serves for the short and the long
    // datagram. Its first kMessageBytes bytes are a valid message, which leaves the size as the
    // only ground for dropping those two.
    unsigned char bytes[kMessageBytes + 1] = {};
    encodeHostMessage({kMessage, 1, 3}, bytes);
    sendRaw(100, bytes, kMessageBytes - 1);
    sendRaw(100, bytes, kMessageBytes + 1);
    unsigned char other[kMessageBytes];
    encodeHostMessage({1164, 1, 3}, other);
    sendRaw(100, other, kMessageBytes);
    // The good message goes last. Each read takes one datagram off the queue, so three Ignored
    // results must come before it, and a dropped datagram does not block those behind it.
    sendRaw(100, bytes, kMessageBytes);

    HostMessage got;
    EXPECT_EQ(readHostMessage(port, got, kMessage), ReadResult::Ignored); // too short
    EXPECT_EQ(readHostMessage(port, got, kMessage), ReadResult::Ignored); // too long
    EXPECT_EQ(readHostMessage(port, got, kMessage), ReadResult::Ignored); // another message
    ASSERT_EQ(readHostMessage(port, got, kMessage), ReadResult::Message);
    EXPECT_EQ(got.lParam, 3);
    closeMessagePort(port, 100);
}

// Run as root, a child can become another user and still reach the port once the test opens
// the directory to it: its messages must be dropped for their sender alone.
TEST_F(LinkDirectory, DropsMessagesFromAnotherUser) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to send as another user";
    std::string error;
    int port = openMessagePort(100, error);
    ASSERT_GE(port, 0) << error;
    // The other user needs search permission on both directories to reach the socket file, and
    // write permission on the file itself to send to it. Without all three calls the send would
    // fail and the sender check would never be reached.
    ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
    ASSERT_EQ(chmod(linkDirectory().c_str(), 0755), 0);
    ASSERT_EQ(chmod(portPath(100).c_str(), 0777), 0);
    // The second pass sends as the test's own user. It is the control: the same code path must
    // deliver a message when only the user differs.
    for (uid_t sender : {uid_t(65534), getuid()}) {
        pid_t child = fork();
        // The child leaves through _exit, so it never returns into the test framework or runs the
        // parent's exit handlers. Status 2 means that the user could not be changed, 1 that the
        // send failed. The user number travels as lParam, so the reader can tell whose message
        // arrived.
        if (child == 0) {
            if (sender != getuid() && setuid(sender) != 0) _exit(2);
            int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::string path = portPath(100);
            std::memcpy(address.sun_path, path.c_str(), path.size());
            unsigned char bytes[kMessageBytes];
            encodeHostMessage({kMessage, 1, static_cast<long long>(sender)}, bytes);
            _exit(sendto(fd, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
                          static_cast<ssize_t>(sizeof bytes)
                      ? 0
                      : 1);
        }
        int status = -1;
        // Waiting for each child before starting the next fixes the order of the two datagrams, on
        // which the reads below rely.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "sender " << sender;
    }
    HostMessage got;
    EXPECT_EQ(readHostMessage(port, got, kMessage), ReadResult::Ignored); // the other user's
    ASSERT_EQ(readHostMessage(port, got, kMessage), ReadResult::Message);
    EXPECT_EQ(got.lParam, static_cast<long long>(getuid()));
    closeMessagePort(port, 100);
}

TEST_F(LinkDirectory, RefusesADirectoryOfAnotherUser) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to make a directory of another user";
    ASSERT_EQ(mkdir(linkDirectory().c_str(), 0700), 0);
    // The mode is already 0700, so the owner is all that is wrong with this directory.
    ASSERT_EQ(chown(linkDirectory().c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_FALSE(prepareLinkDirectory(error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

TEST_F(LinkDirectory, AStaleSocketFileIsReplaced) {
    std::string error;
    int first = openMessagePort(100, error);
    ASSERT_GE(first, 0) << error;
    // Closing the descriptor leaves the file on disk, and binding to a path that exists fails with
    // "address in use". The second open can therefore succeed only if the old file is removed
    // first.
    close(first); // the process ended without removing its socket file
    int second = openMessagePort(100, error);
    EXPECT_GE(second, 0) << error;
    closeMessagePort(second, 100);
}

// ----- the sender that loses nothing

namespace {

// Reads every message waiting at `port`, appending their lParams.
void readAll(int port, std::vector<long long>& lParams) {
    // Stops at the first result that is not Message, so an Ignored datagram would end the loop
    // just as an empty port does.
    HostMessage got;
    while (readHostMessage(port, got, kMessage) == ReadResult::Message)
        lParams.push_back(got.lParam);
}

// A timeout of 0 asks for the state at this moment without waiting. The answer depends on the
// receiver's queue, not only on the sender's own buffer.
bool writable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLOUT);
}

} // namespace

TEST_F(LinkDirectory, SenderKeepsEveryMessageInOrderWhileTheReceiverDoesNotRead) {
    std::string error;
    int host = openMessagePort(100, error);
    ASSERT_GE(host, 0) << error;
    HostSender sender(100);
    // The count has to exceed what the receiver's queue holds, which is a system setting; if all
    // 40 fitted, nothing would be pending and the test would stop at the next assertion.
    for (long long i = 1; i <= 40; ++i)
        sender.post({kMessage, 2002, i});
    // The receiver's queue took what it holds; the rest waits here, and the socket is not
    // writable until the receiver reads.
    ASSERT_TRUE(sender.pending());
    EXPECT_LT(sender.waiting(), 40u);
    ASSERT_GE(sender.fd(), 0);
    EXPECT_FALSE(writable(sender.fd()));

    std::vector<long long> got;
    // Each round empties the port, which makes the socket writable, and sendPending then fills it
    // again. With a queue of ten, 40 messages would take four rounds. The limit of 100 makes a
    // lost message fail the comparison below instead of looping for ever.
    for (int round = 0; round < 100 && got.size() < 40; ++round) {
        readAll(host, got);
        EXPECT_TRUE(writable(sender.fd()) || !sender.pending());
        sender.sendPending();
    }
    std::vector<long long> expected;
    for (long long i = 1; i <= 40; ++i)
        expected.push_back(i);
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(sender.pending());
    closeMessagePort(host, 100);
}

// Standard output to a host as a pipe of one page: what it holds, and what the output posted.
struct OutputPipe {
    // A test that closes the read end itself sets it to -1, so that the destructor does not close
    // the number a second time.
    int read = -1, write = -1;
    std::vector<long long> posted; // the lParam of each message posted, in order
    OutputPipe() {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        read = fds[0];
        write = fds[1];
        // The call returns the capacity really set, which the kernel may round up to its page
        // size, hence "at least" and not "equal".
        EXPECT_GE(fcntl(read, F_SETPIPE_SZ, 4096), 4096);
    }
    ~OutputPipe() {
        if (read >= 0) close(read);
        close(write);
    }
    // The function keeps a pointer to this object, so the pipe must outlive the HostOutput that
    // uses it. The tests declare the pipe first, which also keeps the write end open until the
    // output has restored its flags.
    std::function<void(const HostMessage&)> poster() {
        return [this](const HostMessage& m) { posted.push_back(m.lParam); };
    }
    // Makes a single read and returns what it got, possibly less than asked for. The read end is a
    // blocking one, so calling this on an empty pipe with its writer open would wait. The "::" is
    // needed because the member named read hides the function.
    std::string take(std::size_t most) {
        std::string bytes(most, '\0');
        const ssize_t n = ::read(read, bytes.data(), most);
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return bytes;
    }
};

TEST(HostOutput, MessagesWaitBehindTheirTextsUntilTheHostReadsAndStallTimeCountsFromItsLastRead) {
    using Clock = HostOutput::Clock;
    OutputPipe pipe;
    const int oldFlags = fcntl(pipe.write, F_GETFL);
    // Times are passed in, so a minute of stalling is tested without waiting for it.
    const Clock::time_point t0 = Clock::now();
    const std::string a(3000, 'a'), b(3000, 'b');
    {
        HostOutput out(pipe.write, pipe.poster());
        EXPECT_TRUE(fcntl(pipe.write, F_GETFL) & O_NONBLOCK);
        out.write(a, t0);
        out.post({kMessage, 2002, 3000}, t0);
        out.write(b, t0); // only part of it fits
        out.post({kMessage, 2002, 3001}, t0);
        out.post({kMessage, 2002, 0}, t0); // an empty answer keeps its place too
        // Only the first text has gone in completely, so only its message is out. The 3001 is not
        // the length of b; it merely differs from 3000 so that the two messages can be told apart.
        EXPECT_EQ(pipe.posted, (std::vector<long long>{3000}));
        ASSERT_TRUE(out.pending());
        EXPECT_EQ(out.stalledFor(t0 + std::chrono::seconds(61)), std::chrono::seconds(61));

        // The host reads what the pipe holds: the rest of b goes in, and the stall is over.
        std::string got = pipe.take(8192);
        // How much of b went in is left open: the first read must give all 3000 bytes of a but
        // fewer than the 6000 of both.
        ASSERT_GE(got.size(), a.size());
        ASSERT_LT(got.size(), a.size() + b.size());
        const Clock::time_point t1 = t0 + std::chrono::seconds(30);
        // The one call writes the rest of b and then releases both messages behind it, in the
        // order they were posted.
        out.send(t1);
        EXPECT_FALSE(out.pending());
        EXPECT_EQ(pipe.posted, (std::vector<long long>{3000, 3001, 0}));
        // Five seconds have passed since the last send, but with nothing pending there is no stall
        // to measure.
        EXPECT_EQ(out.stalledFor(t1 + std::chrono::seconds(5)), Clock::duration::zero());
        got += pipe.take(8192);
        // Compared inside EXPECT_TRUE so that a failure prints a length and not thousands of
        // letters.
        EXPECT_TRUE(got == a + b) << got.size() << " bytes";
    }
    EXPECT_EQ(fcntl(pipe.write, F_GETFL), oldFlags); // the descriptor's own flags come back
}

TEST(HostOutput, AHostThatClosedItsPipeStillGetsItsMessagesAndNoTextWaits) {
    // By default, writing to a pipe without a reader ends the process with SIGPIPE. Ignored, the
    // write fails with EPIPE, which the output can handle.
    std::signal(SIGPIPE, SIG_IGN);
    OutputPipe pipe;
    HostOutput out(pipe.write, pipe.poster());
    out.write(std::string(6000, 'x'));
    out.post({kMessage, 2002, 6000});
    EXPECT_TRUE(out.pending());
    close(pipe.read);
    pipe.read = -1;
    // This send finds the reader gone: the rest of the text is dropped and its message is
    // released. The text and message that follow are treated alike at once, so the host still
    // learns of both through its port.
    out.send();
    out.write("more");
    out.post({kMessage, 2002, 4});
    EXPECT_FALSE(out.pending());
    EXPECT_EQ(pipe.posted, (std::vector<long long>{6000, 4}));
}

TEST_F(LinkDirectory, SenderFlushWaitsForAReceiverThatReadsLater) {
    std::string error;
    int host = openMessagePort(100, error);
    ASSERT_GE(host, 0) << error;
    HostSender sender(100);
    for (long long i = 1; i <= 25; ++i)
        sender.post({kMessage, 2002, i});
    ASSERT_TRUE(sender.pending());
    std::vector<long long> got;
    // The reader starts late on purpose, so flush meets a full queue and has to wait for room.
    // While the thread runs, only it touches got; the test looks at the vector after join.
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int round = 0; round < 200 && got.size() < 25; ++round) {
            readAll(host, got);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_TRUE(sender.flush(5000));
    reader.join();
    ASSERT_EQ(got.size(), 25u);
    EXPECT_EQ(got.front(), 1);
    EXPECT_EQ(got.back(), 25);
    closeMessagePort(host, 100);
}

TEST_F(LinkDirectory, SenderGivesUpOnlyWhenTheReceiverIsGone) {
    // No port at all: nothing waits for it.
    HostSender nobody(300);
    nobody.post({kMessage, 2002, 1});
    // For a sender, true from flush means that nothing is waiting any more, not that everything
    // arrived: this message was dropped when it was posted, and those of the next case are lost as
    // well.
    EXPECT_FALSE(nobody.pending());
    EXPECT_TRUE(nobody.flush(10));

    // The receiver goes away while messages wait: they are dropped, and flush does not hang.
    std::string error;
    int host = openMessagePort(100, error);
    ASSERT_GE(host, 0) << error;
    HostSender sender(100);
    for (long long i = 1; i <= 20; ++i)
        sender.post({kMessage, 2002, i});
    ASSERT_TRUE(sender.pending());
    closeMessagePort(host, 100);
    EXPECT_TRUE(sender.flush(2000));
    EXPECT_FALSE(sender.pending());

    // A receiver that made its port anew is reached again.
    host = openMessagePort(100, error);
    // The new port has the old path but is another socket, so the sender has to connect again.
    // Reading 99 alone shows that the dropped messages are not sent after it.
    ASSERT_GE(host, 0) << error;
    sender.post({kMessage, 2002, 99});
    std::vector<long long> got;
    readAll(host, got);
    EXPECT_EQ(got, std::vector<long long>{99});
    closeMessagePort(host, 100);
}

// ----- the shared block

namespace {

// A shared-memory object of the host for a mode number no real host uses.
class HostBlock : public ::testing::Test {
  protected:
    // The process number keeps test runs at the same time apart: process 123456 gets mode 723456.
    // The resets come before the two host fields are set, since they would otherwise clear them.
    void SetUp() override {
        mode = 700000 + static_cast<int>(getpid() % 100000);
        resetEditorState();
        resetViewState();
        editor.hostWindow = 1;
        editor.hostMode = mode;
    }
    // A shared-memory object outlives the process that made it, so its name must be removed here,
    // after the editor's own link to it is closed.
    void TearDown() override {
        closeHostLink();
        shm_unlink(sharedBlockName(mode).c_str());
        resetEditorState();
        resetViewState();
    }
    // Writes `bytes` at the start of an object of `size` bytes; the rest reads as zero. Called
    // again, it empties and refills the same object instead of making a new one, so an editor that
    // still has it mapped sees the new contents.
    void create(const std::string& bytes, std::size_t size) {
        int fd = shm_open(sharedBlockName(mode).c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        if (!bytes.empty()) {
            ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        }
        close(fd);
    }
    int mode = 0;
};

} // namespace

TEST_F(HostBlock, TextEndsAtItsZeroByteAndNeverPassesWhatWasMapped) {
    struct Case {
        std::string bytes;
        std::size_t size;
        std::size_t mapped;
        std::size_t textLength;
    };
    const Case cases[] = {
        {std::string("\x0B\x01\x02Y\0junk", 9), 4096, 4096, 4}, // up to the zero byte
        {std::string(5, 'a'), 5, 5, 5},                         // a small object without a zero byte
        {std::string(20000, 'a'), 20000, 10000, 9999},          // at most 10000 mapped, 9999 read
    };
    for (const Case& c : cases) {
        create(c.bytes, c.size);
        SharedBlock block;
        int error = 0;
        ASSERT_TRUE(openSharedBlock(mode, block, error)) << error;
        ASSERT_TRUE(mapSharedBlock(block, error)) << error;
        EXPECT_EQ(block.mapped, c.mapped);
        EXPECT_EQ(sharedBlockText(block), c.bytes.substr(0, c.textLength));
        closeSharedBlock(block);
    }
}

TEST_F(HostBlock, RefusesAnObjectOfAnotherUser) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to make an object of another user";
    create("\x0B", 64);
    int fd = shm_open(sharedBlockName(mode).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    close(fd);
    SharedBlock block;
    int error = 0;
    EXPECT_FALSE(openSharedBlock(mode, block, error));
    EXPECT_EQ(error, EACCES);
    // A refusal leaves no descriptor behind, so the caller has nothing to close.
    EXPECT_EQ(block.fd, -1);
}

TEST_F(HostBlock, MissingOrEmptyObjectsFailWithTheirErrorNumber) {
    SharedBlock block;
    int error = 0;
    EXPECT_FALSE(openSharedBlock(mode, block, error));
    EXPECT_EQ(error, ENOENT);

    create("", 0);
    // Opening does not look at the size; it is mapping zero bytes that fails. The block is still
    // open after that and has to be closed.
    ASSERT_TRUE(openSharedBlock(mode, block, error));
    EXPECT_FALSE(mapSharedBlock(block, error));
    EXPECT_EQ(error, EINVAL);
    closeSharedBlock(block);
}

TEST(HostRecords, PickedByNumberWithTheCommandByteAlwaysOwnedByItsRecord) {
    // Heartbeat; close (its command byte is the separator's value); show with Y.
    const std::string text("\x0B\x01\x01\x01\x02Y", 6);
    struct Case {
        long long number;
        bool found;
        std::string record;
    };
    // The bytes are 0B, 01, 01, 01, 02, Y. The first 01 ends record 1, the second is the command
    // byte of record 2, and the third ends that record. Splitting at every 01 would give empty
    // records here instead.
    const Case cases[] = {
        {1, true, "\x0B"}, {2, true, "\x01"}, {3, true, "\x02Y"},
        {4, false, ""},    {0, false, ""},    {-1, false, ""},
    };
    for (const Case& c : cases) {
        std::string_view record;
        EXPECT_EQ(pickHostRecord(text, c.number, record), c.found) << c.number;
        if (c.found) {
            EXPECT_EQ(std::string(record), c.record) << c.number;
        }
    }
    std::string_view record;
    ASSERT_TRUE(pickHostRecord("", 1, record)); // an empty block holds one empty record
    EXPECT_TRUE(record.empty());
    ASSERT_TRUE(pickHostRecord(std::string("\x0B\x01", 2), 2, record)); // nothing after the last separator
    EXPECT_TRUE(record.empty());
}

TEST_F(HostBlock, RecordsRunAndAreAnsweredWithTheEmptyAnswer) {
    FakePlatform fake;
    create(std::string("\x0B\x01\x01\x01\x02Y\x01\x05N", 9), 10000);

    // The block holds four records: 0B, 01, 02 Y and 05 N. They are run by number and not in block
    // order, because record 2 closes the link and so has to come last.
    runHostRecord(1); // heartbeat
    EXPECT_NE(editor.lastHeartbeat, 0);
    runHostRecord(3); // show
    EXPECT_EQ(fake.count("showMainWindow 1"), 1);
    EXPECT_EQ(fake.count("refreshView"), 1);
    runHostRecord(4); // viewer layout: the Editor command is posted, and the record answered
    runHostRecord(5); // no such record: nothing happens and nothing is answered
    // Records 1, 3 and 4 each post 2000 plus the mode, with 0 as the length of an empty text.
    // Record 5 does not exist and adds nothing.
    const std::vector<std::pair<long long, long long>> answers(3, {2000 + mode, 0});
    EXPECT_EQ(fake.hostPosts, answers);
    EXPECT_FALSE(fake.windowDestroyed);
    EXPECT_TRUE(fake.hostOutput.empty());

    runHostRecord(2); // close
    EXPECT_TRUE(fake.windowDestroyed);
    EXPECT_EQ(fake.count("stopWindowTimer 1"), 1);
    EXPECT_FALSE(isHostLinkOpen());
    EXPECT_EQ(fake.hostPosts.size(), 4u);
}

TEST_F(HostBlock, RecordsThatChangeTheSystemWaitWhileABoxIsOpenAndRunInOrderOnceItCloses) {
    FakePlatform fake;
    // The literals are split because a hex escape takes every hex digit that follows: "\x08First"
    // would read the F as part of the number.
    create(std::string("\x08"
                       "First\x01\x0B\x01\x08"
                       "Second"),
           64);
    fake.modalOpen = true;
    runHostRecord(1); // title: waits
    runHostRecord(2); // heartbeat: answered at once
    runHostRecord(3); // title: waits behind the first
    EXPECT_NE(editor.lastHeartbeat, 0);
    EXPECT_EQ(fake.hostPosts.size(), 1u);
    EXPECT_EQ(fake.count("setWindowTitle First"), 0);
    runWaitingHostCommands(); // the box is still open
    EXPECT_EQ(fake.hostPosts.size(), 1u);

    // The records were taken when they came: the host has put another one in the block since,
    // which comes after the box has closed, and still waits behind the others.
    create(std::string("\x08"
                       "Third"),
           64);
    fake.modalOpen = false;
    // The box is closed, but two titles are still queued. Run at once, this one would overtake
    // them, so it joins the end of the queue and gets no answer yet.
    runHostRecord(1);
    EXPECT_EQ(fake.hostPosts.size(), 1u);
    runWaitingHostCommands();
    std::vector<std::string> titles;
    for (const std::string& entry : fake.log)
        if (entry.rfind("setWindowTitle ", 0) == 0) titles.push_back(entry.substr(15));
    EXPECT_EQ(titles, (std::vector<std::string>{"First", "Second", "Third"}));
    // One answer from the heartbeat and one for each of the three titles: a delayed record is
    // answered when it runs, not when it is taken.
    EXPECT_EQ(fake.hostPosts.size(), 4u);
}

TEST_F(HostBlock, ShowWithAnythingButYHides) {
    FakePlatform fake;
    // The first record carries a lower-case y, the second no argument at all; both count as "not
    // Y".
    create(std::string("\x02y\x01\x02", 4), 64);
    runHostRecord(1);
    runHostRecord(2);
    EXPECT_EQ(fake.count("showMainWindow 0"), 2);
    EXPECT_EQ(fake.count("refreshView"), 0);
}

TEST_F(HostBlock, ABlockThatCannotBeOpenedEndsTheEditorWithoutAnswering) {
    FakePlatform fake;
    // No object was created for this mode, so opening fails with error 2, ENOENT.
    runHostRecord(1);
    EXPECT_EQ(fake.hostOutput, "Could not open file mapping object (2).\n");
    EXPECT_TRUE(fake.windowDestroyed);
    EXPECT_TRUE(fake.hostPosts.empty());

    // An object the editor cannot map: the other text, with EINVAL.
    FakePlatform second;
    // The platform made last is the one in use, so the output of this run is found in `second`.
    create("", 0);
    runHostRecord(1);
    EXPECT_EQ(second.hostOutput, "Could not map view of file (22).\n");
    EXPECT_TRUE(second.windowDestroyed);
}
