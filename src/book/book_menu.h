// The book and the system check in the editor: File > Export system book... writes the open
// system's book as a web page; Actions > Check system... lists the check's findings, and the
// chosen one (a double-click, or Go to call) becomes the current call.
#pragma once

#include "platform/dialog_window.h"

#include <string>
#include <vector>

struct CallNode;

// Control numbers of the CHECKSYSTEM dialog.
constexpr int kCheckList = 1001;
constexpr int kCheckSummary = 1002;
constexpr int kCheckGoTo = 1;  // OK: go to the selected call
constexpr int kCheckClose = 2; // Cancel

void exportBookCommand();
void checkSystemCommand();

// The check's findings on the open system, errors first, as the dialog lists them.
struct CheckFinding {
    CallNode* node;
    std::string text; // "error: ..." or "warning: ..."
};
std::vector<CheckFinding> checkFindings();

// The CHECKSYSTEM dialog: fills the list, and on a double-click or Go to call ends with the
// selected finding in `chosen` (-1: none).
class CheckSystemHandler : public DialogHandler {
  public:
    explicit CheckSystemHandler(std::vector<CheckFinding> findings) : findings(std::move(findings)) {}
    void onInit(DialogWindow& dialog) override;
    void onCommand(DialogWindow& dialog, int control, int notification) override;

    std::vector<CheckFinding> findings;
    int chosen = -1;
};

// Whether `node` is a call of the tree under `root`, found without reading `node` itself: a
// call chosen in a list may have gone with a system the host replaced meanwhile.
bool isInTree(const CallNode* root, const CallNode* node);

// Moves to `node` as making its call would: the side of its sequences, the remembered path
// down to it, the filter boxes, the opponents' automatic pass in Constructive mode, and the
// view refreshed.
void goToCall(CallNode* node);
