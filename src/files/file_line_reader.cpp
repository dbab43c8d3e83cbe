/*
 * Serves a file's lines as views into one fixed buffer: next() has fill() top it up when less than
 * a full piece is left, then cuts one piece off the front.
 */
#include "files/file_line_reader.h"

#include "files/system_format.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

FileLineReader::FileLineReader(int fd) : fd_(fd) {}

// Moves what is left to the front and reads until a whole piece is at hand or the file ends.
void FileLineReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    while (!atEnd_ && end_ < static_cast<std::size_t>(kLinePieceLimit)) {
        ssize_t n = ::read(fd_, buffer_ + end_, kBlockSize - end_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = errno;
        if (n <= 0) {
            atEnd_ = true;
            break;
        }
        end_ += static_cast<std::size_t>(n);
    }
}

bool FileLineReader::next(std::string_view& line) {
    for (;;) {
        if (end_ - begin_ < static_cast<std::size_t>(kLinePieceLimit) && !atEnd_) fill();
        // A failed read also drops the bytes still buffered; error() tells it from the end of the
        // file.
        if (error_) return false;
        if (begin_ == end_) return false;
        std::size_t consumed = 0;
        bool endsAtLf = false;
        takePiece(std::string_view(buffer_ + begin_, end_ - begin_), consumed, line, endsAtLf);
        begin_ += consumed;
        lineNumber_ = nextLineNumber_;
        // A piece cut before its LF leaves the count alone, so the rest of a long line reports the
        // same number.
        if (endsAtLf) ++nextLineNumber_;
        if (!line.empty()) return true;
    }
}
