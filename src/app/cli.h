// The command-line modes, which need no display and open no window: --check, --convert,
// --book, --lint, --find, --diff, --textconv, --merge3, --help and --version. The `vantrel` binary runs them
// from the core alone; a mode that needs the window system after all says so in
// commandLineToolNeedsWindowSystem, and `vantrel` then leaves it to the editor binary, which runs the same
// modes with Qt at hand.
#pragma once

// Whether the arguments ask for one of the command-line modes.
bool isCommandLineTool(int argc, char** argv);
// Whether that mode needs the window system: a book written as PDF.
bool commandLineToolNeedsWindowSystem(int argc, char** argv);
// Runs it; returns the exit status. The last system loaded stays in memory, since the
// process ends next: freeing it node by node would only cost time. A caller that goes on
// (a test) runs resetEditorState() afterwards.
int runCommandLineTool(int argc, char** argv);
