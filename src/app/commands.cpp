#include "app/commands.h"

#include "app/find_commands.h"
#include "app/main_window.h"
#include "app/recent_files.h"
#include "app/view_commands.h"
#include "book/book_menu.h"
#include "book/call_text.h"
#include "cards/card_chooser.h"
#include "cards/save_card_dialog.h"
#include "compare/compare_menu.h"
#include "dialogs/colors_dialog.h"
#include "dialogs/define_dialog.h"
#include "files/file_commands.h"
#include "files/loader.h"
#include "files/window_title.h"
#include "host/host_link.h"
#include "model/call_name.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/navigation.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/user_guide.h"
#include "view/pointer_keys.h"
#include "view/view_state.h"

namespace {

// Round of the automatic Pass after a call in the last offered round; it is never offered.
constexpr int kAutomaticPassRound = kLastOfferedRound + 1;
// The notification code of a list or drop-down box whose selection changed.
constexpr int kSelectionChanged = 1;

void hover() {
    requestRefreshHover();
}
void focus() {
    platform().focusMainWindow();
}

bool conventionsManagerShown() {
    return editor.cardScreen == CardScreen::Conventions;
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
            (number == kDealerBox ? editor.dealerFilter : editor.vulFilter) = selection;
            if (editor.current && editor.current != editor.root) rebuildPathUnderFilters();
            if (!editor.editorMode) requestRefreshView();
            requestInvalidateView(true);
            focus();
        }
    }
    hover();
}

void cardListCommand(int number, int notification) {
    if (notification == kSelectionChanged) onCardListSelection(number);
}

void useCardCommand() {
    if (conventionsManagerShown()) closeConventionsManager(0);
    notifyUseCard();
    updateTitle();
    hover();
}

void copyCommand() {
    editor.copySource = editor.current;
    requestRefreshView();
    focus();
    hover();
}

void pasteCommand() {
    // Freeing a node clears copySource; the tree check keeps Paste safe whatever else
    // replaced the tree.
    CallNode* source = editor.copySource;
    if (source && source != editor.current && editor.current && isInSubtree(source, editor.root)) {
        // Pasting nothing says why rather than seeming to fail.
        if (!source->firstChild)
            platform().showStatusMessage("Nothing pasted: " + auctionText(source) + " has no continuations");
        beginEdit("Paste", editor.current);
        pasteContinuations(source, editor.current);
        endEdit(editor.current);
        requestInvalidateView(true);
    } else if (source && editor.current) {
        platform().showStatusMessage(source == editor.current
                                         ? "Nothing pasted: the copied call is this one"
                                         : "Nothing pasted: the copied call is no longer in the system");
    }
    focus();
    hover();
}

void defineCommand() {
    viewState.offeredHover = kNoKey;
    viewState.auctionHover = kNoKey;
    requestInvalidateView(true);
    defineCall(editor.current);
    // The dialog may have moved the position (a qualifier makes a new variant and goes there):
    // the commands' states follow it at once.
    requestRefreshView();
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
    requestInvalidateView(true);
    requestResetScroll();
    requestRefreshView();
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

// "Merging partner.bss replaces 9 of your calls (1NT, 1NT – (P) – 2♣, …), your system's name
// and summary." with Merge and Cancel; true for Merge.
bool askBeforeMerge(const std::string& path, const MergeReplacements& replaced) {
    constexpr std::size_t kNamedCalls = 3;
    std::vector<std::string> parts;
    if (!replaced.calls.empty()) {
        std::string calls = std::to_string(replaced.calls.size()) + " of your calls (";
        for (std::size_t i = 0; i < replaced.calls.size() && i < kNamedCalls; ++i)
            calls += (i ? ", " : "") + auctionText(replaced.calls[i]);
        if (replaced.calls.size() > kNamedCalls) calls += ", \u2026";
        parts.push_back(calls + ")");
    }
    if (replaced.name || replaced.summary)
        parts.push_back(std::string("your system's ") + (replaced.name && replaced.summary
                                                             ? "name and summary"
                                                         : replaced.name ? "name"
                                                                         : "summary"));
    if (replaced.carding) parts.push_back("your carding");
    const std::size_t slash = path.rfind('/');
    std::string text =
        "Merging " + (slash == std::string::npos ? path : path.substr(slash + 1)) + " replaces ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? ", " : "") + parts[i];
    return platform().messageBox(text + ".", kCaptionMessage, BoxIcon::Question, BoxButtons::MergeCancel) ==
           kAnswerOk;
}

// Edit > Undo and Edit > Redo: the step is taken back or made again, and the view goes to
// the call it changed.
void undoRedoCommand(bool redo) {
    if (editor.cardScreen != CardScreen::None) return;
    CallNode* shown = nullptr;
    if (!(redo ? redoEdit(&shown) : undoEdit(&shown))) return;
    if (shown && !shown->isRoot())
        goToCall(shown);
    else if (shown && editor.current != editor.root)
        goTop();
    requestResetScroll();
    requestRefreshView();
    requestInvalidateView(true);
    focus();
    hover();
}

void openOrMergeCommand(int number) {
    if (conventionsManagerShown()) closeConventionsManager(1);
    if (number == kCmdMerge) {
        openFile(true, askBeforeMerge);
        return;
    }
    // In the host's Work mode File > Open shows the card chooser, unless the chooser itself
    // asked for the file dialog ("Look for Other Convention Cards"); it then gets the result.
    if (isHosted() && editor.hostMode == 2 && editor.lookForOtherResult != -1) {
        openCardChooser();
        return;
    }
    bool forChooser = editor.lookForOtherResult == -1;
    int loaded = openFile(false) ? 1 : 0;
    if (forChooser) editor.lookForOtherResult = loaded;
}

void saveAsCommand() {
    if (isHosted() && !editor.editorMode)
        showSaveCardDialog();
    else
        saveFileAs();
}

void tooltipsCommand() {
    editor.tooltips = !editor.tooltips;
    requestRefreshView();
    hover();
}

void colorsCommand() {
    showColorsDialog();
    requestInvalidateView(true);
}

void editorCommand() {
    if (conventionsManagerShown()) closeConventionsManager(1);
    editor.editorMode = !editor.editorMode;
    if (editor.editorMode && viewState.scrollBar) {
        // The viewer moved the scroll bar; refreshView makes it again at the editor's place.
        platform().destroyScrollBar();
        viewState.scrollBar = false;
    }
    editor.rootPage =
        editor.current == editor.root && !editor.editorMode ? RootPage::CardSummary : RootPage::Bidding;
    applyModeLayout();
    requestRefreshView();
    requestInvalidateView(true);
    hover();
}

// The calls with a meaning below `node`: what Delete takes with it.
int definedContinuations(const CallNode* node) {
    int count = 0;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        count += (carriesDefinition(c) ? 1 : 0) + definedContinuations(c);
    return count;
}

// "Delete 1NT – (P) – 2♣ and its 14 continuations?"
std::string deleteQuestion(const CallNode* node) {
    std::string text = "Delete " + auctionText(node);
    const int continuations = definedContinuations(node);
    if (continuations > 0)
        text += " and its " + std::to_string(continuations) +
                (continuations == 1 ? " continuation" : " continuations");
    return text + "?";
}

void deleteCommand() {
    // In Constructive mode the current node is the automatic Pass; our call before it goes.
    CallNode* node = editor.current;
    if (node && editor.constructive) node = node->parent;
    if (!node || !node->parent) return; // the root cannot be deleted
    int answer =
        platform().messageBox(deleteQuestion(node), kCaptionConfirm, BoxIcon::Question, BoxButtons::YesNo);
    if (answer != kAnswerYes) return;
    // Up leaves the branch first (two calls in Constructive mode, as Up always moves there).
    platform().sendCommand(kCmdUp);
    // Should Up not have left it (the conventions manager was shown, say), the current
    // position must still not stay on a freed node.
    if (isInSubtree(editor.current, node)) editor.current = node->parent;
    beginEdit("Delete " + callNameWithQualifier(node), node);
    deleteNode(node);
    endEdit(editor.current);
    requestInvalidateView(true);
    requestRefreshView();
    editor.clean = 0;
    hover();
}

} // namespace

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
    // A new system starts with the default carding, which it does not carry until the user
    // edits it, and with a history of its own.
    resetCardingAgreements();
    editor.cardingPresent = 0;
    resetHistory();
    requestInvalidateView(true);
    updateTitle();
    requestResetScroll();
    requestRefreshView();
    hover();
    return true;
}

namespace {

// The command table: every command of the main window with its menu item, accelerators, button
// and key. The menu bar, the buttons, the keyboard table and the dispatch are all built from it.
// Menu items appear in the table's order under their menu's title.
// clang-format off
const Command kCommands[] = {
    // number, menu, item text, item flags, accelerators, button (text, x, width), key, key gate, handler
    {kCmdNew,          "&File",     "&New",              0,                    {"Ctrl+N"}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { newCommand(); }},
    {kCmdOpen,         "&File",     "&Open...",          0,                    {"Ctrl+O"}, {},                   Key::Other,  KeyGate::Button,   [](int number, int) { openOrMergeCommand(number); }},
    {kCmdSave,         "&File",     "&Save",             0,                    {"Ctrl+S"}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { save(); }},
    {kCmdSaveAs,       "&File",     "Save &As...",       0,                    {"Ctrl+Shift+S"}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { saveAsCommand(); }},
    {kCmdExportBook,   "&File",     "&Export system book...", kItemAbsentInHostedViewer, {}, {},      Key::Other,  KeyGate::Button,   [](int, int) { exportBookCommand(); }},
    {kCmdMerge,        "&File",     "&Merge...",         0,                    {}, {},                   Key::Other,  KeyGate::Button,   [](int number, int) { openOrMergeCommand(number); }},
    {kCmdCompareWith,  "&File",     "&Compare with...",  0,                    {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { compareWithCommand(); }},
    {kCmdExit,         "&File",     "E&xit",             0,                    {"Ctrl+Q"}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { exitCommand(); }},
    {kCmdUndo,         "&Edit",     "&Undo",             0,                    {"Ctrl+Z"}, {},           Key::Other,  KeyGate::Button,   [](int, int) { undoRedoCommand(false); }},
    {kCmdRedo,         "&Edit",     "&Redo",             0,                    {"Ctrl+Shift+Z", "Ctrl+Y"}, {}, Key::Other, KeyGate::Button, [](int, int) { undoRedoCommand(true); }},
    {kCmdDelete,       "&Edit",     "&Delete",           0,                    {}, {},                   Key::Delete, KeyGate::MenuItem, [](int, int) { deleteCommand(); }},
    {kCmdCopy,         "&Edit",     "&Copy",             0,                    {"Ctrl+C"}, {"Copy", 285, 57},    Key::Other,  KeyGate::Button,   [](int, int) { copyCommand(); }},
    {kCmdPaste,        "&Edit",     "&Paste",            0,                    {"Ctrl+V"}, {"Paste", 342, 59},   Key::Other,  KeyGate::Button,   [](int, int) { pasteCommand(); }},
    {kCmdPasteShifted, "&Edit",     "Paste s&hifted...", 0,                    {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { pasteShiftedCommand(); }},
    {kCmdFind,         "&Edit",     "&Find...",          kItemSeparatorBefore, {"Ctrl+F"}, {},           Key::Other,  KeyGate::Button,   [](int, int) { findCommand(); }},
    {kCmdFindNext,     "&Edit",     "Find &next",        0,                    {"F3"}, {},               Key::Other,  KeyGate::Button,   [](int, int) { findAgainCommand(true); }},
    {kCmdFindPrevious, "&Edit",     "Find p&revious",    0,                    {"Shift+F3"}, {},         Key::Other,  KeyGate::Button,   [](int, int) { findAgainCommand(false); }},
    {kCmdEditor,       "&Settings", "&Editor",           kItemChecked,         {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { editorCommand(); }},
    {kCmdWeOpen,       "&Settings", "&We open",          kItemChecked,         {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { weOpenCommand(); }},
    {kCmdConstructive, "&Settings", "&Constructive",     kItemChecked,         {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { constructiveCommand(); }},
    {kCmdTooltips,     "&Settings", "&Tooltips",         kItemChecked,         {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { tooltipsCommand(); }},
    {kCmdColors,       "&Settings", "Colors...",         0,                    {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { colorsCommand(); }},
    {kCmdZoomIn,       "&Settings", "Zoom &in",          kItemSeparatorBefore, {"Ctrl+=", "Ctrl++"}, {}, Key::Other, KeyGate::Button, [](int, int) { zoomCommand(1); }},
    {kCmdZoomOut,      "&Settings", "Zoom &out",         0,                    {"Ctrl+-"}, {},           Key::Other,  KeyGate::Button,   [](int, int) { zoomCommand(-1); }},
    {kCmdZoomReset,    "&Settings", "&Actual size",      0,                    {"Ctrl+0"}, {},           Key::Other,  KeyGate::Button,   [](int, int) { zoomCommand(0); }},
    {kCmdFourColorSuits, "&Settings", "&Four-color suits", 0,                  {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { fourColorSuitsCommand(); }},
    {kCmdTop,          "&Actions",  "&Top",              0,                    {}, {"Top", 57, 57},      Key::Home,   KeyGate::MenuItem, [](int, int) { goTop(); }},
    {kCmdUp,           "&Actions",  "&Up",               0,                    {}, {"Up", 114, 57},      Key::Up,     KeyGate::Button,   [](int, int) { goUp(); }},
    {kCmdDown,         "&Actions",  "&Down",             0,                    {}, {"Down", 171, 57},    Key::Down,   KeyGate::Button,   [](int, int) { goDown(); }},
    {kCmdBottom,       "&Actions",  "&Bottom",           0,                    {}, {"Bottom", 228, 57},  Key::End,    KeyGate::MenuItem, [](int, int) { goBottom(); }},
    {kCmdDefine,       "&Actions",  "D&efine",           kItemSeparatorBefore, {}, {"Define", 0, 57},    Key::Enter,  KeyGate::Button,   [](int, int) { defineCommand(); }},
    {kCmdCheckSystem,  "&Actions",  "&Check system...",  kItemSeparatorBefore, {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { checkSystemCommand(); }},
    {kCmdGoToAuction,  "&Actions",  "&Go to auction...", 0,                    {"Ctrl+L"}, {},           Key::Other,  KeyGate::Button,   [](int, int) { goToAuctionCommand(); }},
    {kCmdHelp,         "&Help",     "&Help",             0,                    {"F1"}, {},               Key::Other,  KeyGate::Button,   [](int, int) { showUserGuide(); }},
    {kCmdAbout,        "&Help",     "&About Vantrel...", 0,                    {"Alt+?", "Alt+/"}, {},   Key::Other,  KeyGate::Button,   [](int, int) { platform().showAboutBox(); }},
    // Controls that report to the main window like commands.
    {kDealerBox,       nullptr,     nullptr,             0,                    {}, {},                   Key::Other,  KeyGate::Button,   filterBoxCommand},
    {kVulBox,          nullptr,     nullptr,             0,                    {}, {},                   Key::Other,  KeyGate::Button,   filterBoxCommand},
    {kCmdCardList1,    nullptr,     nullptr,             0,                    {}, {},                   Key::Other,  KeyGate::Button,   cardListCommand},
    {kCmdCardList2,    nullptr,     nullptr,             0,                    {}, {},                   Key::Other,  KeyGate::Button,   cardListCommand},
    {kCmdUseCard,      nullptr,     nullptr,             0,                    {}, {},                   Key::Other,  KeyGate::Button,   [](int, int) { useCardCommand(); }},
};
// clang-format on

} // namespace

std::span<const Command> commandTable() {
    return kCommands;
}

const Command* findCommand(int number) {
    for (const Command& command : kCommands)
        if (command.number == number) return &command;
    return nullptr;
}

void onCommand(int number, long long control, int notification) {
    // The recent files' items come and go with the list; their numbers are fixed.
    if (number >= kCmdRecentFile1 && number < kCmdRecentFile1 + kRecentFileCount) {
        openRecentFile(number - kCmdRecentFile1);
        return;
    }
    // Unknown numbers do nothing.
    if (const Command* command = findCommand(number)) command->run(number, notification);
}
