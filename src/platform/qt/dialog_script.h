// How the main window's message boxes and file dialogs are answered. Interactive: the user
// answers real dialogs. Scripted (GUI tests): answers come from queues, and a box or dialog
// with no answer queued is recorded as unexpected and answered at once, never shown, so a
// test can fail but never block. Unattended (--screenshot): nobody is there to answer; each
// box is reported on standard error and answered as if dismissed, and file dialogs cancel.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class TemplateDialog;

struct ShownBoxRecord {
    std::string text;
    std::string caption;
    BoxIcon icon;
    BoxButtons buttons;
    int answer;
};

struct DialogScript {
    enum class Mode { Interactive, Scripted, Unattended };
    Mode mode = Mode::Interactive;
    std::deque<int> boxAnswers;
    // Paths the open and save dialogs return; an empty string cancels that dialog.
    std::deque<std::string> openPaths;
    std::deque<std::string> savePaths;
    std::vector<ShownBoxRecord> shownBoxes;
    std::vector<std::string> startDirs;        // where each file dialog started
    std::vector<std::string> fileDialogTitles; // each file dialog's title
    std::vector<std::string> proposedNames;    // the file name each save dialog proposed
    // The file type each export dialog returns from its list ("pdf"); none: the first type.
    std::deque<std::string> exportTypes;
    std::vector<std::string> unexpected;
    int aboutBoxesShown = 0;
    // Template dialogs (Define, Colours, ...): each one that opens takes the next driver, which
    // runs once the dialog is up and acts as a user would (it must end the dialog); in any
    // mode but Unattended. Scripted, a dialog with no driver queued is recorded as unexpected
    // and answered Cancel unshown.
    std::deque<std::function<void(TemplateDialog&)>> dialogDrivers;
    std::vector<std::string> shownDialogs; // template names, in the order they opened
    // The colour chooser: each opening takes the next answer, a colour (red in the low byte)
    // or -1 for Cancel, and records the colour it started with and the custom colours.
    struct ColorChooserRecord {
        std::uint32_t initial;
        std::vector<std::uint32_t> customColors;
    };
    std::deque<long long> colorAnswers;
    std::vector<ColorChooserRecord> colorChoosers;
    // Addresses the program asked the desktop to open: outside Interactive no browser starts;
    // each is recorded and answered with `urlsOpen`.
    std::vector<std::string> openedUrls;
    bool urlsOpen = true;
    // Forgets every answer and record; the mode stays.
    void clear() {
        const Mode keep = mode;
        *this = DialogScript();
        mode = keep;
    }
};

DialogScript& dialogScript();

// The answer of a box that is dismissed without a choice: OK, No, or Cancel.
int dismissedAnswer(BoxButtons buttons);
