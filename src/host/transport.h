// The carriers of the host link on Linux: message ports, the shared block and standard output.
//
// A message port is a Unix-domain datagram socket bound to <link directory>/<handle>, where
// the link directory is $XDG_RUNTIME_DIR/vantrel-link (or /tmp/vantrel-link-<uid>), created
// with mode 0700 and owned by the user. A message is one datagram of 24 bytes: three
// little-endian signed 64-bit integers, the message number (1163), wParam and lParam.
// Receivers drop datagrams of any other size or number, and any whose sender is another user.
//
// The shared block is the POSIX shared-memory object /KVZ-QZ-SPACE-<mode>, created by the
// host. We map at most 10000 bytes of it and read its text only within what was mapped.
#pragma once

#include "model/editor_state.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

constexpr std::size_t kMessageBytes = 24;
constexpr std::size_t kSharedBlockBytes = 10000;
// The block's text ends at its zero byte and holds at most 9999 bytes; in a full block
// byte 9999 is its terminator.
constexpr std::size_t kSharedTextLimit = 9999;

struct HostMessage {
    long long number = 0;
    long long wParam = 0;
    long long lParam = 0;
};

// The 24 bytes of a message, and back.
void encodeHostMessage(const HostMessage& message, unsigned char out[kMessageBytes]);
HostMessage decodeHostMessage(const unsigned char in[kMessageBytes]);

// The link directory's path (not created).
std::string linkDirectory();
// Creates the link directory when missing (mode 0700) and checks that it is a directory of
// ours that nobody else can enter; false with a reason otherwise.
bool prepareLinkDirectory(std::string& error);
// Where the port of `handle` lives.
std::string portPath(long long handle);

// Opens our port: a non-blocking datagram socket bound to portPath(handle), asking for the
// senders' credentials. A stale socket file of ours at that path is replaced. Returns the
// descriptor, or -1 with a reason.
int openMessagePort(long long handle, std::string& error);
// Closes the port and removes its socket file.
void closeMessagePort(int fd, long long handle);
enum class PostResult {
    Sent,
    Full, // the receiver's queue is full: try again when it has read
    Gone, // no port at that path, or nobody reading it
};
// Sends one message from socket `fd` to the port of `toHandle` (one try, never waiting).
PostResult postHostMessage(int fd, long long toHandle, const HostMessage& message);

// How long an ending editor waits for a host whose queue is full to take its last messages.
constexpr int kHostFlushMilliseconds = 10000;

// The messages to one receiver's port, in the order they were posted, none dropped while the
// receiver is there. A message that finds the receiver's queue full waits here; the owner
// watches fd() for writability (a connected datagram socket becomes writable when the
// receiver has read) and calls sendPending() then. Messages are dropped only when the
// receiver's port is gone.
class HostSender {
  public:
    HostSender() = default;
    explicit HostSender(long long toHandle) : m_to(toHandle) {}
    ~HostSender();
    HostSender(const HostSender&) = delete;
    HostSender& operator=(const HostSender&) = delete;

    // Sends `message` now when nothing waits before it and the receiver takes it; else queues it.
    void post(const HostMessage& message);
    // Sends waiting messages until the receiver's queue is full again or none is left.
    void sendPending();
    // Waits up to `timeoutMs` for every waiting message to go (or the receiver to go away);
    // true when none is left waiting.
    bool flush(int timeoutMs);
    bool pending() const { return !m_queue.empty(); }
    std::size_t waiting() const { return m_queue.size(); }
    // The socket to watch for writability while messages wait; -1 when there is none.
    int fd() const { return m_fd; }

  private:
    bool connectPort();
    void closeSocket();
    // One try for the first waiting message; Gone after a reconnect also failed.
    PostResult sendFirst();

    long long m_to = 0;
    int m_fd = -1;
    std::deque<HostMessage> m_queue;
};

enum class ReadResult { Message, Ignored, Nothing };
// Reads one datagram from `fd`. Message: a well-formed message from a process of our own
// user; Ignored: a datagram that was dropped; Nothing: no datagram was waiting.
ReadResult readHostMessage(int fd, HostMessage& message, long long messageNumber);

// The shared block of one host mode.

std::string sharedBlockName(int mode);
// Opens the object read-write; refuses one that belongs to another user (EACCES). On
// failure returns false and sets `error` to the errno value.
bool openSharedBlock(int mode, SharedBlock& block, int& error);
// Maps min(object size, 10000) bytes; false with the errno value on failure.
bool mapSharedBlock(SharedBlock& block, int& error);
// Unmaps and closes what is open.
void closeSharedBlock(SharedBlock& block);
// The block's text: the bytes up to its first zero byte, never past what was mapped, never
// more than 9999 bytes, and never past the object's present end. It is read from the object's
// descriptor, not through the view: a host that shrinks the object after it was mapped then
// gives a shorter text instead of a fault on the pages that are gone.
std::string sharedBlockText(const SharedBlock& block);

// Writes `text` to standard output as it is (no terminator) and flushes.
void writeStandardOutput(std::string_view text);

// Standard output to the host, which never holds up the editor: the texts wait here, in
// order, until the pipe takes them, and each message waits behind the texts written before it,
// so that the host finds the bytes a message announces when the message arrives. The owner
// watches fd() for writability while pending() and calls send() then. A pipe or socket is
// made non-blocking for this (its old flags come back at destruction); output to anything
// else (a file, a terminal) is written as it comes.
class HostOutput {
  public:
    using Clock = std::chrono::steady_clock;
    // `post` hands one message on to the host's port.
    HostOutput(int fd, std::function<void(const HostMessage&)> post);
    ~HostOutput();
    HostOutput(const HostOutput&) = delete;
    HostOutput& operator=(const HostOutput&) = delete;

    // Queues `text` (as it is, no terminator) and writes what the pipe takes now.
    void write(std::string_view text, Clock::time_point now = Clock::now());
    // Posts `message` now when no text waits, else once the texts ahead of it are written.
    void post(const HostMessage& message, Clock::time_point now = Clock::now());
    // Writes waiting text until the pipe is full, posting the messages whose texts are out.
    void send(Clock::time_point now = Clock::now());
    // Waits up to `timeoutMs` for the waiting texts to go; true when nothing is left waiting.
    bool flush(int timeoutMs);
    bool pending() const { return !m_items.empty(); }
    int fd() const { return m_fd; }
    // How long the waiting text has waited without the host taking a byte of it; zero when
    // nothing waits.
    Clock::duration stalledFor(Clock::time_point now) const;

  private:
    struct Item {
        std::string text;
        bool isMessage = false;
        HostMessage message;
    };
    void queue(Item item, Clock::time_point now);

    int m_fd = -1;
    int m_oldFlags = -1;   // the descriptor's flags before it was made non-blocking; -1: untouched
    bool m_broken = false; // the reader is gone: texts are dropped, messages still posted
    std::function<void(const HostMessage&)> m_post;
    std::deque<Item> m_items;
    std::size_t m_written = 0; // bytes of the first text already written
    Clock::time_point m_lastProgress{};
};
