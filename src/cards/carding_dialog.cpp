#include "cards/carding_dialog.h"

#include "cards/save_card_dialog.h"
#include "model/editor_state.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "view/layout.h"
#include "view/pointer.h"

#include <cstring>

void (*cardingDialogRunner)() = nullptr;

const int kSignalControls[2][3][3] = {
    {{1036, 1037, 1038}, {1045, 1046, 1047}, {1051, 1052, 1053}},
    {{1042, 1043, 1044}, {1048, 1049, 1050}, {1054, 1055, 1056}},
};

LeadColumns leadColumns(const LeadHolding* holding) {
    LeadColumns columns;
    if (!holding) return columns;
    int candidate = 0;
    const std::size_t length = std::strlen(holding->holding);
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
    holding->choice = columns.candidate[column];
    return true;
}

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
    if (!carding || value < 0 || value >= kSignalMethodCount) return;
    if (signalOfControl(control, kind, situation, priority))
        carding->signals[kind][situation][priority] = value;
}

void closeCardingDialog(std::string_view description) {
    if (carding) copyText(carding->description, cutText(description, kCardingTextLimit), kCardingTextLimit);
    editor.clean = 0;
    editor.cardingPresent = 1;
    if (isHosted() && platform().messageBox("Do you want to save your changes?", kCaptionMessage,
                                            BoxIcon::Question, BoxButtons::YesNo) == kAnswerYes)
        showSaveCardDialog();
}

void showDefensiveCardingDialog() {
    if (cardingDialogRunner) cardingDialogRunner();
    invalidateView(false);
}
