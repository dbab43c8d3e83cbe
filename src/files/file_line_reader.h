// Reading a system file's lines straight from the file, a block at a time, so that loading
// never holds the whole text beside the tree it builds.
#pragma once

#include <cstddef>
#include <string_view>

// Splits the bytes read from `fd` into lines by the same piece rule as LineReader. A line
// returned stays valid until the next call of next(). The descriptor stays the caller's.
class FileLineReader {
  public:
    explicit FileLineReader(int fd);
    // The next non-empty line, without its line end; false at the end of the file or when
    // reading failed.
    bool next(std::string_view& line);
    // The 1-based line of the file (counted by LF) on which the last line returned began.
    int lineNumber() const { return lineNumber_; }
    // The errno of a failed read; 0 when every read succeeded.
    int error() const { return error_; }

  private:
    void fill();

    static constexpr std::size_t kBlockSize = 64 * 1024;

    int fd_;
    // A member, not a heap block: a load allocates nothing large before its tree.
    char buffer_[kBlockSize];
    std::size_t begin_ = 0; // the bytes not yet taken are buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
    int error_ = 0;
    int nextLineNumber_ = 1;
    int lineNumber_ = 0;
};
