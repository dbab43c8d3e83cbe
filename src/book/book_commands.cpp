#include "book/book_commands.h"

#include "book/book_html.h"
#include "book/line_sources.h"
#include "book/lint.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "platform/safe_replace.h"
#include "platform/text.h"

#include <cstdio>
#include <string_view>

namespace {

BookPdfWriter gPdfWriter = nullptr;

void print(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

// The path a file named by the loader is found at: the system as given, an include (named
// relative to the data directory) under the data directory.
std::string shownPath(const std::string& loaderName, const std::string& system) {
    if (loaderName == system || loaderName.empty()) return system;
    return underDataDirectory(loaderName);
}

// Why the load of `system` failed, as "FILE:LINE: error: REASON".
std::string loadFailureLine(const std::string& system) {
    const LoadFailure& f = lastLoadFailure();
    std::string line = f.file.empty() ? system : shownPath(f.file, system);
    if (f.line > 0) line += ":" + std::to_string(f.line);
    line += ": error: ";
    line += f.reason.empty() ? "Error opening file." : f.reason;
    return line;
}

bool loadFresh(const std::string& path) {
    newSystem();
    editor.clean = 1;
    return loadSystemFile(path, false);
}

} // namespace

void setBookPdfWriter(BookPdfWriter writer) {
    gPdfWriter = writer;
}

BookPdfWriter bookPdfWriter() {
    return gPdfWriter;
}

int runBookCommand(const std::string& system, const std::string& out) {
    // A slip of the arguments must not write a book over a system file.
    if (endsWithIgnoringCase(out, ".bss")) {
        print(stderr, "vantrel: will not write the book to " + out +
                          ": it names a system file; write OUT.html or OUT.pdf\n");
        return 1;
    }
    if (!loadFresh(system)) {
        print(stderr, "vantrel: " + loadFailureLine(system) + "\n");
        return 1;
    }
    std::string reason;
    if (endsWithIgnoringCase(out, ".pdf")) {
        if (!gPdfWriter) {
            print(stderr,
                  "vantrel: could not write " + out + ": this program writes no PDF; write OUT.html\n");
            return 1;
        }
        if (!gPdfWriter(systemBook(), out, reason)) {
            print(stderr, "vantrel: could not write " + out + ": " + reason + "\n");
            return 1;
        }
        return 0;
    }
    // Written as it is made: the book of a large system is several times the size of its tree.
    if (!writeFileSafely(
            out, [](const ByteWriter& write) { return writeBookHtml(write); }, reason)) {
        print(stderr, "vantrel: could not write " + out + ": " + reason + "\n");
        return 1;
    }
    return 0;
}

int runLintCommand(const std::vector<std::string>& systems) {
    int status = 0;
    for (const std::string& system : systems) {
        LineSources sources;
        startRecording(sources);
        bool loaded = loadFresh(system);
        stopRecording();
        if (!loaded) {
            print(stdout, loadFailureLine(system) + "\n");
            status = 1;
            continue;
        }
        LintMessages messages = lintSystem(editor.root, &sources);
        std::string text;
        for (LintLine& line : locateMessages(messages, &sources)) {
            if (line.severity == LintSeverity::Error) status = 1;
            line.file = line.file.empty() ? system : shownPath(line.file, system);
            text += formatLintLine(line);
            text += '\n';
        }
        print(stdout, text);
    }
    return status;
}
