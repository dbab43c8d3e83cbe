// Edit > Find..., Find next and Find previous; Actions > Go to auction...; Edit > Paste
// shifted.... The dialogs' logic is here, plain, so that tests run it against a fake window.
#pragma once

#include "model/call_entry.h"
#include "model/system_search.h"
#include "platform/dialog_window.h"

#include <string>
#include <vector>

struct CallNode;

// Control numbers of the FIND dialog.
constexpr int kFindText = 1001;
constexpr int kFindList = 1002;
constexpr int kFindSummary = 1003;
constexpr int kFindButton = 1004;
// Of the GOTOAUCTION dialog.
constexpr int kGoToText = 1001;
constexpr int kGoToStatus = 1003;
// Of the PASTESHIFTED dialog.
constexpr int kShiftSteps = 1001;
constexpr int kShiftStatus = 1003;

void findCommand();
// F3 and Shift+F3: the next or previous call that holds the text last looked for, from the
// current call, going round at the end; without a text, the Find dialog.
void findAgainCommand(bool forward);
void goToAuctionCommand();
void pasteShiftedCommand();

// The text Find looked for last (UTF-8), kept while the editor runs.
std::string& lastFindText();

// The FIND dialog: Enter (or Find) looks for the text typed; Enter again, Go to call or a
// double click on a result ends with that result's call in `chosen`.
class FindHandler : public DialogHandler {
  public:
    void onInit(DialogWindow& dialog) override;
    void onCommand(DialogWindow& dialog, int control, int notification) override;

    std::vector<SearchMatch> matches;
    std::string searched; // the text of the matches listed (UTF-8); none before the first search
    bool hasSearched = false;
    CallNode* chosen = nullptr;

  private:
    void search(DialogWindow& dialog);
};

// The GOTOAUCTION dialog: takes an auction as players write it and goes there; in the editor
// layout it offers to make the calls that are missing. A text that is no auction, or names a
// call the viewer does not show, keeps the dialog open with the reason under the text.
class GoToAuctionHandler : public DialogHandler {
  public:
    void onInit(DialogWindow& dialog) override;
    void onCommand(DialogWindow& dialog, int control, int notification) override;
};

// The PASTESHIFTED dialog: the number of steps, proposed from the copied call's last bid to
// the current one's.
class PasteShiftedHandler : public DialogHandler {
  public:
    explicit PasteShiftedHandler(int proposed) : proposed(proposed) {}
    void onInit(DialogWindow& dialog) override;
    void onCommand(DialogWindow& dialog, int control, int notification) override;

    int proposed;
    int steps = 0;
};

// Goes to the auction of `plan` from the root: the side it belongs to, the calls found (and,
// when `create` is set, those missing made as the list makes them). Returns the number of
// the plan's calls that were found before the first missing one; the position moves only
// when every call is found or made.
std::size_t followPlannedAuction(const PlannedAuction& plan, bool create);
