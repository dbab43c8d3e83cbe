#include "files/writer.h"

#include "files/call_path.h"
#include "files/system_format.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/text.h"

#include <cstring>
#include <vector>

namespace {

// Whether the writer gives the node a line of its own. Nodes of included files never get one;
// Pass, Double and Redouble only with a description; and only a node that carries a
// definition (the artificial mark, outcomes and qualifier alone are none).
bool isWrittenWithoutDescription(const CallNode* node) {
    if (node->isRoot()) return true;
    return node->isBid() &&
           (node->disposition != 0 || node->minLength != 0 || node->maxLength != kNoUpperLength);
}

bool isWritten(const CallNode* node) {
    if (node->origin == kOriginIncluded) return false;
    return !node->description.empty() || isWrittenWithoutDescription(node);
}

} // namespace

int countCallLines() {
    int count = 0;
    const CallNode* root = editor.root;
    if (!root) return 0;
    for (const CallNode* n = root->firstChild; n;) {
        if (isWritten(n)) ++count;
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        while (n != root && !n->nextSibling)
            n = n->parent;
        n = n == root ? nullptr : n->nextSibling;
    }
    return count;
}

namespace {

// A call path as a message shows it: cut when long.
std::string shownPath(std::string_view path) {
    if (path.empty()) return "the root";
    if (path.size() <= 60) return std::string(path);
    return std::string(cutText(path, 60)) + "...";
}

// Appends the node's line so that a reader takes it back as one line. A description that would
// make the line too long is cut (never inside a UTF-8 sequence or a line break) to what fits;
// when even the line without its description is too long, the node gets no line.
void appendFittingLine(std::string& out, const CallNode* node, std::string_view path, bool braceOnPath,
                       WriteReport& report) {
    if (braceOnPath) {
        report.braces.push_back(shownPath(path));
        return;
    }
    const std::size_t start = out.size();
    appendCallLine(out, node, path);
    const std::size_t length = out.size() - start - 2; // without its CR LF
    const std::size_t limit = static_cast<std::size_t>(kWrittenLineLimit);
    if (length <= limit) return;
    out.resize(start);
    // A description is written one byte for one, so the line is too long by `excess` bytes of it.
    const std::string& text = node->description;
    const std::size_t excess = length - limit;
    if (excess > text.size()) {
        report.refused.push_back(shownPath(path));
        return;
    }
    std::string_view kept = cutText(text, text.size() - excess);
    if (!kept.empty() && kept.back() == '\r' && text[kept.size()] == '\n') kept.remove_suffix(1);
    // A call that only its description makes a call (a Pass, Double or Redouble, or a bid
    // with nothing else defined) would be a line that the next save drops: it is left out
    // and named instead, like a call whose path alone is too long.
    if (kept.empty() && !isWrittenWithoutDescription(node)) {
        report.refused.push_back(shownPath(path));
        return;
    }
    appendCallLine(out, node, path, kept);
    report.shortened.push_back(shownPath(path));
}

// "1C 1H 2N" for at most five calls, then "...".
std::string callList(const std::vector<std::string>& calls) {
    constexpr std::size_t kNamed = 5;
    std::string out;
    for (std::size_t i = 0; i < calls.size() && i < kNamed; ++i) {
        if (i) out += ' ';
        out += calls[i];
    }
    if (calls.size() > kNamed) out += " ...";
    return out;
}

std::string countOfCalls(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " call" : " calls");
}

} // namespace

namespace {

// Builds the file's bytes into `out`. With `write`, every time `out` holds a piece of
// kPieceBytes or more (whole lines), it is handed over and emptied; false once `write`
// refused a piece, and nothing more is built then.
bool buildSystemText(std::string& out, const TextWriter* write, WriteReport& report) {
    constexpr std::size_t kPieceBytes = 1 << 20; // stays in the cache while it is built and written
    bool ok = true;
    auto handOver = [&out, write, &ok] {
        if (!write || out.size() < kPieceBytes) return;
        ok = (*write)(out);
        out.clear();
    };
    out.clear();
    const CallNode* root = editor.root;
    if (root) {
        appendFittingLine(out, root, {}, std::strchr(root->qualifier, '}') != nullptr, report);
        if (editor.baseCardName.empty()) {
            // Depth first in the order of the child lists; `path` holds the calls down to the
            // node, `marks` its length (and the brace count) before each node on the way.
            std::string path;
            struct Mark {
                std::size_t length;
                int braces;
            };
            std::vector<Mark> marks;
            int braces = 0;
            const CallNode* node = root->firstChild;
            while (node && ok) {
                marks.push_back({path.size(), braces});
                appendCall(path, node);
                if (node->qualifier[0] && std::strchr(node->qualifier, '}')) ++braces;
                if (isWritten(node)) {
                    appendFittingLine(out, node, path, braces > 0, report);
                    handOver();
                }
                if (node->firstChild) {
                    node = node->firstChild;
                    continue;
                }
                for (;;) {
                    path.resize(marks.back().length);
                    braces = marks.back().braces;
                    marks.pop_back();
                    if (node->nextSibling) {
                        node = node->nextSibling;
                        break;
                    }
                    node = node->parent;
                    if (node == root) {
                        node = nullptr;
                        break;
                    }
                }
            }
        }
    }
    if (!ok) return false;
    if (editor.cardingPresent) appendCardingLine(out);
    for (const IncludeEntry* e = editor.includeList; e; e = e->next) {
        out += e->isBaseCard ? '$' : '+';
        out += e->name;
        out += "\r\n";
    }
    if (write && !out.empty()) {
        ok = (*write)(out);
        out.clear();
    }
    return ok;
}

} // namespace

WriteReport writeSystemText(std::string& out) {
    WriteReport report;
    buildSystemText(out, nullptr, report);
    return report;
}

bool writeSystemText(const TextWriter& write, WriteReport& report) {
    report = {};
    std::string piece;
    piece.reserve((1 << 20) + (8 << 10)); // a piece and the line that ends it
    return buildSystemText(piece, &write, report);
}

bool writeSystemFile(std::ostream& out, std::string* error, WriteReport* report) {
    std::string text;
    WriteReport written = writeSystemText(text);
    if (report) *report = std::move(written);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        if (error) *error = "write error";
        return false;
    }
    return true;
}

std::string describeWriteReport(const WriteReport& report) {
    std::string text;
    auto paragraph = [&text](const std::string& p) {
        if (!text.empty()) text += "\n\n";
        text += p;
    };
    if (!report.shortened.empty())
        paragraph((report.shortened.size() == 1
                       ? "The description of 1 call was"
                       : "The descriptions of " + std::to_string(report.shortened.size()) + " calls were") +
                  std::string(" shortened to fit a line: ") + callList(report.shortened));
    auto couldNotBeSaved = [](std::size_t n) {
        return countOfCalls(n) + " could not be saved, since " + (n == 1 ? "its auction" : "their auctions");
    };
    if (!report.refused.empty())
        paragraph(couldNotBeSaved(report.refused.size()) + (report.refused.size() == 1 ? " is" : " are") +
                  " longer than a line of the file holds: " + callList(report.refused));
    if (!report.braces.empty())
        paragraph(couldNotBeSaved(report.braces.size()) + (report.braces.size() == 1 ? " holds" : " hold") +
                  " a qualifier with '}', which a file cannot hold: " + callList(report.braces));
    return text;
}
