#include "book/html_text.h"

#include "book/call_text.h"
#include "model/domains.h"
#include "platform/text.h"
#include "view/view_options.h"

using namespace std::string_view_literals;

namespace {

// What a byte becomes in HTML: empty when it stays as it is.
std::string_view escapeOf(char c) {
    switch (c) {
    case '&':
        return "&amp;"sv;
    case '<':
        return "&lt;"sv;
    case '>':
        return "&gt;"sv;
    case '"':
        return "&quot;"sv;
    case '\'':
        return "&#39;"sv;
    default:
        // XML allows no control characters but tab, CR and LF; none of them belongs in a line
        // of the book.
        return (static_cast<unsigned char>(c) < 32 || c == 127) ? " "sv : std::string_view();
    }
}

// The bytes that need a look: 1 escaped, 2 also a line end, 3 a possible suit marker, 4 not
// ASCII (a stored text holding one is converted for the display first).
struct ByteKinds {
    unsigned char kind[256] = {};
    constexpr ByteKinds() {
        for (int c = 0x80; c < 256; ++c)
            kind[c] = 4;
        for (int c = 0; c < 32; ++c)
            kind[c] = 1;
        kind[127] = 1;
        for (unsigned char c : {'&', '<', '>', '"', '\''})
            kind[c] = 1;
        kind[static_cast<unsigned char>('\r')] = 2;
        kind[static_cast<unsigned char>('\n')] = 2;
        kind[static_cast<unsigned char>('!')] = 3;
    }
};
constexpr ByteKinds kByteKinds;

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Plain ASCII reads the same by either rule of the display; only other texts are converted.
template <typename F> void withDisplayText(std::string_view stored, F&& f) {
    if (isAscii(stored)) {
        f(stored);
    } else {
        const std::string shown = toDisplayText(stored);
        f(std::string_view(shown));
    }
}

} // namespace

void appendEscaped(std::string& out, std::string_view utf8) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char kind = kByteKinds.kind[static_cast<unsigned char>(utf8[i])];
        if (kind == 0 || kind >= 3) continue;
        out.append(utf8.data() + plain, i - plain);
        out += escapeOf(utf8[i]);
        plain = i + 1;
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
}

void appendStoredText(std::string& out, std::string_view stored) {
    withDisplayText(stored, [&](std::string_view text) { appendEscaped(out, text); });
}

void appendSuit(std::string& out, int strain) {
    // With four-colour suits clubs and diamonds carry the view's green and orange in the
    // span itself, so that the book's style sheets (and so a two-colour book) stay as they are.
    const bool fourColors = viewOptions.fourColorSuits;
    switch (strain) {
    case 0:
        out += fourColors ? "<span style=\"color: #008000\">\u2663</span>"sv : "\u2663"sv;
        break;
    case 1:
        out += fourColors ? "<span style=\"color: #e67300\">\u2666</span>"sv
                          : "<span class=\"red\">\u2666</span>"sv;
        break;
    case 2:
        out += "<span class=\"red\">\u2665</span>"sv;
        break;
    case 3:
        out += "\u2660"sv;
        break;
    default:
        break;
    }
}

void appendCall(std::string& out, int level, int strain) {
    if (level > 0 && strain >= 0 && strain < 4) {
        out += static_cast<char>('0' + level);
        appendSuit(out, strain);
        return;
    }
    if (level > 0) {
        out += static_cast<char>('0' + level);
        out += "NT"sv;
        return;
    }
    out += strain == kCallPass ? "P" : strain == kCallDouble ? "X" : strain == kCallRedouble ? "XX" : "";
}

namespace {

// Appends `text` with suit markers as symbols and line ends as breaks. With `asciiOnly` it
// stops at the first byte that is not ASCII and returns false, having appended part of it.
bool appendMarked(std::string& out, std::string_view text, bool asciiOnly) {
    const std::size_t n = text.size();
    std::size_t plain = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char kind = kByteKinds.kind[static_cast<unsigned char>(text[i])];
        if (!kind) continue;
        if (kind == 4) {
            if (asciiOnly) return false;
        } else if (kind == 3) { // "!": a suit when a suit letter follows
            int suit = i + 1 < n ? markerSuit(text[i + 1]) : -1;
            if (suit < 0) continue;
            out.append(text.data() + plain, i - plain);
            appendSuit(out, suit);
            plain = ++i + 1;
        } else if (kind == 2) {
            out.append(text.data() + plain, i - plain);
            out += "<br/>"sv;
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i; // CR LF is one line end
            plain = i + 1;
        } else {
            out.append(text.data() + plain, i - plain);
            out += escapeOf(text[i]);
            plain = i + 1;
        }
    }
    out.append(text.data() + plain, n - plain);
    return true;
}

} // namespace

void appendMarkedText(std::string& out, std::string_view stored) {
    // Plain ASCII reads the same by either rule of the display: it is written in one pass,
    // and only another text is converted (and written again from where it began).
    const std::size_t start = out.size();
    if (appendMarked(out, stored, true)) return;
    out.resize(start);
    const std::string shown = toDisplayText(stored);
    appendMarked(out, shown, false);
}
