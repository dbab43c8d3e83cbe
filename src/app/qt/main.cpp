#include "app/cli.h"

// The command-line modes run before anything of the window system exists.
int main(int argc, char** argv) {
    if (isCommandLineTool(argc, argv)) return runCommandLineTool(argc, argv);
    return 0;
}
