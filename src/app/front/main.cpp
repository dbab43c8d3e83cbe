// The program's entry point, `vantrel`: built from the core alone, so that the command-line
// modes start like any small command and never load Qt. Everything that wants a window (the
// editor stand-alone or under the host, a screenshot) is handed to the editor binary beside it,
// `vantrel-editor`, by exec: the process, its id (the host link's port), its arguments, its
// standard streams and its environment stay the same.
#include "app/cli.h"
#include "app/command_line.h"
#include "platform/install_paths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The editor binary: beside this one in a build tree, where the install puts it otherwise. The
// directory comes from the running binary itself, or, where /proc cannot tell it, from the
// path this one was started by; never from the environment, the search path or the working
// directory. Empty when no directory is known.
std::string editorPath(const char* startedAs) {
    std::string dir = programDirectory();
    if (dir.empty() && startedAs) {
        const std::string path = startedAs;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) dir = path.substr(0, slash);
    }
    return editorBinaryPath(dir);
}

} // namespace

int main(int argc, char** argv) {
    if (isCommandLineTool(argc, argv) && !commandLineToolNeedsWindowSystem(argc, argv)) {
        // The loaded system is not freed node by node: the process ends here.
        int status = runCommandLineTool(argc, argv);
        std::fflush(stdout);
        return status;
    }
    // Arguments that cannot be taken are reported here, before the window system is loaded
    // (it may not even find a display), unless one of them may be the window system's own.
    if (!mayHoldWindowSystemOptions(argc, argv)) {
        CommandLine args;
        std::string error;
        if (!parseCommandLine(argc, argv, args, error)) {
            std::fprintf(stderr, "vantrel: %s\n%.*s", error.c_str(), static_cast<int>(kUsage.size()),
                         kUsage.data());
            return kUsageStatus;
        }
    }
    std::string editor = editorPath(argv[0]);
    if (editor.empty()) {
        std::fprintf(stderr, "vantrel: cannot start the editor: the directory of this program is unknown\n");
        return 2;
    }
    ::execv(editor.c_str(), argv);
    std::fprintf(stderr, "vantrel: cannot start the editor %s: %s\n", editor.c_str(), std::strerror(errno));
    return 2;
}
