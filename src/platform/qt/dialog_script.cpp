/*
 * Holds the one script that decides how dialogs are answered, and maps a box's buttons to the
 * answer of its dismissal.
 */
#include "platform/qt/dialog_script.h"

DialogScript& dialogScript() {
    static DialogScript script;
    return script;
}

int dismissedAnswer(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok:
        return kAnswerOk;
    case BoxButtons::YesNo:
        return kAnswerNo;
    case BoxButtons::YesNoCancel:
    case BoxButtons::OverwriteCancel:
    case BoxButtons::MergeCancel:
        break;
    }
    return kAnswerCancel;
}
