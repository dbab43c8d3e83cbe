/*
 * Turns argv into a CommandLine, or into one sentence saying why it cannot. parseCommandLine does
 * this in steps: readArguments walks argv once and sorts each argument into a mode, an option or a
 * file, three output paths are made absolute, then checkFiles and checkOptions judge the
 * combination. The steps share the `error` string: empty means no objection so far, and the first
 * reason found is the one reported. namesCommandLineMode and mayHoldWindowSystemOptions scan argv
 * on their own and fill nothing in, so their idea of where options end has to agree with that of
 * readArguments.
 */
#include "app/command_line.h"

#include <unistd.h>

namespace {

struct ModeWord {
    std::string_view word;
    RunMode mode;
};
// RunMode::Editor has no word here, so no argument can select it. A new mode needs a row here, a
// case in checkFiles and its name in the "only one of" message.
constexpr ModeWord kModeWords[] = {
    {"--check", RunMode::Check},   {"--convert", RunMode::Convert}, {"--book", RunMode::Book},
    {"--lint", RunMode::Lint},     {"--help", RunMode::Help},       {"--version", RunMode::Version},
    {"--find", RunMode::Find},     {"--diff", RunMode::Diff},       {"--textconv", RunMode::Textconv},
    {"--merge3", RunMode::Merge3},
};

// The result points into the static table, so it stays valid, and null means "no mode word". The
// whole argument must match: `--book=x` is no mode and ends in readArguments as an unknown option.
const RunMode* modeOf(std::string_view arg) {
    for (const ModeWord& m : kModeWords)
        if (arg == m.word) return &m.mode;
    return nullptr;
}

// A relative path taken from the directory the program was started in: the editor changes
// to its data directory later, and the path must not move with it.
std::string fromStartingDirectory(const std::string& path) {
    // An empty path has to stay empty, because it stands for an option that was not given. With
    // the directory put in front of it, checkOptions would see a --screenshot in every run and
    // refuse all the command-line modes.
    if (path.empty() || path[0] == '/') return path;
    char buffer[4096];
    // getcwd fails when the directory is gone or its name does not fit the buffer; the path then
    // stays relative.
    if (!::getcwd(buffer, sizeof buffer)) return path;
    // Started in /home/u, `shots/a.png` becomes `/home/u/shots/a.png`. Nothing is normalised, so
    // `../a.png` becomes `/home/u/../a.png`.
    return std::string(buffer) + "/" + path;
}

// Independent of the locale, and false for the terminating NUL, so the first character of an empty
// argument can be tested too.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The options that take a value, as the next argument or after '='.
constexpr std::string_view kValueOptions[] = {"--data-dir", "--screenshot", "--state-file", "--html",
                                              "--user-script"};

// Expects the bare name. Given `--data-dir=x` whole, it answers false, which is what
// namesCommandLineMode needs: the value is already inside that argument and the next one must not
// be skipped.
bool takesValue(std::string_view name) {
    for (std::string_view option : kValueOptions)
        if (name == option) return true;
    return false;
}

} // namespace

// Printed with fwrite, never as a format string, so the percent signs in it stand for themselves.
// In the --find paragraph the escape `\xaf` ends before the `v` because that is no hex digit; a
// letter from a to f in its place would be swallowed by the escape.
const std::string_view kUsage =
    "Usage: vantrel [OPTIONS] [FILE.bss]                   start the editor; a FILE opens in the viewer\n"
    "       vantrel -B<mode><port>                         started by the host (as in -B2 4711)\n"
    "       vantrel --check [--data-dir DIR] FILE...       check system files\n"
    "       vantrel --convert [--data-dir DIR] IN OUT      rewrite a system file\n"
    "       vantrel --book [--data-dir DIR] FILE OUT       write the system book (OUT.html or OUT.pdf)\n"
    "       vantrel --lint [--data-dir DIR] FILE...        check systems as a player would\n"
    "       vantrel --find [--data-dir DIR] TEXT FILE...   list the calls whose description holds TEXT\n"
    "       vantrel --diff [--with-includes] [--html OUT.html] [--data-dir DIR] A B\n"
    "                                                      compare two systems call by call\n"
    "       vantrel --textconv FILE                        a system as text, for git diff\n"
    "       vantrel --merge3 BASE OURS THEIRS              three-way merge, a git merge driver\n"
    "       vantrel --help | --version\n"
    "\n"
    "Options of the editor (a value may also follow '=', as in --data-dir=DIR):\n"
    "  --data-dir DIR      the data directory (conventions/, convcards/default convcards/ and\n"
    "                      the settings file), in place of the host client's installation\n"
    "                      directory or the directory the editor was started in\n"
    "  --user-data         the data directory is $XDG_DATA_HOME/vantrel (~/.local/share/vantrel);\n"
    "                      its first start copies the installed example systems into it and\n"
    "                      opens the example (the desktop's menu starts the editor so)\n"
    "  --screenshot FILE   start as usual, write the main window with its menu bar to FILE (PNG)\n"
    "                      once the start-up is complete, and end\n"
    "  --state-file FILE   write the editor's state as key=value lines to FILE once the start-up\n"
    "                      is complete and again when the editor ends (for scripts)\n"
    "  --unattended        nobody answers: message boxes are printed on standard error and\n"
    "                      dismissed, file dialogs cancelled (--screenshot implies it)\n"
    "  --user-script FILE  play a user from FILE, one step a line: wait MS, host N (until the\n"
    "                      host has sent N messages), command N, panel I (a click on card\n"
    "                      panel button I), answer yes|no|ok|cancel|BUTTON (the box or dialog\n"
    "                      in front); each answer is reported on standard error\n"
    "  --                  ends the options: what follows is a FILE even when it begins with '-'\n"
    "Relative paths are taken from the directory the editor was started in. Arguments that\n"
    "cannot be taken (an unknown option, a second FILE) end with this text and status 2.\n"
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
    "once it was written completely. A description that would make its line longer than 996\n"
    "characters is shortened, and a call whose auction alone is longer is left out; both are\n"
    "reported. The exit status is 0 on success, 1 when OUT could not be written or a call was\n"
    "left out.\n"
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
    "when a FILE failed to load or has an error, 0 otherwise.\n"
    "\n"
    "--find loads each FILE and prints, like grep, one line per call whose qualifier or\n"
    "description holds TEXT, ignoring letter case and accents (\"naive\" finds \"na\xc3\xafve\"):\n"
    "  FILE:LINE: AUCTION: TEXT    LINE defines the call (FILE may be an included file),\n"
    "                              AUCTION as players write it, TEXT the matching line\n"
    "The exit status is 0 when a call matched, 1 when none did, 2 when a FILE could not be\n"
    "loaded.\n"
    "\n"
    "--diff compares system B with system A call by call (a call is its auction with its\n"
    "qualifiers, side, conditions and generic mark, whatever the order of the lines), the\n"
    "name and summary, the carding agreements and the include lines, and prints each call\n"
    "added, removed or changed with the fields that changed, grouped by opening. Only the\n"
    "files' own lines are read; --with-includes loads the included files as --check does\n"
    "and compares what they define too. --html OUT.html writes the same as a web page. The\n"
    "exit status is 0 when the systems are the same, 1 when they differ, 2 on trouble.\n"
    "\n"
    "--textconv prints FILE as text, one call a line in the order players list them, then\n"
    "the carding agreements and the include lines: the same text for every order of the\n"
    "lines. For git: a .gitattributes line '*.bss diff=vantrel' and\n"
    "  git config diff.vantrel.textconv 'vantrel --textconv'\n"
    "\n"
    "--merge3 merges the changes from BASE to THEIRS into OURS, call by call, and writes the\n"
    "merged system into OURS as a save writes it. A call changed differently on both sides,\n"
    "or changed on one and removed on the other, keeps our version and is reported as\n"
    "  OURS:LINE: conflict: AUCTION: ours MEANING / theirs MEANING\n"
    "The exit status is 0 for a clean merge, 1 with conflicts, 2 on trouble (OURS is then\n"
    "left alone). For git: '*.bss merge=vantrel' and\n"
    "  git config merge.vantrel.driver 'vantrel --merge3 %O %A %B'\n";

// The host switch goes before a file. After a successful parse in editor mode at most one of the
// two is set, since checkFiles refuses the pair; with neither, the result is empty.
std::string CommandLine::legacyCommandLine() const {
    if (!hostSwitch.empty()) return hostSwitch;
    return files.empty() ? std::string() : files.front();
}

// Answers only whether a mode word is present, not whether the arguments are valid: `--check`
// without a file is true here, and parseCommandLine reports the missing file later.
bool namesCommandLineMode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (modeOf(arg)) return true;
        // In `--screenshot --check` the second word is a file name. The separate port of a -B
        // needs no such skip, as it begins with a digit and so cannot equal a mode word. A missing
        // value moves `i` past argc, which just ends the loop.
        if (takesValue(arg)) ++i; // its value, whatever it says, is no mode
    }
    return false;
}

bool mayHoldWindowSystemOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        // Matches a single dash followed by anything but `B`, such as `-platform`; a lone `-` is a
        // file. Option values are not skipped, so `--state-file -x` counts as well: true means
        // there may be such an option, not that there is one.
        if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-' && arg[1] != 'B') return true;
    }
    return false;
}

namespace {

// The options and files as they stand, each option checked on its own: one mode, one -B, a
// value for each option that takes one, no unknown option.
bool readArguments(int argc, char** argv, CommandLine& out, std::string& error) {
    // Kept apart from out.mode, which holds a value even when no mode word was read. It also makes
    // the same word given twice, `--check --check`, an error.
    bool modeGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // optionsEnded comes first, so after `--` even a second `--` is a file. The empty test has
        // to precede arg[0], which an empty view does not have. Empty arguments are kept as files,
        // so they count in checkFiles.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            out.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (const RunMode* mode = modeOf(arg)) {
            if (modeGiven) {
                error =
                    "only one of --check, --convert, --book, --lint, --find, --diff, --textconv, --merge3, "
                    "--help and --version";
                return false;
            }
            modeGiven = true;
            // Reading goes on after the mode word, so files may stand on both sides of it: `a.bss
            // --check b.bss` checks both.
            out.mode = *mode;
            continue;
        }
        if (arg == "--unattended") {
            out.unattended = true;
            continue;
        }
        if (arg == "--with-includes") {
            out.withIncludes = true;
            continue;
        }
        if (arg == "--user-data") {
            out.userData = true;
            continue;
        }
        if (arg.size() >= 2 && arg[1] == 'B') {
            // -B<mode><port>, the port in the same argument or the next one.
            if (!out.hostSwitch.empty()) {
                error = "only one -B";
                return false;
            }
            out.hostSwitch = std::string(arg);
            // Up to three characters, as in `-B2`, leave no room for a port, so the next argument
            // is taken if it begins with a digit: `-B2` and `4711` are stored as `-B2 4711`.
            // `-B24711` is stored as it is, and in `-B2 x.bss` the second argument remains a file,
            // which checkFiles then refuses.
            if (arg.size() <= 3 && i + 1 < argc && isDigit(argv[i + 1][0]))
                out.hostSwitch += " " + std::string(argv[++i]);
            continue;
        }
        // The first `=` separates, so `--data-dir=a=b` has the value `a=b`. Without one, `equals`
        // is npos and the name is the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // The last branch takes whatever the tests above it did not name. An option added to
        // kValueOptions needs its own test here, or its value would land in userScript.
        std::string* target = !takesValue(name)        ? nullptr
                              : name == "--data-dir"   ? &out.dataDir
                              : name == "--screenshot" ? &out.screenshot
                              : name == "--html"       ? &out.htmlOut
                              : name == "--state-file" ? &out.stateFile
                                                       : &out.userScript;
        if (!target) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        // The next argument is taken as the value whatever it says, even `--` or a mode word, just
        // as namesCommandLineMode skips it. When an option is repeated, the last value wins.
        if (equals != std::string_view::npos) {
            *target = std::string(arg.substr(equals + 1));
        } else if (i + 1 < argc) {
            *target = argv[++i];
        } else {
            // Nothing follows the option. Clearing drops a value from an earlier occurrence, so
            // that the test below reports this one.
            target->clear();
        }
        // Also catches `--html=` and an empty next argument. Because of this an empty string in
        // CommandLine can mean "not given", which checkFiles and checkOptions rely on.
        if (target->empty()) {
            error = std::string(name) + " needs a value";
            return false;
        }
    }
    return true;
}

// Whether the mode has the files it needs; the reason why not in `error`.
void checkFiles(const CommandLine& out, std::string& error) {
    // The mode runner in cli.cpp indexes the files without looking at their number, so these
    // counts are what keeps files[0] to files[2] within range. `error` is written only when
    // something is wrong.
    const std::size_t files = out.files.size();
    switch (out.mode) {
    case RunMode::Editor:
        if (files > 1) {
            error = "the editor opens one FILE, not " + std::to_string(files);
            return;
        }
        if (files == 1 && !out.hostSwitch.empty()) {
            error = "an editor started with -B opens no FILE";
            return;
        }
        break;
    case RunMode::Check:
        if (files == 0) error = "--check needs at least one FILE";
        break;
    case RunMode::Lint:
        if (files == 0) error = "--lint needs at least one FILE";
        break;
    case RunMode::Convert:
        if (files != 2) error = "--convert needs IN and OUT";
        break;
    case RunMode::Book:
        if (files != 2) error = "--book needs FILE and OUT";
        break;
    case RunMode::Find:
        // TEXT is the first entry of `files`, hence the minimum of two, and the count is tested
        // before files[0] is read. A TEXT that begins with a dash has to follow `--`, as in
        // `--find -- -x a.bss`.
        if (files < 2)
            error = "--find needs TEXT and at least one FILE";
        else if (out.files[0].empty())
            error = "--find needs a TEXT that is not empty";
        break;
    case RunMode::Diff:
        if (files != 2) error = "--diff needs A and B";
        break;
    case RunMode::Textconv:
        if (files != 1) error = "--textconv needs one FILE";
        break;
    case RunMode::Merge3:
        if (files != 3) error = "--merge3 needs BASE, OURS and THEIRS";
        break;
    case RunMode::Help:
    case RunMode::Version:
        break;
    }
}

// Whether the options belong to the mode: the editor's options with the editor, --diff's with
// --diff; the reason why not in `error`.
void checkOptions(const CommandLine& out, std::string& error) {
    // Each test runs only while no reason was found, so `--lint --html=o.html --unattended a.bss`
    // names --html and says nothing of --unattended.
    if (error.empty() && out.mode != RunMode::Diff && (out.withIncludes || !out.htmlOut.empty()))
        error = "--with-includes and --html belong to --diff";
    if (error.empty() && out.userData && (out.mode != RunMode::Editor || !out.dataDir.empty()))
        error = out.mode != RunMode::Editor ? "--user-data is an option of the editor"
                                            : "--data-dir and --user-data both name the data directory";
    // --data-dir is missing from this list on purpose of the modes that load files: every mode may
    // carry it.
    if (error.empty() && out.mode != RunMode::Editor &&
        (!out.hostSwitch.empty() || !out.screenshot.empty() || !out.stateFile.empty() || out.unattended ||
         !out.userScript.empty()))
        error =
            "the command-line modes take no -B, --screenshot, --state-file, --unattended or --user-script";
}

} // namespace

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    // Starts from a blank result, so a reused object carries nothing over. When readArguments
    // refuses an argument, `out` keeps what was read before it; cli.cpp still looks at the mode
    // after a call whose result it ignores.
    out = CommandLine{};
    error.clear(); // the result below is whether this call found a reason
    if (!readArguments(argc, argv, out, error)) return false;
    out.screenshot = fromStartingDirectory(out.screenshot);
    out.stateFile = fromStartingDirectory(out.stateFile);
    out.userScript = fromStartingDirectory(out.userScript);
    // The files are judged before the options, so when both are wrong the message is about the
    // files.
    checkFiles(out, error);
    if (error.empty()) checkOptions(out, error);
    return error.empty();
}
