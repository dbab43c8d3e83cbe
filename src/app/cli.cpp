#include "app/cli.h"

#include "app/command_line.h"
#include "book/book_commands.h"
#include "book/find_command.h"
#include "compare/compare_commands.h"
#include "dialogs/dialog_state.h"
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/safe_replace.h"
#include "platform/text.h"
#include "view/view_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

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
    return kUsageStatus;
}

} // namespace

bool isCommandLineTool(int argc, char** argv) {
    return namesCommandLineMode(argc, argv);
}

bool commandLineToolNeedsWindowSystem(int argc, char** argv) {
    // A PDF book is laid out with Qt's text layout; everything else runs from the core.
    CommandLine args;
    std::string error;
    return parseCommandLine(argc, argv, args, error) && args.mode == RunMode::Book &&
           endsWithIgnoringCase(args.files[1], ".pdf");
}

namespace {

int runMode(int argc, char** argv) {
    CommandLine args;
    std::string error;
    if (!parseCommandLine(argc, argv, args, error)) return usageError(error);
    // Callers ask isCommandLineTool first; arguments that name no mode get the usage, never
    // another mode's files.
    if (args.mode == RunMode::Editor) return usageError("no command-line mode");
    if (args.mode == RunMode::Help) {
        print(stdout, kUsage);
        return 0;
    }
    if (args.mode == RunMode::Version) {
        print(stdout, "Vantrel Version " VANTREL_VERSION "\n");
        return 0;
    }
    const std::vector<std::string>& files = args.files;
    const RunMode mode = args.mode;

    resetEditorState();
    resetViewState();
    resetDialogState();
    resetCardingAgreements();
    editor.quietLoad = 1; // no window: failures are reported here, not in message boxes
    editor.dataDir = args.dataDir;

    int status = 0;
    if (mode == RunMode::Book) {
        status = runBookCommand(files[0], files[1]);
    } else if (mode == RunMode::Lint) {
        status = runLintCommand(files);
    } else if (mode == RunMode::Find) {
        status = runFindCommand(files[0], std::vector<std::string>(files.begin() + 1, files.end()));
    } else if (mode == RunMode::Diff) {
        status = runDiffCommand(files[0], files[1], args.withIncludes, args.htmlOut);
    } else if (mode == RunMode::Textconv) {
        status = runTextconvCommand(files[0]);
    } else if (mode == RunMode::Merge3) {
        status = runMerge3Command(files[0], files[1], files[2]);
    } else if (mode == RunMode::Check) {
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

} // namespace

int runCommandLineTool(int argc, char** argv) {
    int status = runMode(argc, argv);
    // What a mode prints is its result: output that never arrived is a failure. The modes
    // that answer as diff does say 1 for "different", so theirs is trouble, 2.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        print(stderr,
              std::string("vantrel: cannot write the standard output: ") + std::strerror(error) + "\n");
        CommandLine args;
        std::string ignored;
        parseCommandLine(argc, argv, args, ignored);
        const bool diffLike =
            args.mode == RunMode::Diff || args.mode == RunMode::Textconv || args.mode == RunMode::Merge3;
        if (diffLike)
            status = kCompareTrouble;
        else if (status == 0)
            status = 1;
    }
    return status;
}
