#include "files/system_format.h"

#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Plain-word reasons for a rejected line.
constexpr const char* kBadFirstCharacter = "line must begin with =, ?, *, a digit 0 to 6, %, + or $";
constexpr const char* kBadDealer = "dealer digit must be 0 to 6";
constexpr const char* kBadVulnerability = "vulnerability digit must be 0 to 8";
constexpr const char* kBadCall = "call must be P, D, R or a bid such as 1C";
constexpr const char* kBadStrain = "bid level must be followed by C, D, H, S or N";
constexpr const char* kSecondGroup = "second qualifier group after a call";
constexpr const char* kOpenGroup = "qualifier group not closed";
constexpr const char* kLongQualifier = "qualifier longer than 50 characters";
constexpr const char* kNoEquals = "line ends before =";
constexpr const char* kBadArtificial = "artificial mark must be Y or N";
constexpr const char* kBadOutcomes = "outcomes must be six letters Y or N";
constexpr const char* kBadDisposition = "disposition must be 0 to 9 or A to E";
constexpr const char* kBadLength = "length must be a digit 0 to 8";
constexpr const char* kEmptyCarding = "carding line is empty";
constexpr const char* kShortCarding = "carding line has fewer than 58 letters";

// The call letters are read in either case; the writer writes upper case.
char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A switch rather than a search of the letters: it runs for every call of every line.
int strainOfLetter(char c) {
    switch (upperCase(c)) {
    case 'C':
        return kStrainClubs;
    case 'D':
        return kStrainDiamonds;
    case 'H':
        return kStrainHearts;
    case 'S':
        return kStrainSpades;
    case 'N':
        return kStrainNotrump;
    default:
        return -1;
    }
}

// Pass, Double or Redouble (strain 1 to 3), or -1.
int levelZeroOfLetter(char c) {
    switch (upperCase(c)) {
    case 'P':
        return kCallPass;
    case 'D':
        return kCallDouble;
    case 'R':
        return kCallRedouble;
    default:
        return -1;
    }
}

bool isYesNo(char c) {
    return c == 'Y' || c == 'N';
}

// Where the first LF, CR or NUL byte of data[0, size) is; `size` when there is none. A line is
// read once here, sixteen bytes at a time where the processor compares them at once, instead
// of once for each of the three bytes.
std::size_t firstLineEnd(const char* data, std::size_t size) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    auto ends = [&](const char* from) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, nul));
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    for (; at + 32 <= size; at += 32) {
        const unsigned found = ends(data + at) | ends(data + at + 16) << 16;
        if (found) return at + static_cast<std::size_t>(std::countr_zero(found));
    }
    for (; at + 16 <= size; at += 16)
        if (const unsigned found = ends(data + at))
            return at + static_cast<std::size_t>(std::countr_zero(found));
#endif
    for (; at < size; ++at)
        if (data[at] == '\n' || data[at] == '\r' || data[at] == 0) return at;
    return size;
}

} // namespace

void takePiece(std::string_view bytes, std::size_t& consumed, std::string_view& line, bool& endsAtLf) {
    const std::size_t limit = std::min(bytes.size(), static_cast<std::size_t>(kLinePieceLimit));
    const char* data = bytes.data();
    // The line ends at its first CR, LF or NUL; the piece goes on to its LF.
    const std::size_t size = firstLineEnd(data, limit);
    std::size_t pieceSize = size;
    if (size + 1 < limit && data[size] == '\r' && data[size + 1] == '\n') {
        pieceSize = size + 1; // the CR LF every written line ends with
    } else if (size < limit && data[size] != '\n') {
        const void* lf = std::memchr(data + size, '\n', limit - size);
        pieceSize = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : limit;
    }
    endsAtLf = pieceSize < limit && data[pieceSize] == '\n';
    consumed = pieceSize + (endsAtLf ? 1 : 0);
    line = std::string_view(data, size);
}

bool LineReader::next(std::string_view& line) {
    while (pos_ < text_.size()) {
        std::size_t consumed = 0;
        bool endsAtLf = false;
        takePiece(text_.substr(pos_), consumed, line, endsAtLf);
        pos_ += consumed;
        lineNumber_ = nextLineNumber_;
        if (endsAtLf) ++nextLineNumber_;
        if (!line.empty()) return true;
    }
    return false;
}

LineKind lineKind(std::string_view line) {
    char c = line.empty() ? 0 : line[0];
    if (c == '=' || c == '?' || c == '*' || (c >= '0' && c <= '6')) return LineKind::Call;
    if (c == '%') return LineKind::Carding;
    if (c == '+') return LineKind::Include;
    if (c == '$') return LineKind::BaseCard;
    return LineKind::Invalid;
}

namespace {

// The prefix before the calls: the generic mark '?', '*' when the opponents opened, the dealer
// and vulnerability digits. A line that begins with '=' is the root's and has none. `i` ends on
// the first character after the prefix.
bool readCallPrefix(std::string_view line, std::size_t& i, CallLine& out, const char*& reason) {
    const std::size_t n = line.size();
    if (line[0] == '=') return true;
    if (line[i] == '?') {
        out.genericMark = true;
        ++i;
    }
    if (i < n && line[i] == '*') {
        out.weOpen = 0;
        ++i;
    }
    if (i >= n || line[i] < '0' || line[i] > '6') {
        reason = kBadDealer;
        return false;
    }
    out.dealer = line[i++] - '0';
    if (i >= n || line[i] < '0' || line[i] > '8') {
        reason = kBadVulnerability;
        return false;
    }
    out.vul = line[i++] - '0';
    return true;
}

// The calls up to the '=', each with at most one qualifier group after it; a group before the
// first call is the root's name candidate. `i` ends on the '='.
bool readCallPath(std::string_view line, std::size_t& i, CallLine& out, const char*& reason) {
    const std::size_t n = line.size();
    bool tokenHasGroup = false;
    for (;;) {
        if (i >= n) {
            reason = kNoEquals;
            return false;
        }
        char c = line[i];
        if (c == '=') return true;
        if (c == '{') {
            if (!out.path.empty() && tokenHasGroup) {
                reason = kSecondGroup;
                return false;
            }
            std::size_t close = line.find('}', i + 1);
            if (close == std::string_view::npos) {
                reason = kOpenGroup;
                return false;
            }
            std::string_view group = line.substr(i + 1, close - i - 1);
            if (group.size() > static_cast<std::size_t>(kQualifierLimit)) {
                reason = kLongQualifier;
                return false;
            }
            if (out.path.empty()) { // before any call: the root's name candidate, the last one counts
                out.hasName = true;
                out.name = group;
            } else {
                out.path.back().qualifier = group;
                tokenHasGroup = true;
            }
            i = close + 1;
            continue;
        }
        CallToken token;
        if (c >= '1' && c <= '7') {
            int strain = i + 1 < n ? strainOfLetter(line[i + 1]) : -1;
            if (strain < 0) {
                reason = kBadStrain;
                return false;
            }
            token.level = c - '0';
            token.strain = strain;
            i += 2;
        } else if (int call = levelZeroOfLetter(c); call > 0) {
            token.strain = call;
            ++i;
        } else {
            reason = kBadCall;
            return false;
        }
        out.path.push_back(token);
        tokenHasGroup = false;
    }
}

// A bid's fields after the outcomes: its disposition, and for a bid in a suit the minimum and
// maximum length (a maximum below the minimum is raised to it; the written one is kept).
bool readBidFields(std::string_view line, std::size_t& i, CallLine& out, const char*& reason) {
    const std::size_t n = line.size();
    char d = i < n ? line[i] : 0;
    if (d >= '0' && d <= '9') {
        out.disposition = d - '0';
    } else if (d >= 'A' && d <= 'E') {
        out.disposition = d - 'A' + 10;
    } else {
        reason = kBadDisposition;
        return false;
    }
    ++i;
    if (out.path.back().strain == kStrainNotrump) return true;
    for (int* length : {&out.minLength, &out.maxLength}) {
        if (i >= n || line[i] < '0' || line[i] > '8') {
            reason = kBadLength;
            return false;
        }
        *length = line[i++] - '0';
    }
    out.writtenMaxLength = out.maxLength;
    if (out.maxLength < out.minLength) out.maxLength = out.minLength;
    return true;
}

// The fields after the '=': the artificial mark, the six outcomes and, for a bid, its own
// fields. `i` ends where the description begins.
bool readCallFields(std::string_view line, std::size_t& i, CallLine& out, const char*& reason) {
    const std::size_t n = line.size();
    if (i >= n || !isYesNo(line[i])) {
        reason = kBadArtificial;
        return false;
    }
    out.artificial = line[i++] == 'Y';
    for (int k = 0; k < kOutcomeCount; ++k) {
        if (i >= n || !isYesNo(line[i])) {
            reason = kBadOutcomes;
            return false;
        }
        out.outcomes[k] = line[i++];
    }
    return !out.definesBid() || readBidFields(line, i, out, reason);
}

} // namespace

bool parseCallLine(std::string_view line, CallLine& out, const char*& reason) {
    out.genericMark = false;
    out.weOpen = 1;
    out.dealer = 0;
    out.vul = 0;
    out.hasName = false;
    out.name = {};
    out.path.clear();
    out.disposition = 0;
    out.minLength = 0;
    out.maxLength = kNoUpperLength;
    out.writtenMaxLength = kNoUpperLength;
    out.description = {};

    if (line.empty() || lineKind(line) != LineKind::Call) {
        reason = kBadFirstCharacter;
        return false;
    }
    std::size_t i = 0;
    if (!readCallPrefix(line, i, out, reason) || !readCallPath(line, i, out, reason)) return false;
    ++i; // '='
    if (!readCallFields(line, i, out, reason)) return false;
    out.description = cutText(line.substr(i), kFileDescriptionLimit);
    return true;
}

bool parseCardingLine(std::string_view line, CardingLine& out, const char*& reason) {
    std::string_view letters = line.substr(1);
    if (letters.empty()) {
        reason = kEmptyCarding;
        return false;
    }
    if (letters.size() < static_cast<std::size_t>(kCardingLetterCount)) {
        reason = kShortCarding;
        return false;
    }
    auto number = [&](int k) { return static_cast<unsigned char>(letters[k]) - 'A'; };
    int k = 0;
    for (int& v : out.notrump)
        v = number(k++);
    for (int& v : out.suits)
        v = number(k++);
    for (int& v : out.signals)
        v = number(k++);
    out.text = cutText(letters.substr(kCardingLetterCount), kCardingTextLimit);
    return true;
}

static int builtInChoice(int table, const char* holding) {
    for (const BuiltInHolding& b : kBuiltInHoldings)
        if (std::strcmp(b.holding, holding) == 0)
            return table == kLeadNotrump ? b.notrumpChoice : b.suitChoice;
    return 1;
}

void applyCardingLine(const CardingLine& line) {
    if (!carding) return;
    const int* numbers[2] = {line.notrump, line.suits};
    const int counts[2] = {kNotrumpHoldingCount, kSuitHoldingCount};
    for (int t = 0; t < 2; ++t) {
        int i = 0;
        for (LeadHolding* h = carding->leadTables[t]; h && i < counts[t]; h = h->next, ++i) {
            int v = numbers[t][i];
            h->choice =
                v >= 1 && v <= leadChoiceCount(h->holding, h->leadCards) ? v : builtInChoice(t, h->holding);
        }
    }
    int k = 0;
    for (auto& kind : carding->signals)
        for (auto& situation : kind)
            for (int& priority : situation) {
                int v = line.signals[k++];
                priority = v >= 0 && v < kSignalMethodCount ? v : 0;
            }
    std::string text;
    decodeText(text, line.text);
    copyText(carding->description, text, kCardingTextLimit);
}

void appendCardingLine(std::string& out) {
    out += '%';
    if (carding) {
        const int counts[2] = {kNotrumpHoldingCount, kSuitHoldingCount};
        for (int t = 0; t < 2; ++t) {
            int i = 0;
            for (LeadHolding* h = carding->leadTables[t]; h && i < counts[t]; h = h->next, ++i)
                out += static_cast<char>('A' + h->choice);
            for (; i < counts[t]; ++i)
                out += 'B'; // a holding missing from the table: its first card
        }
        for (auto& kind : carding->signals)
            for (auto& situation : kind)
                for (int priority : situation)
                    out += static_cast<char>('A' + priority);
        appendCardingText(out, carding->description);
    } else {
        out.append(kCardingLetterCount, 'A');
    }
    out += "\r\n";
}

void decodeText(std::string& out, std::string_view raw) {
    out.assign(raw);
    for (std::size_t i = out.find("\\\\"); i != std::string::npos; i = out.find("\\\\", i + 2)) {
        out[i] = '\r';
        out[i + 1] = '\n';
    }
}

void decodeText(NodeText& out, std::string_view raw) {
    // A pair of backslashes and its CR LF are both two bytes: the text keeps its length.
    NodeText decoded;
    if (char* to = decoded.resize(raw.size())) {
        std::memcpy(to, raw.data(), raw.size());
        for (std::size_t i = raw.find("\\\\"); i != std::string_view::npos; i = raw.find("\\\\", i + 2)) {
            to[i] = '\r';
            to[i + 1] = '\n';
        }
    }
    out = std::move(decoded);
}

// Copies a description to `at` as a line holds it: line breaks as backslashes, other control
// characters as spaces.
static void copyDescription(char* at, std::string_view text) {
    // Most descriptions hold no control character at all: copy them and find the lowest byte
    // in one pass (a loop the compiler vectorises), and look again only when one was found.
    unsigned char lowest = 255;
    const char* from = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        at[i] = from[i];
        lowest = std::min(lowest, static_cast<unsigned char>(from[i]));
    }
    if (lowest >= 32) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(at[i]);
        if (b == '\r' || b == '\n')
            at[i] = '\\';
        else if (b < 32)
            at[i] = ' ';
    }
}

void appendDescription(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + text.size());
    copyDescription(out.data() + start, text);
}

void appendCardingText(std::string& out, std::string_view text) {
    std::size_t start = out.size();
    out += text;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n') out[i] = '\\';
}

void appendCallLine(std::string& out, const CallNode* node, std::string_view path) {
    appendCallLine(out, node, path, node->description);
}

void appendCallLine(std::string& out, const CallNode* node, std::string_view path,
                    std::string_view description) {
    // The line is made in place: its size is known before, so it takes one resize and a few
    // copies (a save writes one line a call, and the appends were what it spent).
    const std::string_view calls =
        node->isRoot() ? std::string_view(node->qualifier) : path; // the root's line names the system
    const bool braced = node->isRoot() && !calls.empty();
    const std::size_t size =
        3 + calls.size() + (braced ? 2 : 0) + 2 + kOutcomeCount + 3 + description.size() + 2;
    const std::size_t start = out.size();
    out.resize(start + size);
    char* at = out.data() + start;
    if (!node->weOpen) *at++ = '*';
    *at++ = static_cast<char>('0' + node->dealerCondition);
    *at++ = static_cast<char>('0' + node->vulCondition);
    if (braced) *at++ = '{';
    std::memcpy(at, calls.data(), calls.size());
    at += calls.size();
    if (braced) *at++ = '}';
    *at++ = '=';
    *at++ = node->artificial ? 'Y' : 'N';
    std::memcpy(at, node->outcomes, kOutcomeCount);
    at += kOutcomeCount;
    if (node->isBid()) {
        int d = node->disposition;
        *at++ = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
        if (node->strain != kStrainNotrump) {
            *at++ = static_cast<char>('0' + node->minLength);
            *at++ = static_cast<char>('0' + node->maxLength);
        }
    }
    copyDescription(at, description);
    at += description.size();
    *at++ = '\r';
    *at++ = '\n';
    out.resize(static_cast<std::size_t>(at - out.data()));
}

int leadChoiceCount(const char* holding, const char* leadCards) {
    int n = 0;
    for (const char* h = holding; *h; ++h)
        if (std::strchr(leadCards, *h)) ++n;
    return n;
}
