// The dialog DEFCARDING, in which the defensive carding agreements are edited: the led card of
// every holding of the two lead tables, the eighteen signalling methods and a free text. Lead
// choices and signals take effect the moment they are picked, so the carding page behind the
// dialog follows every click; the text is taken over only by Close, which also marks the
// system modified so that the next save writes the carding line.
#pragma once

#include "model/carding.h"

#include <string>
#include <string_view>

class DialogWindow;

constexpr const char* kCardingTemplate = "DEFCARDING";

// Controls of DEFCARDING.
constexpr int kCardingDescriptionEdit = 1000;
constexpr int kNotrumpLeadList = 1019;
constexpr int kSuitLeadList = 1018;
constexpr int kFirstLeadRadio = 1020;   // 1020..1026, one per card column
constexpr int kFirstColumnLabel = 1027; // 1027..1033
constexpr int kLeadColumnCount = 7;
constexpr int kCardingClose = 1;
constexpr int kCardingCancel = 2; // Escape and the close box
constexpr int kCardingTextTyping = 500;

// The drop-down list of each signal: [contract kind][situation][priority].
extern const int kSignalControls[2][3][3];

// The card columns of a holding in the dialog: each column's letter (empty when the holding
// has no such card), which columns carry a radio button (the cards among which the lead is
// chosen), each shown button's candidate number (1, 2, 3 ... from the left), and the column of
// the checked button (-1 when the choice matches none).
struct LeadColumns {
    std::string labels[kLeadColumnCount];
    bool radioShown[kLeadColumnCount] = {};
    int candidate[kLeadColumnCount] = {};
    int checkedColumn = -1;
};
LeadColumns leadColumns(const LeadHolding* holding); // no holding: every column empty

// Holding number `line` of a lead table, nullptr when there is none.
LeadHolding* leadHoldingAt(int table, int line);

// The radio button of `column` was clicked: the holding leads that candidate. False when the
// column carries no button.
bool chooseLeadColumn(LeadHolding* holding, int column);

// Where a signal drop-down list belongs; false for any other control.
bool signalOfControl(int control, int& kind, int& situation, int& priority);
// The drop-down list `control` now shows method `value`.
void setSignalFromControl(int control, int value);

// Close: the text (at most 499 bytes) becomes the agreements' description, the system counts
// as modified and carries a carding line; with a host the player is asked whether to save the
// card now. The whole change since `before` (the leads and signals picked while the dialog was
// open, which took effect at once, and the text) is one step of the history.
void closeCardingDialog(std::string_view description, const CardingChoices& before, int presentBefore);
// The same, for a change whose values before were the record's own (nothing picked before).
void closeCardingDialog(std::string_view description);

// Runs the dialog modally over the main window, then lets the view catch up.
void showDefensiveCardingDialog();

// The dialog's own state while it is open: the holding chosen in one of the two lists.
struct CardingDialogState {
    LeadHolding* selectedHolding = nullptr;
    // The record and cardingPresent as they were when the dialog opened: what Undo of its
    // Close puts back.
    CardingChoices before;
    int presentBefore = 0;
};
// Opening: the text, both lead lists, the eighteen signal lists at their values, no holding.
void initCardingDialog(DialogWindow& dialog, CardingDialogState& state);
// The labels and radio buttons of the card columns for the selected holding.
void updateLeadColumns(DialogWindow& dialog, const CardingDialogState& state);
// The lists, the radio buttons, the drop-down lists, Close and Cancel.
void onCardingCommand(DialogWindow& dialog, CardingDialogState& state, int control, int notification);
