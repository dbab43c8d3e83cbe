/*
 * Carries the host link over datagram sockets named by a handle, a shared-memory object and
 * standard output. HostSender and HostOutput each keep a first-in, first-out queue over a
 * descriptor: they send until the kernel refuses more, keep the rest, and go on when the owner
 * calls again. HostOutput holds texts and messages in one queue, so a message reaches its callback
 * only after the texts ahead of it were written or dropped. A SharedBlock has to be opened before
 * it can be mapped, and its text is read through the descriptor within the mapped length.
 */
#include "host/transport.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because one byte must remain for the terminating
    // zero that the memset has put there.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

} // namespace

void encodeHostMessage(const HostMessage& message, unsigned char out[kMessageBytes]) {
    const long long values[3] = {message.number, message.wParam, message.lParam};
    for (int v = 0; v < 3; ++v) {
        auto bits = static_cast<unsigned long long>(values[v]);
        // Shifting an unsigned value gives the same byte order on every machine and keeps negative
        // numbers intact. 1163 is 0x048B and goes out as 8B 04 and six zero bytes; -1 goes out as
        // eight bytes FF.
        for (int b = 0; b < 8; ++b)
            out[v * 8 + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
}

HostMessage decodeHostMessage(const unsigned char in[kMessageBytes]) {
    long long values[3];
    for (int v = 0; v < 3; ++v) {
        unsigned long long bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<unsigned long long>(in[v * 8 + b]) << (8 * b);
        values[v] = static_cast<long long>(bits);
    }
    return {values[0], values[1], values[2]};
}

std::string linkDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path is taken, since a relative one would name different directories in
    // processes with different working directories. The fallback carries the user id, so that two
    // users do not meet in one directory.
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/vantrel-link";
    return "/tmp/vantrel-link-" + std::to_string(getuid());
}

bool prepareLinkDirectory(std::string& error) {
    const std::string dir = linkDirectory();
    // An existing entry is no failure here; the checks below decide whether it can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + dir + ": " + errnoText(errno);
        return false;
    }
    struct stat info;
    // lstat looks at the entry itself, so a symbolic link fails the directory test instead of
    // being followed.
    if (lstat(dir.c_str(), &info) != 0) {
        error = "cannot examine " + dir + ": " + errnoText(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = dir + " is not a directory";
        return false;
    }
    if (info.st_uid != getuid()) {
        error = dir + " belongs to another user";
        return false;
    }
    // The mask picks the permissions of group and others: 0755 leaves 055 and leads to chmod, 0700
    // leaves 0 and skips it.
    if ((info.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) {
        error = "cannot make " + dir + " private: " + errnoText(errno);
        return false;
    }
    return true;
}

std::string portPath(long long handle) {
    return linkDirectory() + "/" + std::to_string(handle);
}

int openMessagePort(long long handle, std::string& error) {
    if (!prepareLinkDirectory(error)) return -1;
    sockaddr_un address;
    const std::string path = portPath(handle);
    if (!fillAddress(path, address)) {
        error = "the port path " + path + " is too long";
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = "cannot create a socket: " + errnoText(errno);
        return -1;
    }
    int on = 1;
    // Set before bind, so that even the first datagram to arrive carries its sender's credentials;
    // readHostMessage drops those without them.
    if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        error = "cannot ask for senders' credentials: " + errnoText(errno);
        close(fd);
        return -1;
    }
    // A socket file left behind by an earlier process with the same number is ours to replace
    // (the directory is private); anything else at that path is not touched.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) unlink(path.c_str());
    // bind creates the socket file and fails when the path already exists, which is why a stale
    // one is unlinked first.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot bind " + path + ": " + errnoText(errno);
        close(fd);
        return -1;
    }
    return fd;
}

void closeMessagePort(int fd, long long handle) {
    // Without an open port nothing is unlinked, so a socket file at that path stays.
    if (fd < 0) return;
    close(fd);
    unlink(portPath(handle).c_str());
}

PostResult postHostMessage(int fd, long long toHandle, const HostMessage& message) {
    if (fd < 0) return PostResult::Gone;
    sockaddr_un address;
    if (!fillAddress(portPath(toHandle), address)) return PostResult::Gone;
    unsigned char bytes[kMessageBytes];
    encodeHostMessage(message, bytes);
    // Only an interrupted call goes round again. On Full the message is kept nowhere, so the
    // caller must hold on to it.
    for (;;) {
        ssize_t sent = sendto(fd, bytes, sizeof bytes, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                              sizeof address);
        if (sent == static_cast<ssize_t>(sizeof bytes)) return PostResult::Sent;
        if (sent < 0 && errno == EINTR) continue;
        return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) ? PostResult::Full
                                                                                         : PostResult::Gone;
    }
}

// ----- the sender

HostSender::~HostSender() {
    closeSocket();
}

void HostSender::closeSocket() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

bool HostSender::connectPort() {
    closeSocket();
    sockaddr_un address;
    if (!fillAddress(portPath(m_to), address)) return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connected, the socket reports writability by the receiver's queue, not by our own buffer.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    // Stored only after connect succeeded, so a non-negative m_fd is a socket that was connected
    // to the port.
    m_fd = fd;
    return true;
}

PostResult HostSender::sendFirst() {
    unsigned char bytes[kMessageBytes];
    encodeHostMessage(m_queue.front(), bytes);
    // A receiver that made its port anew (or a first message) needs a fresh connection; one
    // retry tells a port that is gone from one that was only replaced.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_fd < 0 && !connectPort()) return PostResult::Gone;
        ssize_t sent;
        do {
            sent = send(m_fd, bytes, sizeof bytes, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        if (sent == static_cast<ssize_t>(sizeof bytes)) return PostResult::Sent;
        // The socket stays open here, so that fd() gives the owner something to watch until the
        // receiver has read.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS))
            return PostResult::Full;
        // Closing sets m_fd to -1, which makes the second attempt connect by path again and so
        // reach a port that was made anew.
        closeSocket();
    }
    return PostResult::Gone;
}

void HostSender::post(const HostMessage& message) {
    m_queue.push_back(message);
    // Behind waiting messages a new one waits too, so that the order is kept.
    if (m_queue.size() == 1) sendPending();
}

void HostSender::sendPending() {
    while (!m_queue.empty()) {
        PostResult result = sendFirst();
        if (result == PostResult::Full) return;
        if (result == PostResult::Gone) {
            // Nobody will ever read these.
            m_queue.clear();
            return;
        }
        // Removed only once sent; after Full the same message is still first at the next call.
        m_queue.pop_front();
    }
}

bool HostSender::flush(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    sendPending();
    while (!m_queue.empty()) {
        // The rest is computed anew each round, so early wake-ups do not stretch the total wait.
        // Less than a millisecond counts as 0 and ends it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || m_fd < 0) break;
        pollfd p{m_fd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left));
        sendPending();
    }
    return m_queue.empty();
}

ReadResult readHostMessage(int fd, HostMessage& message, long long messageNumber) {
    // One byte more than a message, so that a longer datagram shows as too long.
    unsigned char bytes[kMessageBytes + 1];
    iovec part{bytes, sizeof bytes};
    // Room for one credentials record, aligned so that the CMSG macros can read headers in it.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t got = recvmsg(fd, &header, MSG_DONTWAIT);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? ReadResult::Nothing : ReadResult::Ignored;

    // Starts false, so a datagram that brings no credentials is ignored like one from another
    // user.
    bool ownUser = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
            c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred sender;
            std::memcpy(&sender, CMSG_DATA(c), sizeof sender);
            ownUser = sender.uid == getuid();
        }
    }
    // With the 25-byte buffer a 25-byte datagram shows by its length and a 30-byte one by
    // MSG_TRUNC as well; a short one fails the length test.
    if (!ownUser || (header.msg_flags & MSG_TRUNC) || got != static_cast<ssize_t>(kMessageBytes))
        return ReadResult::Ignored;
    HostMessage read = decodeHostMessage(bytes);
    if (read.number != messageNumber) return ReadResult::Ignored;
    // Assigned only after every check, so the caller's message is unchanged for Ignored and
    // Nothing.
    message = read;
    return ReadResult::Message;
}

std::string sharedBlockName(int mode) {
    return "/KVZ-QZ-SPACE-" + std::to_string(mode);
}

bool openSharedBlock(int mode, SharedBlock& block, int& error) {
    // Without O_CREAT a missing object is an error and is not created by the editor.
    int fd = shm_open(sharedBlockName(mode).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        error = errno;
        close(fd);
        return false;
    }
    if (info.st_uid != getuid()) {
        error = EACCES;
        close(fd);
        return false;
    }
    // Set last: on each failure above the descriptor is closed and the caller's block is left as
    // it was.
    block.fd = fd;
    return true;
}

bool mapSharedBlock(SharedBlock& block, int& error) {
    struct stat info;
    if (block.fd < 0 || fstat(block.fd, &info) != 0) {
        error = block.fd < 0 ? EBADF : errno;
        return false;
    }
    // A 300-byte object is mapped as 300 bytes and one of 12000 as 10000.
    std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (size > kSharedBlockBytes) size = kSharedBlockBytes;
    if (size == 0) {
        error = EINVAL; // an empty object has nothing to map
        return false;
    }
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, block.fd, 0);
    if (view == MAP_FAILED) {
        error = errno;
        return false;
    }
    block.view = view;
    // munmap needs this length again, and sharedBlockText takes its upper limit from it.
    block.mapped = size;
    return true;
}

void closeSharedBlock(SharedBlock& block) {
    if (block.view) munmap(block.view, block.mapped);
    if (block.fd >= 0) close(block.fd);
    block = SharedBlock{};
}

std::string sharedBlockText(const SharedBlock& block) {
    if (!block.view || block.fd < 0) return {};
    // A full block of 10000 mapped bytes gives 9999, leaving out the terminator's place; a
    // 300-byte block gives 300.
    const std::size_t limit = block.mapped < kSharedTextLimit ? block.mapped : kSharedTextLimit;
    std::string text(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        // pread may return fewer bytes than asked for, so the loop continues at offset `got`; the
        // descriptor's own position does not move.
        ssize_t n = pread(block.fd, text.data() + got, limit - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // the object's end (or an error): the text ends there
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    // When no zero byte was read, all the bytes read are the text.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

void writeStandardOutput(std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// ----- standard output

HostOutput::HostOutput(int fd, std::function<void(const HostMessage&)> post)
    : m_fd(fd), m_post(std::move(post)) {
    struct stat info;
    // For other kinds of descriptor, and for one already non-blocking, m_oldFlags stays -1 and the
    // destructor changes nothing.
    if (fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) return;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK)) return;
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) m_oldFlags = flags;
}

HostOutput::~HostOutput() {
    // The flags belong to the open file description, which other processes may share, so the
    // change would outlast this object if it were not undone.
    if (m_oldFlags >= 0) fcntl(m_fd, F_SETFL, m_oldFlags);
}

void HostOutput::queue(Item item, Clock::time_point now) {
    // The wait for the host starts when something begins to wait.
    if (m_items.empty()) m_lastProgress = now;
    m_items.push_back(std::move(item));
    send(now);
}

void HostOutput::write(std::string_view text, Clock::time_point now) {
    // An empty text must stay out of the queue: its write would return 0, which send() takes for a
    // reader that is gone.
    if (text.empty() || m_broken) return;
    queue({std::string(text), false, {}}, now);
}

void HostOutput::post(const HostMessage& message, Clock::time_point now) {
    queue({{}, true, message}, now);
}

void HostOutput::send(Clock::time_point now) {
    while (!m_items.empty()) {
        Item& first = m_items.front();
        if (first.isMessage) {
            // Copied because pop_front destroys the item; it is popped before the callback runs,
            // so the queue no longer holds a message being posted.
            const HostMessage message = first.message;
            m_items.pop_front();
            if (m_post) m_post(message);
            continue;
        }
        if (m_broken) {
            m_items.pop_front();
            // The count belonged to the text just dropped and must not carry over to the next one.
            m_written = 0;
            continue;
        }
        // Continues after a partial write: if 4096 of 5000 bytes were taken, the next call offers
        // the remaining 904.
        const ssize_t n = ::write(m_fd, first.text.data() + m_written, first.text.size() - m_written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return; // the pipe is full
        if (n <= 0) {
            // Nobody reads it any more (or it cannot be written): what is left goes nowhere.
            m_broken = true;
            continue;
        }
        // Moves only when bytes were taken, so stalledFor() measures the host's silence and not
        // the age of the text.
        m_lastProgress = now;
        m_written += static_cast<std::size_t>(n);
        if (m_written == first.text.size()) {
            m_items.pop_front();
            m_written = 0;
        }
    }
}

bool HostOutput::flush(int timeoutMs) {
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    send();
    while (!m_items.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{m_fd, POLLOUT, 0};
        // The result is not needed: after a timeout or an interruption send() simply tries again
        // and the clock decides whether to go on.
        poll(&p, 1, static_cast<int>(left));
        send();
    }
    return m_items.empty();
}

HostOutput::Clock::duration HostOutput::stalledFor(Clock::time_point now) const {
    if (m_items.empty()) return Clock::duration::zero();
    return now - m_lastProgress;
}
