#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace {

// Length of the UTF-8 sequence that starts at text[i], or 0 when none valid starts there.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t n;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    else
        return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 3 && lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
    if (n == 3 && lead == 0xED && byte(i + 1) > 0x9F) return 0;
    if (n == 4 && lead == 0xF0 && byte(i + 1) < 0x90) return 0;
    if (n == 4 && lead == 0xF4 && byte(i + 1) > 0x8F) return 0;
    return n;
}

// Windows-1252 code points of the bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t cp1252ToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        char16_t c = kCp1252High[b - 0x80];
        return c ? c : b; // undefined bytes map to the C1 control of the same value
    }
    return b;
}

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int codePointToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] && kCp1252High[i] == c) return 0x80 + i;
    // The bytes the code page leaves undefined are shown as the C1 control of the same value;
    // they go back to that byte.
    if (c >= 0x80 && c <= 0x9F && !kCp1252High[c - 0x80]) return static_cast<int>(c);
    return -1;
}

} // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view cutText(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Step back over an incomplete UTF-8 sequence at the cut: only when the bytes before the
    // cut really start a valid sequence that the cut would split.
    std::size_t cut = limit;
    std::size_t back = 0;
    while (back < 3 && cut > back && (static_cast<unsigned char>(text[cut - back - 1]) & 0xC0) == 0x80)
        ++back;
    if (cut > back) {
        std::size_t lead = cut - back - 1;
        std::size_t n = utf8SequenceLength(text, lead);
        if (n > 1 && lead + n > cut) cut = lead;
    }
    return text.substr(0, cut);
}

void setText(std::string& target, std::string_view text, std::size_t limit) {
    target.assign(cutText(text, limit));
}

void copyText(char* buffer, std::string_view text, std::size_t limit) {
    std::string_view cut = cutText(text, limit);
    if (!cut.empty()) std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = 0;
}

static char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool isMultiByteUtf8(std::string_view bytes) {
    bool multi = false;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = utf8SequenceLength(bytes, i);
        if (n == 0) return false;
        if (n > 1) multi = true;
        i += n;
    }
    return multi;
}

std::string toDisplayText(std::string_view bytes) {
    if (isMultiByteUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        appendUtf8(out, cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string fromDisplayText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = utf8SequenceLength(utf8, i);
        if (n == 0) return std::string(utf8); // not UTF-8 at all: keep the bytes
        char32_t c = static_cast<unsigned char>(utf8[i]);
        if (n > 1) {
            c &= (0xFF >> (n + 1));
            for (std::size_t k = 1; k < n; ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        int b = codePointToCp1252(c);
        if (b < 0) return std::string(utf8);
        out += static_cast<char>(b);
        i += n;
    }
    return out;
}
