#include "app/commands.h"

#include "app/command_ids.h"
#include "app/editor_state.h"
#include "app/main_window.h"
#include "cards/card_chooser.h"
#include "cards/save_card_dialog.h"
#include "dialogs/colors_dialog.h"
#include "dialogs/define_dialog.h"
#include "files/file_commands.h"
#include "host/host_link.h"
#include "model/call_node.h"
#include "model/navigation.h"
#include "model/visibility.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

// Round of the automatic Pass after a call in the last offered round; it is never offered.
constexpr int kAutomaticPassRound = kLastOfferedRound + 1;
// The notification code of a list or drop-down box whose selection changed.
constexpr int kSelectionChanged = 1;

void hover() {
    platform().refreshHover();
}
void focus() {
    platform().focusMainWindow();
}

bool conventionsManagerShown() {
    return editor.cardScreen == 2;
}

void exitCommand() {
    if (isHosted()) {
        // Hosted, the editor lives until the host closes it; Exit only hides the window.
        platform().showMainWindow(false);
        return;
    }
    if (askToSave() != kAnswerCancel) platform().destroyMainWindow();
}

void filterBoxCommand(int number, int notification) {
    if (notification == kSelectionChanged) {
        int selection = platform().comboSelection(number);
        if (selection >= 0) {
            (number == kCmdDealerBox ? editor.dealerFilter : editor.vulFilter) = selection;
            if (editor.current && editor.current != editor.root) rebuildPathUnderFilters();
            if (!editor.editorMode) platform().refreshView();
            platform().invalidateView(true);
            focus();
        }
    }
    hover();
}

void useCardCommand() {
    if (conventionsManagerShown()) closeConventionsManager(0);
    notifyUseCard();
    updateTitle();
    hover();
}

void copyCommand() {
    editor.copySource = editor.current;
    platform().refreshView();
    focus();
    hover();
}

void pasteCommand() {
    // Freeing a node clears copySource; the tree check keeps Paste safe whatever else
    // replaced the tree.
    CallNode* source = editor.copySource;
    if (source && source != editor.current && editor.current && isInSubtree(source, editor.root)) {
        pasteContinuations(source, editor.current);
        platform().invalidateView(true);
    }
    focus();
    hover();
}

void defineCommand() {
    editor.offeredHover = -1;
    editor.auctionHover = -1;
    platform().invalidateView(true);
    defineCall(editor.current);
    focus();
    hover();
}

void constructiveCommand() {
    CallNode* current = editor.current;
    if (!editor.constructive) {
        // After one of our calls the opponent's Pass is made at once, as it is for every
        // call made while Constructive is on.
        if (current && (current->seat == 2 || current->seat == 4)) makeCall(current, 0, kCallPass, "");
        editor.constructive = 1;
    } else {
        editor.constructive = 0;
        if (current && current->round == kAutomaticPassRound && current->parent)
            editor.current = current->parent;
    }
    syncFilters();
    platform().invalidateView(true);
    platform().resetScroll();
    platform().refreshView();
    hover();
}

void weOpenCommand() {
    editor.weOpen = !editor.weOpen;
    if (!editor.weOpen) {
        // Constructive needs our side to open; it comes back when We open does.
        editor.savedConstructive = editor.constructive;
        editor.constructive = 0;
    } else {
        editor.constructive = editor.savedConstructive;
    }
    clearPath(); // the remembered path belongs to the other side's sequences
    if (editor.editorMode) platform().sendCommand(kCmdTop);
    hover();
}

void openOrMergeCommand(int number) {
    if (conventionsManagerShown()) closeConventionsManager(1);
    if (number == kCmdMerge) {
        openFile(1);
        return;
    }
    // In the host's Work mode File > Open shows the card chooser, unless the chooser itself
    // asked for the file dialog ("Look for Other Convention Cards"); it then gets the result.
    if (isHosted() && editor.hostMode == 2 && lookForOtherResult != -1) {
        openCardChooser();
        return;
    }
    bool forChooser = lookForOtherResult == -1;
    int loaded = openFile(0);
    if (forChooser) lookForOtherResult = loaded;
}

void saveAsCommand() {
    if (isHosted() && !editor.editorMode)
        showSaveCardDialog();
    else
        saveFileAs();
}

void tooltipsCommand() {
    editor.tooltips = !editor.tooltips;
    platform().refreshView();
    hover();
}

void colorsCommand() {
    showColorsDialog();
    platform().invalidateView(true);
}

void editorCommand() {
    if (conventionsManagerShown()) closeConventionsManager(1);
    editor.editorMode = !editor.editorMode;
    if (editor.editorMode && editor.scrollBar) {
        // The viewer moved the scroll bar; refreshView makes it again at the editor's place.
        platform().destroyScrollBar();
        editor.scrollBar = false;
    }
    editor.rootPage = editor.current == editor.root && !editor.editorMode ? 1 : 0;
    applyModeLayout();
    platform().refreshView();
    platform().invalidateView(true);
    hover();
}

void deleteCommand() {
    // In Constructive mode the current node is the automatic Pass; our call before it goes.
    CallNode* node = editor.current;
    if (node && editor.constructive) node = node->parent;
    if (!node || !node->parent) return; // the root cannot be deleted
    int answer = platform().messageBox("Are you sure you want to delete this call?", kCaptionConfirm,
                                       BoxIcon::Question, BoxButtons::YesNo);
    if (answer != kAnswerYes) return;
    // Up leaves the branch first (two calls in Constructive mode, as Up always moves there).
    platform().sendCommand(kCmdUp);
    // Should Up not have left it (the conventions manager was shown, say), the current
    // position must still not stay on a freed node.
    if (isInSubtree(editor.current, node)) editor.current = node->parent;
    deleteNode(node);
    platform().invalidateView(true);
    platform().refreshView();
    editor.clean = 0;
    hover();
}

} // namespace

void updateTitle() {
    std::string title;
    if (!editor.hostTitle.empty()) {
        title = editor.hostTitle;
        if (editor.root && editor.root->qualifier[0]) {
            title += " - ";
            title += editor.root->qualifier;
        } else {
            title += " - Untitled Convention Card";
        }
    } else {
        title = "Vantrel";
        if (!editor.fileName.empty()) {
            title += " - ";
            title += editor.fileName;
        } else {
            title += " - Untitled bidding system";
        }
    }
    platform().setWindowTitle(cutText(title, 499));
}

int askToSave() {
    if (editor.clean) return -1;
    int answer = platform().messageBox("Would you like to save your changes?", kCaptionMessage,
                                       BoxIcon::Question, BoxButtons::YesNoCancel);
    if (answer == kAnswerYes) {
        bool saved = editor.filePath.empty() ? saveFileAs() : saveFile();
        if (!saved) return kAnswerCancel;
    }
    return answer;
}

bool newCommand() {
    if (conventionsManagerShown()) closeConventionsManager(1);
    if (askToSave() == kAnswerCancel) return false;
    editor.fileName.clear();
    editor.filePath.clear();
    editor.baseCardName.clear();
    editor.clean = 1;
    // Freeing the tree also lets go of copySource and every other reference into it.
    freeTree();
    newSystem();
    platform().invalidateView(true);
    updateTitle();
    platform().resetScroll();
    platform().refreshView();
    hover();
    return true;
}

void onCommand(int number, long long control, int notification) {
    switch (number) {
    case kCmdAbout:
        platform().showAboutBox();
        break;
    case kCmdExit:
        exitCommand();
        break;
    case kCmdDealerBox:
    case kCmdVulBox:
        filterBoxCommand(number, notification);
        break;
    case kCmdCardList1:
    case kCmdCardList2:
        if (notification == kSelectionChanged) onCardListSelection(number);
        break;
    case kCmdUseCard:
        useCardCommand();
        break;
    case kCmdCopy:
        copyCommand();
        break;
    case kCmdPaste:
        pasteCommand();
        break;
    case kCmdUp:
        goUp();
        break;
    case kCmdDown:
        goDown();
        break;
    case kCmdDefine:
        defineCommand();
        break;
    case kCmdConstructive:
        constructiveCommand();
        break;
    case kCmdWeOpen:
        weOpenCommand();
        break;
    case kCmdTop:
        goTop();
        break;
    case kCmdNew:
        newCommand();
        break;
    case kCmdOpen:
    case kCmdMerge:
        openOrMergeCommand(number);
        break;
    case kCmdSave:
        save();
        break;
    case kCmdSaveAs:
        saveAsCommand();
        break;
    case kCmdBottom:
        goBottom();
        break;
    case kCmdTooltips:
        tooltipsCommand();
        break;
    case kCmdColors:
        colorsCommand();
        break;
    case kCmdEditor:
        editorCommand();
        break;
    case kCmdDelete:
        deleteCommand();
        break;
    default:
        break; // Help and unknown numbers do nothing
    }
}
