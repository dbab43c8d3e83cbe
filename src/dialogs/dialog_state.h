// What the dialogs keep from one opening to the next while the program runs: the Define
// dialog's place, and the Colours dialog's selection, sample box and custom colours. There is
// one instance, `dialogState`; resetDialogState() returns it to its start-up values, beside
// resetEditorState() where tests and a second start in one process reset the program.
#pragma once

#include "model/colors.h"

#include <cstdint>

struct DialogState {
    // Define dialog: where it stood when it last closed (the settings file keeps it; -1 -1
    // leaves it where it opens), and whether it is open.
    int defineDialogLeft = 0;
    int defineDialogTop = 0;
    bool defineDialog = false;

    // Colours dialog: the entry selected in its list, the colours of its sample box, and the
    // colour chooser's 16 custom colours (black at start-up, kept while the program runs).
    ColorEntry* selectedEntry = nullptr;
    std::uint32_t sampleBackground = 0xFFFFFF;
    std::uint32_t sampleForeground = 0;
    std::uint32_t customColors[16] = {};
};

extern DialogState dialogState;

void resetDialogState();
