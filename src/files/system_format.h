// The system file format, line by line, apart from the tree: splitting a file into lines,
// parsing each kind of line, and the encodings of the written fields. A few lines of a file:
//
//   *00{Demo}=NYYYYYYStrong club\\Five-card majors      the root: name and summary
//   001C=YYYYYYY508Strong, 16 or more points            prefix, path, '=', definition, text
//   002D{weak}=NYYYYYY966Six diamonds                   a qualifier group after its call
//   *001S1N=NYYYYYY2Balanced, 15 to 18                  '*': the opponents opened
//   %BBEECDDDDCBBBBBBBBBBBBBDEECDDDDBCBBBBBBBAAAA...     the carding agreements
//   +Sample convention.bss                              a convention file
//   $Default card.bss                                   the default card it is based on
//
// Every line is written with CR LF. A reader takes the file in pieces of at most 998 bytes,
// each ending at the first LF; a piece ends at its first CR, LF or NUL byte, and an empty
// piece is skipped. A longer line therefore falls apart into pieces read as lines of their
// own, which is why the writer never writes a line longer than 996 bytes.
#pragma once

#include "model/domains.h"
#include "model/node_text.h"

#include <string>
#include <string_view>
#include <vector>

struct CallNode;

constexpr int kLinePieceLimit = 998;    // bytes of one piece the reader takes
constexpr int kWrittenLineLimit = 996;  // bytes of a written line before its CR LF
constexpr int kBaseCardNameLimit = 255; // a `$` line's name as baseCardName keeps it

// The carding line: 22 holdings against notrump, 18 against suits, 18 signals.
constexpr int kNotrumpHoldingCount = 22;
constexpr int kSuitHoldingCount = 18;
constexpr int kSignalCount = 18;
constexpr int kCardingLetterCount = kNotrumpHoldingCount + kSuitHoldingCount + kSignalCount;

// Takes one piece from the front of `bytes`, which hold at least kLinePieceLimit bytes or
// the rest of the file: `consumed` bytes go (the piece with its LF), `line` is the piece up to
// its first CR, LF or NUL (empty for an empty piece), `endsAtLf` whether an LF ended it.
void takePiece(std::string_view bytes, std::size_t& consumed, std::string_view& line, bool& endsAtLf);

// Splits a file's bytes into its lines by the piece rule above. The views point into the
// text, which must outlive the reader.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // The next non-empty line, without its line end; false at the end of the text.
    bool next(std::string_view& line);
    // The 1-based line of the file (counted by LF) on which the last line returned began.
    int lineNumber() const { return lineNumber_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int nextLineNumber_ = 1;
    int lineNumber_ = 0;
};

enum class LineKind { Call, Carding, Include, BaseCard, Invalid };
// The kind of a non-empty line, by its first character.
LineKind lineKind(std::string_view line);

struct CallToken {
    int level = 0;
    int strain = 0;
    std::string_view qualifier; // empty when the call has no group
};

// A parsed call line. The views point into the line.
struct CallLine {
    bool genericMark = false; // the line begins with '?'
    int weOpen = 1;           // 0 with '*'
    int dealer = 0;
    int vul = 0;
    bool hasName = false;  // a qualifier group stood before the first call
    std::string_view name; // the last such group: the root's name on the root line
    std::vector<CallToken> path;
    int artificial = 0;
    char outcomes[kOutcomeCount] = {};
    int disposition = 0; // bids only
    int minLength = 0;   // bids in a suit only
    int maxLength = kNoUpperLength;
    int writtenMaxLength = kNoUpperLength; // the maximum as the line wrote it, before it was raised
    std::string_view description;          // field 11 cut to 503 bytes, backslash pairs not yet turned

    bool definesRoot() const { return path.empty(); }
    bool definesBid() const { return !path.empty() && path.back().level > 0; }
};

// Parses a call line (a line of kind Call). On rejection returns false and sets `reason` to
// a text naming the rule in plain words.
bool parseCallLine(std::string_view line, CallLine& out, const char*& reason);

// A parsed carding line: the letters' numbers (letter - 'A', unchecked) and the text.
struct CardingLine {
    int notrump[kNotrumpHoldingCount] = {};
    int suits[kSuitHoldingCount] = {};
    int signals[kSignalCount] = {}; // contract kind slowest, then situation, priority fastest
    std::string_view text;          // cut to 499 bytes, backslash pairs not yet turned
};

bool parseCardingLine(std::string_view line, CardingLine& out, const char*& reason);
// Stores a parsed carding line in the carding record, when there is one. A number that is no
// choice of its holding, or no signal method, gives the built-in default instead, so that
// nothing later indexes a table with it.
void applyCardingLine(const CardingLine& line);
// Appends the carding record as a carding line with its CR LF.
void appendCardingLine(std::string& out);

// The name of an include line: the rest of the line after `+` or `$`.
inline std::string_view includeName(std::string_view line) {
    return line.substr(1);
}

// Sets `out` to a stored text read from a file: every pair of backslashes, from the left,
// becomes CR LF.
void decodeText(std::string& out, std::string_view raw);
void decodeText(NodeText& out, std::string_view raw);

// Appends a description as written: each CR and each LF as one backslash (a CR LF thus as
// two), every other byte below 32 as a blank.
void appendDescription(std::string& out, std::string_view text);
// Appends the carding text as written: each CR LF as two backslashes, a CR or LF on its own
// as one backslash (so that it cannot end the line), everything else unchanged.
void appendCardingText(std::string& out, std::string_view text);

// Appends the call line of `node`, whose path (in the notation of call_path.h) is `path`,
// with its CR LF. The root's line carries the system's name instead of a path.
void appendCallLine(std::string& out, const CallNode* node, std::string_view path);
// The same with `description` written in place of the node's own.
void appendCallLine(std::string& out, const CallNode* node, std::string_view path,
                    std::string_view description);

// The number of positions of a lead holding that its lead letters name: the valid choices
// of the holding are 1 to this number.
int leadChoiceCount(const char* holding, const char* leadCards);
