#include "cards/card_chooser.h"

#include "cards/card_lists.h"
#include "cards/save_card_dialog.h"
#include "files/loader.h"
#include "files/window_title.h"
#include "host/host_link.h"
#include "model/editor_state.h"
#include "model/history.h"
#include "model/include_list.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/directory_search.h"
#include "platform/file_access.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "view/layout.h"
#include "view/pointer.h"
#include "view/pointer_keys.h"
#include "view/view_state.h"

namespace {

constexpr int kChooserListTops[2] = {70, 200};
constexpr int kChooserListHeight = 100;
constexpr int kManagerListTop = 34;
constexpr int kManagerListHeight = 370;

constexpr int kListBoxes[2] = {kDefaultCardListBox, kOwnCardListBox};

// Closing a card screen in the editor layout gives the filter boxes back: the screen hid them,
// and only the viewer's refresh decides them again by itself.
void showFilterBoxesInEditor() {
    if (!editor.editorMode) return;
    platform().showControl(kVulBox, true);
    platform().showControl(kDealerBox, true);
}

void fillChooserList(int list) {
    const int box = kListBoxes[list];
    platform().clearListBox(box);
    for (const CardListEntry* e = cardLists[list].head; e; e = e->next) {
        if (e->description.empty()) continue;
        int line = platform().addListBoxLine(box, e->description);
        // The open card is shown selected. File names differ by letter case here, so the
        // comparison keeps it.
        if (line >= 0 && !editor.filePath.empty() && e->path == editor.filePath)
            platform().selectListBoxLine(box, line, true);
    }
}

void useOrShowCard(int action) {
    const int code = selectedCard();
    if (code < 0) return;
    const int list = code / kOwnCardCodeBase;
    const int line = code % kOwnCardCodeBase;
    const CardListEntry* entry = cardListEntry(list, line);
    if (!entry) {
        closeCardChooser();
        return;
    }
    // The state keeps paths of 255 bytes; a longer one cut short would name another file.
    if (entry->path.size() > static_cast<std::size_t>(kPathLimit)) {
        platform().messageBox("Cannot open " + entry->path + ": the path is longer than " +
                                  std::to_string(kPathLimit) + " characters.",
                              kCaptionError, BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    const std::string path = entry->path; // the entry may go while the card loads
    // New asks whether to save unsaved changes; a system still modified afterwards means the
    // player cancelled, and the chooser stays with nothing lost.
    requestNew();
    if (!editor.clean) return;
    editor.cardOrigin = list == 0 ? CardOrigin::DefaultCards : CardOrigin::OwnCards;
    if (!loadSystemFile(path, 0)) {
        updateTitle();
        return;
    }
    editor.filePath = path;
    std::size_t slash = path.rfind('/');
    editor.fileDir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    setText(editor.fileName, slash == std::string::npos ? path : path.substr(slash + 1), kPathLimit);
    if (editor.cardOrigin == CardOrigin::DefaultCards)
        editor.baseCardName = editor.fileName;
    else
        editor.baseCardName.clear();
    closeCardChooser();
    resetHistory();
    showLoadedSystem();
    if (action == kChooserUse) notifyUseCard();
    updateTitle();
}

void lookForOtherCards() {
    // No button may stay lit under the file dialog.
    viewState.cardButtonHover = kNoKey;
    invalidateView(true);
    editor.lookForOtherResult = -1;
    requestOpen();
    if (editor.lookForOtherResult == 1) closeCardChooser();
    editor.lookForOtherResult = 0;
}

// The file of a convention that an include entry names. The name may name a sub-folder, and
// the loader takes it in any letter case: so does every list of the included conventions.
std::string conventionFile(const char* name) {
    return underDataDirectory(findIgnoringCase(editor.dataDir, includePath(name, 0)));
}

bool isIncluded(const std::string& name) {
    for (const IncludeEntry* e = editor.includeList; e; e = e->next)
        if (!e->isBaseCard && equalsIgnoringCase(e->name, name)) return true;
    return false;
}

void freeConventionList() {
    freeCardListChain(cardLists[kConventionList].head);
    cardLists[kConventionList] = CardList{};
}

} // namespace

void openCardChooser() {
    // The manager leaves without saving, as when the host opens a card.
    if (editor.cardScreen == CardScreen::Conventions) closeConventionsManager(1);
    // Opened again while shown, the chooser keeps the page it will go back to.
    if (editor.cardScreen != CardScreen::Chooser) editor.savedRootPage = editor.rootPage;
    editor.rootPage = RootPage::Bidding;
    if (editor.editorMode) requestEditorMode();
    scanCardDirectories();
    const Rect client = platform().clientRect();
    for (int list : {kDefaultCardList, kOwnCardList}) {
        const int box = kListBoxes[list];
        if (!platform().listBoxExists(box)) {
            const int top = kChooserListTops[list];
            platform().createListBox(box, {0, top, client.right, top + kChooserListHeight}, false);
        }
        fillChooserList(list);
    }
    editor.cardScreen = CardScreen::Chooser;
    refreshView();
    platform().invalidateAll();
}

void closeCardChooser() {
    if (editor.cardScreen != CardScreen::Chooser) return;
    for (int box : kListBoxes)
        if (platform().listBoxExists(box)) platform().destroyListBox(box);
    editor.cardScreen = CardScreen::None;
    showFilterBoxesInEditor();
    refreshView();
    invalidateView(false);
}

int selectedCard() {
    if (editor.cardScreen != CardScreen::Chooser) return -1;
    int line = platform().listBoxSelection(kDefaultCardListBox);
    if (line >= 0) return line;
    line = platform().listBoxSelection(kOwnCardListBox);
    return line >= 0 ? kOwnCardCodeBase + line : -1;
}

void cardChooserAction(int action) {
    switch (action) {
    case kChooserCancel:
        editor.rootPage = editor.savedRootPage;
        closeCardChooser();
        break;
    case kChooserLookForOther:
        lookForOtherCards();
        break;
    case kChooserUse:
    case kChooserShow:
        useOrShowCard(action);
        break;
    default:
        break;
    }
}

void onCardListSelection(int listBox) {
    if (listBox != kDefaultCardListBox && listBox != kOwnCardListBox) return;
    if (platform().listBoxSelection(listBox) >= 0) {
        const int other = listBox == kDefaultCardListBox ? kOwnCardListBox : kDefaultCardListBox;
        platform().selectListBoxLine(other, -1, false);
    }
    invalidateView(false);
}

bool conventionsEditable() {
    return !isHosted() || editor.hostMode == 2;
}

void openConventionsManager() {
    const Rect client = platform().clientRect();
    if (!platform().listBoxExists(kConventionListBox))
        platform().createListBox(kConventionListBox,
                                 {0, kManagerListTop, client.right, kManagerListTop + kManagerListHeight},
                                 true);
    const bool editable = conventionsEditable();
    platform().enableControl(kConventionListBox, editable);
    freeConventionList();
    if (editable) {
        for (const std::string& name : findFilesWithExtension(underDataDirectory("conventions"), ".bss")) {
            std::optional<std::string> description =
                readCardDescription(underDataDirectory(includePath(name.c_str(), 0)));
            if (description) addCardListEntry(name, *description, kConventionList, isIncluded(name) ? 1 : 0);
        }
        // An included convention that the folder's own files do not show (one in a sub-folder)
        // is listed too: the include list is rebuilt from the selection, which must not drop it.
        for (const IncludeEntry* e = editor.includeList; e; e = e->next) {
            if (e->isBaseCard) continue;
            bool listed = false;
            for (const CardListEntry* c = cardLists[kConventionList].head; c && !listed; c = c->next)
                listed = equalsIgnoringCase(c->path, e->name);
            if (!listed)
                addCardListEntry(e->name,
                                 readCardDescription(conventionFile(e->name)).value_or(std::string()),
                                 kConventionList, 1);
        }
    } else {
        // Only what the card includes; a default card is no convention and is left out.
        for (const IncludeEntry* e = editor.includeList; e; e = e->next) {
            if (e->isBaseCard) continue;
            const std::string path = includePath(e->name, 0);
            if (std::optional<std::string> description = readCardDescription(conventionFile(e->name)))
                addCardListEntry(path, *description, kConventionList, 0);
        }
    }
    platform().clearListBox(kConventionListBox);
    for (CardListEntry* e = cardLists[kConventionList].head; e; e = e->next) {
        if (e->description.empty()) continue;
        e->listIndex = platform().addListBoxLine(kConventionListBox, e->description);
        if (e->included && e->listIndex >= 0)
            platform().selectListBoxLine(kConventionListBox, e->listIndex, true);
    }
    editor.cardScreen = CardScreen::Conventions;
    refreshView();
    platform().invalidateAll();
}

void closeConventionsManager(int discard) {
    if (editor.cardScreen != CardScreen::Conventions) return;
    if (!discard && conventionsEditable()) {
        saveAfterConventions();
        // Saving reloads the card, and its File > New already closed the manager.
        if (editor.cardScreen != CardScreen::Conventions) return;
    }
    freeConventionList();
    if (platform().listBoxExists(kConventionListBox)) platform().destroyListBox(kConventionListBox);
    editor.cardScreen = CardScreen::None;
    showFilterBoxesInEditor();
    refreshView();
    platform().invalidateAll();
}
