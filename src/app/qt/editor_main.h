// The editor's start as a program: our own options, the start-up sequence around the main
// window, the message loop, and the screenshot and state file for running without a user.
#pragma once

#include <string>

// Our own options, which the legacy command line does not know; they are taken out before
// the rest is read as that command line.
//   --data-dir DIR     the data directory, in place of the installation location
//   --screenshot FILE  start as usual, write the main window with its menu bar to FILE (PNG)
//                      once the start-up is complete, and end
//   --state-file FILE  once the start-up is complete, and again when the editor ends, write
//                      the editor's state to FILE as key=value lines (for scripts and tests)
//   --unattended       nobody answers: message boxes go to standard error and are dismissed,
//                      file dialogs are cancelled (--screenshot implies it)
struct EditorOptions {
    std::string dataDir;
    std::string screenshot;
    std::string stateFile;
    bool unattended = false;
    std::string commandLine; // what is left, joined by blanks
};

class MainWindow;

// False with a reason when an option lacks its value.
bool parseEditorOptions(int argc, char** argv, EditorOptions& options, std::string& error);

// The start-up sequence around the main window, in the program's order: the steps up to the
// window (initialise), the About box when stand-alone, the string table, the host's message
// port when hosted, the window's creation, showing it, and the temporary card. False, with the
// reason in `error`, when a hosted editor cannot make its message port: it then has no window.
bool startEditor(MainWindow& window, const std::string& commandLine, std::string* error = nullptr);

// Runs the editor; returns the exit status.
int runEditor(int argc, char** argv);
