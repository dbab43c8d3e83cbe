// The command-line modes of the editor binary, which need no display and open no window:
// --check, --convert, --help and --version.
#pragma once

// Whether the arguments ask for one of the command-line modes.
bool isCommandLineTool(int argc, char** argv);
// Runs it; returns the exit status.
int runCommandLineTool(int argc, char** argv);
