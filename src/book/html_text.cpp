#include "book/html_text.h"

#include "book/call_text.h"
#include "platform/text.h"

void appendEscaped(std::string& out, std::string_view utf8) {
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // XML allows no control characters but tab, CR and LF; none of them belongs in a
            // line of the book.
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                out += ' ';
            else
                out += c;
        }
    }
}

void appendStoredText(std::string& out, std::string_view stored) {
    appendEscaped(out, toDisplayText(stored));
}

void appendSuit(std::string& out, int strain) {
    if (strain < 0 || strain > 3) return;
    bool red = strain == 1 || strain == 2;
    out += red ? "<span class=\"red\">" : "<span class=\"black\">";
    out += kSuitSymbols[strain];
    out += "</span>";
}

void appendCall(std::string& out, int level, int strain) {
    if (level > 0 && strain >= 0 && strain < 4) {
        out += static_cast<char>('0' + level);
        appendSuit(out, strain);
        return;
    }
    appendEscaped(out, callText(level, strain));
}

void appendMarkedText(std::string& out, std::string_view stored) {
    const std::string text = toDisplayText(stored);
    const std::size_t n = text.size();
    std::size_t plainStart = 0;
    auto flush = [&](std::size_t end) { appendEscaped(out, std::string_view(text).substr(plainStart, end - plainStart)); };
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '!' && i + 1 < n) {
            int strain = -1;
            switch (text[i + 1]) {
            case 'c': case 'C': strain = 0; break;
            case 'd': case 'D': strain = 1; break;
            case 'h': case 'H': strain = 2; break;
            case 's': case 'S': strain = 3; break;
            }
            if (strain >= 0) {
                flush(i);
                appendSuit(out, strain);
                ++i;
                plainStart = i + 1;
            }
        } else if (c == '\r' || c == '\n') {
            flush(i);
            out += "<br/>";
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i; // CR LF is one line end
            plainStart = i + 1;
        }
    }
    flush(n);
}
