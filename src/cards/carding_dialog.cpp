/*
 * Runs the dialog for defensive carding and turns its controls into changes of the open card's
 * carding. Leads and signals are written into the card as soon as they are chosen, while the
 * description waits for Close. The state therefore keeps a copy of the choices from before the
 * dialog, and closing hands that copy to the history as the old side of one edit step. The handler
 * only forwards to free functions that take the dialog and the state, so they hold the logic.
 */
#include "cards/carding_dialog.h"

#include "cards/save_card_dialog.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "platform/dialog_window.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "view/layout.h"
#include "view/pointer.h"

#include <cstring>

// Indexed by kind, situation and priority, in the same order as carding->signals: control 1047 is
// kind 0, situation 1, priority 2.
const int kSignalControls[2][3][3] = {
    {{1036, 1037, 1038}, {1045, 1046, 1047}, {1051, 1052, 1053}},
    {{1042, 1043, 1044}, {1048, 1049, 1050}, {1054, 1055, 1056}},
};

LeadColumns leadColumns(const LeadHolding* holding) {
    LeadColumns columns;
    if (!holding) return columns;
    int candidate = 0;
    const std::size_t length = std::strlen(holding->holding);
    // Candidates are numbered from 1, left to right, over the letters that may be led. Holding
    // "KQx" with lead cards "Kx" gives radios in columns 0 and 2 with numbers 1 and 2, so a choice
    // of 2 checks column 2. Letters beyond the last column get no radio.
    for (int i = 0; i < kLeadColumnCount && static_cast<std::size_t>(i) < length; ++i) {
        const char letter = holding->holding[i];
        columns.labels[i] = std::string(1, letter);
        if (std::strchr(holding->leadCards, letter)) {
            columns.radioShown[i] = true;
            columns.candidate[i] = ++candidate;
            if (candidate == holding->choice) columns.checkedColumn = i;
        }
    }
    return columns;
}

LeadHolding* leadHoldingAt(int table, int line) {
    // No selection arrives as line -1 and gives no holding.
    if (!carding || line < 0) return nullptr;
    LeadHolding* h = carding->leadTables[table];
    for (; h && line > 0; --line)
        h = h->next;
    return h;
}

bool chooseLeadColumn(LeadHolding* holding, int column) {
    if (!holding || column < 0 || column >= kLeadColumnCount) return false;
    const LeadColumns columns = leadColumns(holding);
    if (!columns.radioShown[column]) return false;
    // The stored choice is the candidate's number, not the column: in "KQx" with lead cards "Kx",
    // column 2 stores 2 and column 1 is refused above.
    holding->choice = columns.candidate[column];
    return true;
}

// The three results are set only when it returns true.
bool signalOfControl(int control, int& kind, int& situation, int& priority) {
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 3; ++p)
                if (kSignalControls[k][s][p] == control) {
                    kind = k;
                    situation = s;
                    priority = p;
                    return true;
                }
    return false;
}

void setSignalFromControl(int control, int value) {
    int kind, situation, priority;
    // A list without a selection reports -1, which must not reach the card.
    if (!carding || value < 0 || value >= kSignalMethodCount) return;
    if (signalOfControl(control, kind, situation, priority))
        carding->signals[kind][situation][priority] = value;
}

void closeCardingDialog(std::string_view description) {
    // The choices are read at this moment, so leads and signals changed earlier count as the state
    // before the step.
    closeCardingDialog(description, cardingChoices(), editor.cardingPresent);
}

void closeCardingDialog(std::string_view description, const CardingChoices& before, int presentBefore) {
    beginEdit("Carding", nullptr);
    // The card already holds the new leads and signals, so their old values can only come from
    // `before`.
    noteCardingChange(before, presentBefore);
    if (carding) copyText(carding->description, cutText(description, kCardingTextLimit), kCardingTextLimit);
    editor.cardingPresent = 1;
    // The step ends before the question, so that a card saved now is the saved state.
    endEdit(nullptr);
    // Close marks the system as modified even when the choices are the same as before. Without a
    // host no question follows.
    editor.clean = 0;
    if (isHosted() && platform().messageBox("Do you want to save your changes?", kCaptionMessage,
                                            BoxIcon::Question, BoxButtons::YesNo) == kAnswerYes)
        showSaveCardDialog();
}

namespace {

class CardingHandler final : public DialogHandler {
  public:
    void onInit(DialogWindow& dialog) override { initCardingDialog(dialog, m_state); }
    void onCommand(DialogWindow& dialog, int control, int notification) override {
        onCardingCommand(dialog, m_state, control, notification);
    }

  private:
    CardingDialogState m_state;
};

// Which lead table a list box shows; -1 for another control.
int tableOfList(int control) {
    return control == kNotrumpLeadList ? kLeadNotrump : control == kSuitLeadList ? kLeadSuits : -1;
}

} // namespace

void initCardingDialog(DialogWindow& dialog, CardingDialogState& state) {
    dialog.limitText(kCardingDescriptionEdit, kCardingTextTyping);
    dialog.setControlText(kCardingDescriptionEdit, carding ? carding->description : "");
    for (int table : {kLeadNotrump, kLeadSuits}) {
        const int list = table == kLeadNotrump ? kNotrumpLeadList : kSuitLeadList;
        // Items are added in chain order, because leadHoldingAt later turns a list line back into
        // a holding by counting along the same chain.
        for (const LeadHolding* h = carding ? carding->leadTables[table] : nullptr; h; h = h->next)
            dialog.addListItem(list, h->holding);
    }
    for (int kind = 0; kind < 2; ++kind)
        for (int situation = 0; situation < 3; ++situation)
            for (int priority = 0; priority < 3; ++priority) {
                const int control = kSignalControls[kind][situation][priority];
                // The names go in by method number, so the selected line is the value stored in
                // carding->signals.
                for (std::string_view name : kSignalNamesDialog)
                    dialog.addListItem(control, name);
                dialog.selectListItem(control, carding ? carding->signals[kind][situation][priority] : 0);
            }
    state.selectedHolding = nullptr;
    // Must be taken before the first command, since commands change the card directly.
    state.before = cardingChoices();
    state.presentBefore = editor.cardingPresent;
    updateLeadColumns(dialog, state);
}

void updateLeadColumns(DialogWindow& dialog, const CardingDialogState& state) {
    const LeadColumns columns = leadColumns(state.selectedHolding);
    // Columns past the end of the holding are written too, so a longer holding shown before leaves
    // no label or radio behind.
    for (int i = 0; i < kLeadColumnCount; ++i) {
        dialog.setControlText(kFirstColumnLabel + i, columns.labels[i]);
        dialog.showControl(kFirstLeadRadio + i, columns.radioShown[i]);
        dialog.setChecked(kFirstLeadRadio + i, columns.checkedColumn == i);
    }
}

void onCardingCommand(DialogWindow& dialog, CardingDialogState& state, int control, int notification) {
    if (const int table = tableOfList(control); table >= 0) {
        if (notification != kNotifySelectionChanged) return;
        // A holding chosen in one table leaves the other without a selection.
        dialog.selectListItem(table == kLeadNotrump ? kSuitLeadList : kNotrumpLeadList, -1);
        // Points into the card's own chain, so a radio chosen next changes the card itself.
        state.selectedHolding = leadHoldingAt(table, dialog.listSelection(control));
        updateLeadColumns(dialog, state);
        invalidateView(false);
        return;
    }
    if (control >= kFirstLeadRadio && control < kFirstLeadRadio + kLeadColumnCount) {
        if (chooseLeadColumn(state.selectedHolding, control - kFirstLeadRadio)) invalidateView(false);
        return;
    }
    int kind, situation, priority;
    if (signalOfControl(control, kind, situation, priority)) {
        if (notification != kNotifySelectionChanged) return;
        setSignalFromControl(control, dialog.listSelection(control));
        invalidateView(false);
        return;
    }
    if (control == kCardingClose) {
        // The text is read and the step recorded while the dialog is still open; the question
        // about saving therefore comes before the dialog ends.
        closeCardingDialog(dialog.controlText(kCardingDescriptionEdit), state.before, state.presentBefore);
        dialog.end(kCardingClose);
    } else if (control == kCardingCancel) {
        // The leads and signals chosen so far stay; the text is dropped.
        dialog.end(kCardingCancel);
    }
}

void showDefensiveCardingDialog() {
    // Each run starts with fresh state, so no holding or earlier choices carry over from the last
    // one.
    CardingHandler handler;
    platform().runDialog(kCardingTemplate, handler);
    invalidateView(false);
}
