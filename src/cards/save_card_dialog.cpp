/*
 * Saves the convention card under a name the player picks, and rebuilds its include list when the
 * selection of conventions has changed. The dialog opens with the texts of proposedSaveCardTexts;
 * OK passes the edited texts to applySaveCard, which checks them, puts them into the editor state
 * and calls save. saveAfterConventions reaches the same save either through this dialog or
 * directly, then loads the written file again. The two halves share the editor's file name, path
 * and clean flag; the flag tells saveAfterConventions whether the card was really written.
 */
#include "cards/save_card_dialog.h"

#include "cards/card_chooser.h"
#include "cards/card_lists.h"
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/window_title.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/include_list.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/dialog_window.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

constexpr const char* kDefaultCardName = "My Convention Card";

bool hasControlCharacter(std::string_view text) {
    // The bytes are read as unsigned char because a signed char would turn those from 128 up, as
    // in UTF-8 letters, into negative numbers, which would count as control characters.
    for (unsigned char c : text)
        if (c < 32 || c == 127) return true;
    return false;
}

// Only spaces count as blank, and an empty text does too. A tab is caught by hasControlCharacter
// instead.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Whether some convention's line is selected differently from how the card includes it.
bool conventionSelectionChanged() {
    for (const CardListEntry* e = cardLists[kConventionList].head; e; e = e->next) {
        // A negative index means the entry has no line in the list box, so there is no selection
        // to compare.
        if (e->listIndex < 0) continue;
        const bool selected = platform().isListBoxLineSelected(kConventionListBox, e->listIndex);
        if (selected != (e->included != 0)) return true;
    }
    return false;
}

class SaveCardHandler final : public DialogHandler {
  public:
    void onInit(DialogWindow& dialog) override { initSaveCardDialog(dialog); }
    void onCommand(DialogWindow& dialog, int control, int notification) override {
        onSaveCardCommand(dialog, control, notification);
    }
};

} // namespace

SaveCardTexts proposedSaveCardTexts() {
    SaveCardTexts texts;
    const bool fromDefaultCards = editor.cardOrigin == CardOrigin::DefaultCards;
    const std::string systemName = editor.root ? editor.root->qualifier : "";
    // Five characters are the shortest name that leaves something once the four of ".bss" are
    // dropped: "Acol.bss" proposes "Acol".
    if (!fromDefaultCards && editor.fileName.size() >= 5)
        texts.name = editor.fileName.substr(0, editor.fileName.size() - 4);
    else
        texts.name = kDefaultCardName;
    if (fromDefaultCards) {
        texts.shortDescription = cutText("Modified " + systemName, kShortDescriptionLimit);
        texts.longDescription = systemName + " plus my favorite conventions";
    } else {
        texts.shortDescription = cutText(systemName, kShortDescriptionLimit);
        if (editor.root) texts.longDescription = editor.root->description;
    }
    return texts;
}

std::string cardNameProblem(std::string_view name) {
    // The order of the tests decides which message appears when a name breaks several rules. ".."
    // is refused anywhere in the name, so "a..b" fails too.
    if (name.empty() || isBlank(name)) return "Please enter a name for this convention card.";
    if (name.find('/') != std::string_view::npos)
        return "The name of a convention card cannot contain \"/\".";
    if (name.find("..") != std::string_view::npos)
        return "The name of a convention card cannot contain \"..\".";
    if (hasControlCharacter(name)) return "The name of a convention card cannot contain control characters.";
    return {};
}

bool applySaveCard(const SaveCardTexts& texts, std::string& problem) {
    // The name is cut before it is checked, so that the text checked is exactly the one that
    // becomes the file name.
    const std::string name(cutText(texts.name, kCardNameLimit));
    problem = cardNameProblem(name);
    if (!problem.empty()) return false;
    const std::string& dir = editor.cardDirectories[kOwnCardList];
    if (dir.empty()) {
        problem = "The convention card cannot be saved: no directory for your convention cards is known.";
        return false;
    }
    const std::string fileName = name + ".bss";
    const std::string path = dir.back() == '/' ? dir + fileName : dir + "/" + fileName;
    if (path.size() > static_cast<std::size_t>(kPathLimit)) {
        problem = "Cannot save " + path + ": the path is longer than " + std::to_string(kPathLimit) +
                  " characters.";
        return false;
    }
    // Every refusal lies above this point, which is why a false return leaves the editor and the
    // root untouched. New checks belong above it as well.
    if (editor.root) {
        setQualifier(editor.root, cutText(texts.shortDescription, kShortDescriptionLimit));
        editor.root->description = cutText(texts.longDescription, kLongDescriptionLimit);
    }
    // save takes no arguments, so the new name and path must be in the editor state before it is
    // called.
    editor.fileName = fileName;
    editor.filePath = path;
    save();
    updateTitle();
    return true;
}

void initSaveCardDialog(DialogWindow& dialog) {
    dialog.limitText(kCardNameEdit, kCardNameLimit);
    dialog.limitText(kShortDescriptionEdit, kShortDescriptionTyping);
    dialog.limitText(kLongDescriptionEdit, kLongDescriptionTyping);
    const SaveCardTexts texts = proposedSaveCardTexts();
    dialog.setControlText(kCardNameEdit, texts.name);
    dialog.setControlText(kShortDescriptionEdit, texts.shortDescription);
    dialog.setControlText(kLongDescriptionEdit, texts.longDescription);
    dialog.focusControl(kCardNameEdit);
}

void onSaveCardCommand(DialogWindow& dialog, int control, int notification) {
    // Other notifications, such as those of the edit fields, are ignored; only a click on OK or
    // Cancel acts.
    if (notification != kNotifyClicked) return;
    if (control == kSaveCardCancel) {
        dialog.end(kSaveCardCancel);
        return;
    }
    if (control != kSaveCardOk) return;
    SaveCardTexts texts;
    texts.name = dialog.controlText(kCardNameEdit);
    texts.shortDescription = dialog.controlText(kShortDescriptionEdit);
    texts.longDescription = dialog.controlText(kLongDescriptionEdit);
    std::string problem;
    if (!applySaveCard(texts, problem)) {
        // The dialog stays open, so that the player can put the name right.
        platform().messageBox(problem, kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
        dialog.focusControl(kCardNameEdit);
        return;
    }
    dialog.end(kSaveCardOk);
}

void showSaveCardDialog() {
    // The handler can live on the stack because the dialog is modal and has ended when runDialog
    // returns.
    SaveCardHandler handler;
    platform().runDialog(kSaveCardTemplate, handler);
}

void saveAfterConventions() {
    if (!cardLists[kConventionList].head) return;
    // The list box itself holds the player's choice, so this must run while its lines still exist.
    // An unchanged selection returns before anything is asked or saved.
    if (!conventionSelectionChanged()) return;
    if (isHosted() && platform().messageBox("Do you want to save your changes?", kCaptionMessage,
                                            BoxIcon::Question, BoxButtons::YesNo) != kAnswerYes)
        return;

    // One step of the history: Undo puts back the system with the conventions it had, as it
    // was before the change was saved and the card read back. The change is made on a copy.
    const bool recorded = beginSystemEdit("Conventions");
    // The destructor closes the history step on every way out, including the early return after an
    // unwritten save, and only if a step was opened. It reads editor.current at that moment, so
    // after a reload it passes the node that is current then.
    struct EndEdit {
        bool open;
        ~EndEdit() {
            if (open) endEdit(editor.current);
        }
    } endEditAtReturn{recorded};
    freeIncludeList();
    // The base card goes in first, with flag 1; the selected conventions follow in list order with
    // flag 0. A card without a base gets conventions only.
    if (!editor.baseCardName.empty()) addInclude(editor.baseCardName, 1);
    for (const CardListEntry* e = cardLists[kConventionList].head; e; e = e->next)
        if (e->listIndex >= 0 && platform().isListBoxLineSelected(kConventionListBox, e->listIndex))
            addInclude(e->path, 0);
    // Clearing the flag also prepares the test after the save: if the dialog is cancelled or the
    // write fails, it is still 0 and the card is not read back.
    editor.clean = 0; // the include list no longer matches the file

    if (isHosted() && editor.hostMode == 2)
        showSaveCardDialog();
    else
        save();
    // This has to wait until the dialog has closed, because proposedSaveCardTexts looks at the old
    // origin to decide whether to propose a new "My Convention Card".
    editor.cardOrigin = CardOrigin::OwnCards;

    // Only a card that was written is read back: otherwise the file still holds the old
    // conventions, and reading it would throw away the new choice and every unsaved change.
    // The card then stays as it is in memory, modified, with its new include list.
    if (!editor.clean || editor.filePath.empty()) return;
    // The three values are copied, not referenced, so that they outlast the reset and the loading
    // and can be put back afterwards. updateTitle comes after that, when the file name is in place
    // again.
    const std::string path = editor.filePath;
    const std::string name = editor.fileName;
    const std::string dir = editor.fileDir;
    requestNew();
    loadSystemFile(path, 0);
    editor.filePath = path;
    editor.fileName = name;
    editor.fileDir = dir;
    showLoadedSystem();
    updateTitle();
}
