// The program's arguments, read in one place for the command-line modes and for the editor:
// which mode, our own options, the host switch and the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class RunMode { Editor, Check, Convert, Book, Lint, Help, Version, Find, Diff, Textconv, Merge3 };

struct CommandLine {
    RunMode mode = RunMode::Editor;
    std::string dataDir;    // --data-dir DIR
    bool userData = false;  // --user-data: the user's own data directory, seeded at its first start
    std::string screenshot; // --screenshot FILE, made absolute against the starting directory
    std::string stateFile;  // --state-file FILE, the same
    std::string userScript; // --user-script FILE, the same
    bool unattended = false;
    std::string hostSwitch;         // "-B2 4711" as the legacy command line spells it; empty stand-alone
    std::vector<std::string> files; // in the order given
    bool withIncludes = false;      // --diff: compare what the included files define too
    std::string htmlOut;            // --diff: --html OUT.html

    // What the start-up reads as the legacy command line: the host switch, or the one file.
    std::string legacyCommandLine() const;
};

// Reads argv[1..argc-1]. Options take their value as the next argument or after '=' (--data-dir
// DIR, --data-dir=DIR); "--" ends the options. False with the reason when the arguments cannot
// be taken: an unknown option, an option without its value, two modes, the wrong number of files
// for a mode, or more than one file (or a file beside -B) for the editor. The caller prints the
// reason and the usage and ends with status 2.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

// Whether the arguments name one of the command-line modes (--check, --convert, --book,
// --lint, --find, --diff, --textconv, --merge3, --help, --version), whatever else they hold.
bool namesCommandLineMode(int argc, char** argv);

// Whether an argument may be an option of the window system's own (one '-' and a name, as in
// -platform offscreen), which only the editor binary, holding the window system, can tell.
bool mayHoldWindowSystemOptions(int argc, char** argv);

// The text of --help: every mode and every option.
extern const std::string_view kUsage;

// Exit status for arguments that cannot be taken.
constexpr int kUsageStatus = 2;
