#include "app/cli.h"

#include "book/book_commands.h"
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/safe_replace.h"
#include "platform/text.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "Usage: vantrel [FILE.bss]                             start the editor\n"
    "       vantrel --check [--data-dir DIR] FILE...       check system files\n"
    "       vantrel --convert [--data-dir DIR] IN OUT      rewrite a system file\n"
    "       vantrel --book [--data-dir DIR] FILE OUT       write the system book (OUT.html or OUT.pdf)\n"
    "       vantrel --lint [--data-dir DIR] FILE...        check systems as a player would\n"
    "       vantrel --help | --version\n"
    "\n"
    "--check loads each FILE as File > Open does, with the conventions and the default card it\n"
    "includes found under DIR/conventions and DIR/convcards/default convcards (DIR is the\n"
    "working directory unless --data-dir names another), and prints one line per FILE:\n"
    "  FILE: ok, N calls, M includes\n"
    "      N is the number of calls in the loaded system: every node of the call tree below\n"
    "      the root, including the calls of included files and the calls that a path passes\n"
    "      through without a line of their own; M is the number of include lines.\n"
    "  FILE:LINE: REASON             line LINE of FILE was rejected\n"
    "  FILE: INCLUDED:LINE: REASON   a line of an included file was rejected\n"
    "  FILE: REASON                  for example File not found: conventions/x.bss\n"
    "The exit status is 0 when every FILE loaded, 1 otherwise.\n"
    "\n"
    "--convert loads IN the same way and writes it to OUT as File > Save As does (CR LF line\n"
    "ends, only the file's own calls, its carding and include lines). OUT is replaced only\n"
    "once it was written completely. The exit status is 0 on success, 1 otherwise.\n"
    "\n"
    "--book loads FILE the same way and writes its system book to OUT: one self-contained HTML\n"
    "file (the name and summary, contents by opening, a chapter where we open and one where the\n"
    "opponents open, the defensive carding, an appendix per included file), or, when OUT ends in\n"
    ".pdf, the same book as an A4 PDF. The exit status is 0 on success, 1 otherwise.\n"
    "\n"
    "--lint loads each FILE and prints what a player would find wrong, one line each:\n"
    "  FILE:LINE: error: TEXT      an impossible auction (insufficient bid, double of partner,\n"
    "                              redouble without a double, a call after the auction ended),\n"
    "                              a hand of more than 13 cards or lengths that contradict\n"
    "  FILE:LINE: warning: TEXT    a forcing call with no continuation after a pass, a call that\n"
    "                              allows no contract, a minimum above the maximum, two variants\n"
    "                              of a call with the same qualifier and conditions\n"
    "LINE is the line that defines the call (FILE may be an included file). The exit status is 1\n"
    "when a FILE failed to load or has an error, 0 otherwise.\n";

constexpr std::string_view kModes[] = {"--check", "--convert", "--book", "--lint", "--help", "--version"};

void print(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

// Why the last load failed, as the rest of a report line after "FILE:".
std::string failureText(const std::string& file) {
    const LoadFailure& f = lastLoadFailure();
    std::string reason = f.reason.empty() ? "Error opening file." : f.reason;
    std::string where;
    if (!f.file.empty() && f.file != file) where += " " + f.file + ":";
    if (f.line > 0) where += std::to_string(f.line) + ":";
    return where + " " + reason;
}

// Loads `path` into a fresh system as File > Open does: every call of the tree is then one
// that the load made (editor.nodesLoaded).
bool loadFresh(const std::string& path) {
    newSystem();
    editor.clean = 1;
    return loadSystemFile(path, false);
}

int usageError(std::string_view message) {
    print(stderr, "vantrel: ");
    print(stderr, message);
    print(stderr, "\n");
    print(stderr, kUsage);
    return 1;
}

} // namespace

bool isCommandLineTool(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (std::string_view mode : kModes)
            if (argv[i] == mode) return true;
    return false;
}

bool commandLineToolNeedsWindowSystem(int argc, char** argv) {
    // A PDF book is laid out with Qt's text layout; everything else runs from the core.
    bool book = false;
    std::vector<std::string_view> files;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--book")
            book = true;
        else if (arg == "--data-dir")
            ++i;
        else if (arg.empty() || arg[0] != '-')
            files.push_back(arg);
    }
    return book && files.size() == 2 && endsWithIgnoringCase(files[1], ".pdf");
}

int runCommandLineTool(int argc, char** argv) {
    std::string_view mode;
    std::string dataDir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool isMode = false;
        for (std::string_view m : kModes)
            isMode = isMode || arg == m;
        if (isMode) {
            if (!mode.empty()) return usageError("only one of --check, --convert, --book, --lint, --help and --version");
            mode = arg;
        } else if (arg == "--data-dir") {
            if (i + 1 >= argc) return usageError("--data-dir needs a directory");
            dataDir = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + std::string(arg));
        } else {
            files.emplace_back(arg);
        }
    }

    if (mode == "--help") {
        print(stdout, kUsage);
        return 0;
    }
    if (mode == "--version") {
        print(stdout, "Vantrel Version " VANTREL_VERSION "\n");
        return 0;
    }
    if (mode == "--check" && files.empty()) return usageError("--check needs at least one FILE");
    if (mode == "--convert" && files.size() != 2) return usageError("--convert needs IN and OUT");
    if (mode == "--book" && files.size() != 2) return usageError("--book needs FILE and OUT");
    if (mode == "--lint" && files.empty()) return usageError("--lint needs at least one FILE");

    resetEditorState();
    resetCardingAgreements();
    editor.quietLoad = 1; // no window: failures are reported here, not in message boxes
    editor.dataDir = dataDir;

    int status = 0;
    if (mode == "--book") {
        status = runBookCommand(files[0], files[1]);
    } else if (mode == "--lint") {
        status = runLintCommand(files);
    } else if (mode == "--check") {
        for (const std::string& file : files) {
            std::string line = file + ":";
            if (loadFresh(file)) {
                line += " ok, " + std::to_string(editor.nodesLoaded) + " calls, " +
                        std::to_string(includeCount()) + " includes";
            } else {
                line += failureText(file);
                status = 1;
            }
            print(stdout, line + "\n");
        }
    } else {
        const std::string& in = files[0];
        const std::string& out = files[1];
        std::string text, reason;
        if (!loadFresh(in)) {
            print(stderr, "vantrel: " + in + ":" + failureText(in) + "\n");
            status = 1;
        } else {
            const WriteReport report = writeSystemText(text);
            if (!writeFileSafely(out, text, reason)) {
                print(stderr, "vantrel: could not write " + out + ": " + reason + "\n");
                status = 1;
            } else if (!report.empty()) {
                std::string message = describeWriteReport(report);
                for (std::size_t at = 0; (at = message.find("\n\n", at)) != std::string::npos;)
                    message.replace(at, 2, "\nvantrel: " + out + ": ");
                print(stderr, "vantrel: " + out + ": " + message + "\n");
                if (!report.allWritten()) status = 1;
            }
        }
    }
    return status;
}
