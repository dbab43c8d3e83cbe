/*
 * Checks that a reader taking its bytes from a file descriptor in blocks gives the same numbered
 * lines as one holding the whole text in memory. Random text goes through a temporary file or a
 * pipe, readAll drains both readers, and the two lists are compared. The last case looks at the
 * error kept after a failed read.
 */
#include "files/file_line_reader.h"

#include "files/system_format.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<int, std::string>>;

// Each line is paired with its number right after next(), so comparing two lists covers the
// numbering too. The text is copied because a string_view does not own its characters.
template <typename Reader> Lines readAll(Reader& reader) {
    Lines out;
    std::string_view line;
    while (reader.next(line))
        out.emplace_back(reader.lineNumber(), std::string(line));
    return out;
}

// Lines of every length around the piece limit, with CR, LF, CR LF and NUL bytes, so that
// pieces and line ends fall on every side of the reader's block boundaries.
std::string awkwardText(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::string text;
    while (text.size() < size) {
        int length = pick(0, 9) == 0 ? pick(990, 2100) : pick(0, 120);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>('a' + pick(0, 25));
        // The fourth ending is NUL, x, CR, LF. Its length is given as 4 below, since counting up
        // to the first NUL would give 0.
        const char* ends[] = {"\r\n", "\n", "\r", std::string_view("\0x\r\n", 4).data(), "\r\n\r\n"};
        int end = pick(0, 4);
        text.append(ends[end], end == 3 ? 4 : std::char_traits<char>::length(ends[end]));
    }
    return text;
}

// The name is removed at once; the data stay reachable through the descriptor until the caller
// closes it.
int fileWith(const std::string& text) {
    char path[] = "/tmp/vantrel-reader-XXXXXX";
    int fd = ::mkstemp(path);
    EXPECT_GE(fd, 0);
    ::unlink(path);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace

TEST(FileLineReader, GivesTheSameLinesAsReadingTheWholeText) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::string text = awkwardText(300000, seed);
        LineReader whole(text);
        int fd = fileWith(text);
        FileLineReader blocks(fd);
        Lines expected = readAll(whole);
        EXPECT_EQ(readAll(blocks), expected);
        EXPECT_EQ(blocks.error(), 0);
        EXPECT_GT(expected.size(), 1000u);
        ::close(fd);
    }
}

// A pipe hands the bytes over in short reads; pieces are still whole.
TEST(FileLineReader, ShortReadsFromAPipeMakeNoDifference) {
    std::string text = awkwardText(100000, 9);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // A second thread fills the pipe, because 100000 bytes can exceed what a pipe holds and a
    // writer on the reading thread would then block for good. Closing the write end gives the
    // reader its end of file.
    std::thread writer([&] {
        std::mt19937 rng(4);
        for (std::size_t at = 0; at < text.size();) {
            std::size_t n =
                std::min<std::size_t>(text.size() - at, std::uniform_int_distribution<int>(1, 1500)(rng));
            ssize_t written = ::write(ends[1], text.data() + at, n);
            if (written <= 0) break;
            at += static_cast<std::size_t>(written);
        }
        ::close(ends[1]);
    });
    FileLineReader blocks(ends[0]);
    Lines got = readAll(blocks);
    writer.join();
    ::close(ends[0]);
    LineReader whole(text);
    EXPECT_EQ(got, readAll(whole));
}

TEST(FileLineReader, AFailedReadEndsTheLinesAndSaysWhy) {
    // A directory opens read-only without error, but read() on it fails with EISDIR.
    int fd = ::open("/tmp", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    FileLineReader reader(fd);
    std::string_view line;
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.error(), EISDIR);
    ::close(fd);
}
