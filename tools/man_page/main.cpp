// Writes the manual page of `vantrel` (troff, man macros) from the usage
// text that `vantrel --help` prints: the page is made from that one text, so the two cannot
// disagree. The usage text's layout gives the page its shape:
//   - the first block (the lines up to the first empty line) is the synopsis, one form a line;
//   - a line of text at the margin that ends in ':' heads a list, any other starts or goes on
//     with a paragraph;
//   - a line indented by two spaces is an item: its term, two or more spaces, its text; a line
//     indented further goes on with the item before it.
#include "app/command_line.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One character as troff reads it: a backslash escaped, every '-' the hyphen-minus of options.
void appendEscaped(std::string& out, char c) {
    if (c == '\\')
        out += "\\e";
    else if (c == '-')
        out += "\\-";
    else
        out += c;
}

// A line of text as troff reads it; one that would start with a control character is protected.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text)
        appendEscaped(out, c);
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::size_t indentOf(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ')
        ++n;
    return n;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// An item's term in bold, its own words (FILE, DIR) in italics.
std::string term(std::string_view text) {
    std::string out = "\\fB";
    bool italic = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool wordStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '[' || text[i - 1] == '=';
        if (upper && wordStart && !italic) {
            out += "\\fI";
            italic = true;
        } else if (italic && !(upper || c == '.')) {
            out += "\\fB";
            italic = false;
        }
        appendEscaped(out, c);
    }
    return out + "\\fR";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> lines = linesOf(kUsage);
    std::string page;
    page += ".TH VANTREL 1 \"\" \"vantrel " VANTREL_VERSION "\" \"User Commands\"\n";
    page += ".SH NAME\nvantrel \\- editor for bridge bidding systems and convention cards\n";
    page += ".SH SYNOPSIS\n";
    std::size_t i = 0;
    for (; i < lines.size() && !trimmed(lines[i]).empty(); ++i) {
        std::string_view form = trimmed(lines[i]);
        if (form.substr(0, 6) == "Usage:") form = trimmed(form.substr(6));
        // The form, then its gloss after two or more spaces.
        std::size_t gap = form.find("  ");
        std::string_view words = trimmed(form.substr(0, gap));
        page += ".br\n" + term(words) + "\n";
    }
    page += ".SH DESCRIPTION\n";
    page += "Vantrel is a desktop editor for contract-bridge bidding systems and convention cards. A "
            "system is a tree of calls, each with its agreed meaning, stored as a .bss text file. "
            "Started without a mode, "
            "\\fBvantrel\\fR opens the editor's window; the modes below work on files without one.\n";
    // The synopsis's glosses, as a list.
    page += ".PP\n";
    for (std::size_t s = 0; s < i; ++s) {
        std::string_view form = trimmed(lines[s]);
        if (form.substr(0, 6) == "Usage:") form = trimmed(form.substr(6));
        std::size_t gap = form.find("  ");
        if (gap == std::string_view::npos) continue;
        page +=
            ".TP\n" + term(trimmed(form.substr(0, gap))) + "\n" + escaped(trimmed(form.substr(gap))) + "\n";
    }
    bool inParagraph = false;
    bool inItem = false;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string_view text = trimmed(line);
        const std::size_t indent = indentOf(line);
        if (text.empty()) {
            inParagraph = inItem = false;
            continue;
        }
        if (indent == 0) {
            if (!inParagraph || inItem) page += ".PP\n";
            inItem = false;
            inParagraph = true;
            page += escaped(text) + "\n";
            continue;
        }
        if (indent == 2 && text.find("  ") != std::string_view::npos) {
            const std::size_t gap = text.find("  ");
            page += ".TP\n" + term(trimmed(text.substr(0, gap))) + "\n" + escaped(trimmed(text.substr(gap))) +
                    "\n";
            inItem = true;
            continue;
        }
        if (indent == 2 && !inItem) {
            // An item that is all term (an output line, a form without a gloss).
            page += ".TP\n" + term(text) + "\n";
            inItem = true;
            continue;
        }
        // A deeper line goes on with the item (or paragraph) before it.
        page += escaped(text) + "\n";
    }
    page += ".SH FILES\n";
    page += ".TP\n\\fIDIR\\fB/quorlin.ini\\fR\nthe settings: modes, window positions, colours, the last file "
            "and auction, the recent files\n";
    page += ".TP\n\\fIDIR\\fB/conventions/\\fR, \\fIDIR\\fB/convcards/default convcards/\\fR\nthe convention "
            "files and default cards that systems include\n";
    page += ".TP\n\\fB~/.local/share/vantrel\\fR\nthe data directory of \\fB\\-\\-user\\-data\\fR "
            "(\\fB$XDG_DATA_HOME/vantrel\\fR when that is set)\n";
    page += ".SH SEE ALSO\nThe user guide, opened by Help > Help in the editor.\n";
    // Written to the file named by the one argument, or to standard output.
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
