// The editor's start as a program: our own options, the start-up sequence around the main
// window, the message loop, and the screenshot and state file for running without a user.
#pragma once

#include <string>

class MainWindow;

// The start-up sequence around the main window, in the program's order: the steps up to the
// window (initialise), the About box when stand-alone, the string table, the host's message
// port when hosted, the window's creation, showing it, the temporary card, and why the file the
// command line named could not be loaded. False, with the
// reason in `error`, when a hosted editor cannot make its message port: it then has no window.
bool startEditor(MainWindow& window, const std::string& commandLine, std::string* error = nullptr);

// Runs the editor with the arguments as parseCommandLine reads them; returns the exit status:
// 2 for arguments that cannot be taken (with the usage), 1 when the state file asked for
// cannot be written, and in a screenshot run also when the file named could not be loaded.
int runEditor(int argc, char** argv);
