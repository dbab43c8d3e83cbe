#include "model/system_search.h"

#include "model/call_node.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>

namespace {

// The base letters of U+00C0..U+00FF; '\0' for the two signs that are no letters.
constexpr char kLatin1Base[] = "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"  // U+00C0..U+00DF (Æ, ß below)
                               "aaaaaaaceeeeiiiidnooooo\0ouuuuyty"; // U+00E0..U+00FF

// The base letters of Latin Extended-A, U+0100..U+017F, in pairs of capital and small letter
// (Ŀ, ŀ, ŉ and ſ included as l, l, n and s).
constexpr char kExtendedABase[] = "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiijjjjkkklllllllllln"
                                  "nnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

void appendFolded(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return;
    }
    switch (c) {
    case 0xC6:
    case 0xE6:
        out += "ae";
        return;
    case 0xDF:
        out += "ss";
        return;
    case 0x152:
    case 0x153:
        out += "oe";
        return;
    case 0x132:
    case 0x133:
        out += "ij";
        return;
    default:
        break;
    }
    if (c >= 0xC0 && c <= 0xFF && kLatin1Base[c - 0xC0]) {
        out += kLatin1Base[c - 0xC0];
        return;
    }
    if (c >= 0x100 && c <= 0x17F) {
        out += kExtendedABase[c - 0x100];
        return;
    }
    appendUtf8(out, c);
}

// Folds UTF-8 into `out` (appending). Bytes that are no UTF-8 are kept.
void foldUtf8Into(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (i + n > text.size()) n = 1;
        char32_t c = n == 1 ? b : (b & (0xFF >> (n + 1)));
        for (std::size_t k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        appendFolded(out, c);
        i += n;
    }
}

// Folds a stored text into `out` (replacing it). ASCII, by far the most common, is folded
// byte by byte without a copy of the text.
void foldStoredInto(std::string& out, std::string_view stored) {
    out.clear();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            out.clear();
            foldUtf8Into(out, toDisplayText(stored));
            return;
        }
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

char lowerByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `stored` holds the folded `needle` (not empty) once folded. ASCII folds alike under
// either reading of the bytes, so a text of ASCII alone is searched in place, ignoring case:
// the first letter's two cases are looked for with the library's fast search, and each place
// found is compared; only a text with other bytes is folded into `scratch` first.
bool holds(std::string_view stored, const std::string& needle, std::string& scratch) {
    unsigned char high = 0;
    for (char c : stored)
        high |= static_cast<unsigned char>(c);
    if (high >= 0x80) {
        foldStoredInto(scratch, stored);
        return scratch.find(needle) != std::string::npos;
    }
    const std::size_t n = needle.size();
    if (stored.size() < n) return false;
    const char first = needle[0];
    const char other = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
    const std::size_t last = stored.size() - n;
    std::size_t lower = stored.find(first),
                upper = other == first ? std::string_view::npos : stored.find(other);
    while (lower != std::string_view::npos || upper != std::string_view::npos) {
        const std::size_t at = std::min(lower, upper);
        if (at > last) return false;
        std::size_t k = 1;
        while (k < n && lowerByte(stored[at + k]) == needle[k])
            ++k;
        if (k == n) return true;
        if (at == lower) lower = stored.find(first, at + 1);
        if (at == upper) upper = stored.find(other, at + 1);
    }
    return false;
}

// The line (from 0) of a CR LF separated text that holds the folded needle.
int lineHolding(std::string_view text, const std::string& needle) {
    std::string folded;
    int line = 0;
    for (std::size_t start = 0;; ++line) {
        std::size_t end = text.find("\r\n", start);
        foldStoredInto(folded, text.substr(start, end == std::string_view::npos ? end : end - start));
        if (folded.find(needle) != std::string::npos || end == std::string_view::npos) return line;
        start = end + 2;
    }
}

// The node after `n` in the tree's order below `root`.
const CallNode* following(const CallNode* n, const CallNode* root) {
    if (n->firstChild) return n->firstChild;
    while (n && n != root && !n->nextSibling)
        n = n->parent;
    return n && n != root ? n->nextSibling : nullptr;
}

} // namespace

std::string foldStoredText(std::string_view stored) {
    std::string out;
    foldStoredInto(out, stored);
    return out;
}

std::string foldTypedText(std::string_view typed) {
    std::string out;
    foldUtf8Into(out, typed);
    return out;
}

std::vector<SearchMatch> findInSystem(const CallNode* root, std::string_view typed) {
    std::vector<SearchMatch> matches;
    const std::string needle = foldTypedText(typed);
    if (!root || needle.empty()) return matches;
    std::string folded;
    folded.reserve(1024);
    for (const CallNode* n = root->firstChild; n; n = following(n, root)) {
        if (n->qualifier[0] && holds(n->qualifier, needle, folded)) {
            matches.push_back({const_cast<CallNode*>(n), MatchField::Qualifier, 0});
            continue;
        }
        if (!n->description.empty()) {
            if (holds(n->description.view(), needle, folded))
                matches.push_back({const_cast<CallNode*>(n), MatchField::Description,
                                   lineHolding(n->description.view(), needle)});
        }
    }
    return matches;
}

int nextMatch(const std::vector<SearchMatch>& matches, const CallNode* root, const CallNode* node,
              bool forward) {
    if (matches.empty()) return -1;
    const int count = static_cast<int>(matches.size());
    // Where `node` stands among the matches: the number of matches before it in the tree's
    // order, and whether it is one of them.
    int before = 0;
    bool isMatch = false;
    std::size_t m = 0;
    for (const CallNode* n = root ? root->firstChild : nullptr; n && m < matches.size();
         n = following(n, root)) {
        if (n == node) {
            isMatch = matches[m].node == n;
            break;
        }
        if (matches[m].node == n) ++m;
    }
    before = static_cast<int>(m);
    if (forward) return (before + (isMatch ? 1 : 0)) % count;
    return (before - 1 + count) % count;
}
