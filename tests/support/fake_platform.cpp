/*
 * Stands in for the window system by turning calls into plain data: one ordered log, maps by
 * control number, and queues of answers. Constructing a fake points the platform and the view
 * hooks at it, and destroying it takes them away again. Handlers run inside the call that triggers
 * them, after its log entry, so their own entries follow it. Some state changes, such as menu
 * flags, the scroll range and invalidated regions, are stored without a log entry, so count()
 * cannot find them.
 */
#include "support/fake_platform.h"

#include "app/core_hooks.h"
#include "model/upper_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The view hooks capture nothing and find their fake through this pointer, so it has to be set for
// as long as they are installed.
FakePlatform* installedFake = nullptr;
}

FakePlatform::FakePlatform() {
    installPlatform(this);
    installedFake = this;
    // The program's hooks, the view's steps recorded instead of run (a test runs the real ones
    // through the on… hooks below).
    installCoreHooks();
    // Assigned after installCoreHooks so that these four have the last word.
    upperHooks.refreshView = [] { installedFake->refreshView(); };
    upperHooks.resetScroll = [] { installedFake->resetScroll(); };
    upperHooks.invalidateView = [](bool update) { installedFake->invalidateView(update); };
    upperHooks.refreshHover = [] { installedFake->refreshHover(); };
}

FakePlatform::~FakePlatform() {
    installPlatform(nullptr);
    // Only the fake that the view hooks point to resets them; an older one going away leaves a
    // newer one's hooks in place.
    if (installedFake == this) {
        installedFake = nullptr;
        upperHooks = UpperHooks{};
    }
    if (!boxAnswers.empty()) ADD_FAILURE() << boxAnswers.size() << " queued message-box answer(s) unused";
}

void FakePlatform::refreshView() {
    // Logged before the hook runs, so whatever the real view code logs comes after its cause.
    log.push_back("refreshView");
    if (onRefreshView) onRefreshView();
}
void FakePlatform::resetScroll() {
    log.push_back("resetScroll");
    if (onResetScroll) onResetScroll();
}
void FakePlatform::invalidateView(bool update) {
    log.push_back(update ? "invalidateView 1" : "invalidateView 0");
    if (onInvalidateView) onInvalidateView(update);
}
void FakePlatform::refreshHover() {
    log.push_back("refreshHover");
}

int FakePlatform::messageBox(std::string_view text, std::string_view caption, BoxIcon icon,
                             BoxButtons buttons) {
    boxes.push_back({std::string(text), std::string(caption), icon, buttons});
    log.push_back("messageBox " + std::string(text));
    if (boxAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << caption << ": " << text;
        // The failure does not stop the test, so the caller still needs an answer that fits the
        // buttons: Ok for a box with only that button, otherwise Cancel.
        return buttons == BoxButtons::Ok ? kAnswerOk : kAnswerCancel;
    }
    int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

void FakePlatform::sendCommand(int command) {
    log.push_back("sendCommand " + std::to_string(command));
    sentCommands.push_back(command);
    if (onCommand) onCommand(command);
}

void FakePlatform::postCommand(int command) {
    log.push_back("postCommand " + std::to_string(command));
    // Posted and sent commands share this list; only the log tells them apart.
    sentCommands.push_back(command);
    if (onCommand) onCommand(command);
}

void FakePlatform::selectComboItem(int control, int index) {
    log.push_back("selectComboItem " + std::to_string(control) + " " + std::to_string(index));
    comboSelection_[control] = index;
}

void FakePlatform::focusMainWindow() {
    log.push_back("focusMainWindow");
}

void FakePlatform::setWindowTitle(std::string_view t) {
    title = t;
    log.push_back("setWindowTitle " + title);
}

bool FakePlatform::chooseOpenFile(std::string_view startDir, ChosenFile& chosen) {
    // The three file dialogs share this list in call order, and a cancelled dialog is recorded
    // too. On a cancel `chosen` keeps what the caller had in it.
    dialogStartDirs.emplace_back(startDir);
    log.push_back("chooseOpenFile");
    if (openAnswers.empty()) return false;
    chosen = openAnswers.front();
    openAnswers.pop_front();
    return true;
}

bool FakePlatform::chooseSaveFile(std::string_view startDir, ChosenFile& chosen) {
    dialogStartDirs.emplace_back(startDir);
    log.push_back("chooseSaveFile");
    if (saveAnswers.empty()) return false;
    chosen = saveAnswers.front();
    saveAnswers.pop_front();
    return true;
}

bool FakePlatform::chooseExportFile(std::string_view startDir, std::string_view suggestedName,
                                    ChosenFile& chosen) {
    dialogStartDirs.emplace_back(startDir);
    exportSuggestions.emplace_back(suggestedName);
    log.push_back("chooseExportFile");
    if (exportAnswers.empty()) return false;
    chosen = exportAnswers.front();
    exportAnswers.pop_front();
    return true;
}

void FakePlatform::postToHost(long long wParam, long long lParam) {
    log.push_back("postToHost " + std::to_string(wParam) + " " + std::to_string(lParam));
    hostPosts.emplace_back(wParam, lParam);
}

void FakePlatform::writeHostOutput(std::string_view text) {
    hostOutput += text;
}

int FakePlatform::count(const std::string& entry) const {
    // Entries are compared whole, so "sendCommand 3" does not count "sendCommand 32786".
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

void FakePlatform::enableMenuItem(int command, bool enabled) {
    menuEnabled[command] = enabled;
}
void FakePlatform::checkMenuItem(int command, bool checked) {
    menuChecked[command] = checked;
}

ItemState FakePlatform::menuItemState(int command) {
    // Disabled wins over checked: an item that is both reads as Grayed. The lookup uses find
    // because operator[] would add a missing command as false, which means disabled.
    auto e = menuEnabled.find(command);
    if (e != menuEnabled.end() && !e->second) return ItemState::Grayed;
    auto c = menuChecked.find(command);
    if (c != menuChecked.end() && c->second) return ItemState::Checked;
    return ItemState::Plain;
}

void FakePlatform::enableControl(int control, bool enabled) {
    controlEnabled[control] = enabled;
}
bool FakePlatform::isControlEnabled(int control) {
    auto it = controlEnabled.find(control);
    return it == controlEnabled.end() || it->second;
}
void FakePlatform::showControl(int control, bool visible) {
    controlVisible[control] = visible;
}
bool FakePlatform::isControlVisible(int control) {
    auto it = controlVisible.find(control);
    return it == controlVisible.end() || it->second;
}
int FakePlatform::comboSelection(int control) {
    auto it = comboSelection_.find(control);
    return it == comboSelection_.end() ? -1 : it->second;
}

bool FakePlatform::createScrollBar(const Rect& where) {
    log.push_back("createScrollBar");
    // A failed creation is still logged but leaves the earlier scroll bar state as it was. A new
    // bar starts hidden until showScrollBar.
    if (failScrollBarCreation) return false;
    scrollBarExists = true;
    scrollBarVisible = false;
    scrollBarRect = where;
    return true;
}
void FakePlatform::destroyScrollBar() {
    log.push_back("destroyScrollBar");
    scrollBarExists = false;
    scrollBarVisible = false;
}
void FakePlatform::moveScrollBar(const Rect& where) {
    scrollBarRect = where;
}
void FakePlatform::showScrollBar(bool visible) {
    scrollBarVisible = visible;
}
void FakePlatform::setScrollRange(int minimum, int maximum) {
    scrollMin = minimum;
    scrollMax = maximum;
}
void FakePlatform::setScrollPos(int position) {
    log.push_back("setScrollPos " + std::to_string(position));
    // Stored as given, without clamping to the range, so a test sees exactly the position the
    // program asked for.
    scrollPos = position;
}

void FakePlatform::invalidateRect(const Rect& region) {
    invalidated.push_back(region);
}
void FakePlatform::invalidateAll() {
    ++invalidatedAll;
}
void FakePlatform::updateWindow() {
    log.push_back("updateWindow");
}

void FakePlatform::resizeMainWindow(int width, int clientHeight) {
    log.push_back("resizeMainWindow " + std::to_string(width) + " " + std::to_string(clientHeight));
    // The frame takes 6 off the width: 700 by 379 gives a client area of 694 by 379, the size a
    // new fake starts with. A clientHeight of 0 selects a fixed 394 by 450 whatever the width.
    client = clientHeight ? Rect{0, 0, width - 6, clientHeight} : Rect{0, 0, 394, 450};
}
void FakePlatform::destroyMainWindow() {
    log.push_back("destroyMainWindow");
    windowDestroyed = true;
}
void FakePlatform::showMainWindow(bool visible) {
    log.push_back(visible ? "showMainWindow 1" : "showMainWindow 0");
    windowVisible = visible;
}
void FakePlatform::showAboutBox() {
    log.push_back("showAboutBox");
}

void FakePlatform::setWindowTimer(int id, int milliseconds) {
    log.push_back("setWindowTimer " + std::to_string(id) + " " + std::to_string(milliseconds));
    // One period per id, so setting a running timer again replaces its period. Nothing here fires
    // a timer.
    timers[id] = milliseconds;
}
void FakePlatform::stopWindowTimer(int id) {
    log.push_back("stopWindowTimer " + std::to_string(id));
    timers.erase(id);
}

bool FakePlatform::createListBox(int control, const Rect& where, bool multipleSelection) {
    log.push_back("createListBox " + std::to_string(control));
    // Creating a box under a number already in use replaces it with an empty one.
    listBoxes[control] = ListBox{where, multipleSelection, {}, {}};
    return true;
}

void FakePlatform::destroyListBox(int control) {
    log.push_back("destroyListBox " + std::to_string(control));
    listBoxes.erase(control);
    // Forgetting the enabled flag makes a later box with the same number start enabled.
    controlEnabled.erase(control);
}

void FakePlatform::clearListBox(int control) {
    auto it = listBoxes.find(control);
    if (it == listBoxes.end()) return;
    it->second.lines.clear();
    it->second.selected.clear();
}

int FakePlatform::addListBoxLine(int control, std::string_view text) {
    auto it = listBoxes.find(control);
    if (it == listBoxes.end()) return -1;
    it->second.lines.emplace_back(text);
    // Lines and flags grow together, which lets one index serve both. The index returned is that
    // of the new line, 0 for the first, and -1 means there is no such box.
    it->second.selected.push_back(false);
    return static_cast<int>(it->second.lines.size()) - 1;
}

void FakePlatform::selectListBoxLine(int control, int line, bool selected) {
    auto it = listBoxes.find(control);
    if (it == listBoxes.end()) return;
    ListBox& box = it->second;
    // A negative line clears the whole selection, whatever `selected` says.
    if (line < 0) {
        std::fill(box.selected.begin(), box.selected.end(), false);
        return;
    }
    if (line >= static_cast<int>(box.lines.size())) return;
    if (!box.multiple && selected) std::fill(box.selected.begin(), box.selected.end(), false);
    box.selected[line] = selected;
}

bool FakePlatform::isListBoxLineSelected(int control, int line) {
    auto it = listBoxes.find(control);
    if (it == listBoxes.end() || line < 0 || line >= static_cast<int>(it->second.selected.size()))
        return false;
    return it->second.selected[line];
}

int FakePlatform::listBoxSelection(int control) {
    auto it = listBoxes.find(control);
    if (it == listBoxes.end()) return -1;
    // Gives the lowest selected line, so in a multiple-selection box the others have to be asked
    // for one by one.
    for (std::size_t i = 0; i < it->second.selected.size(); ++i)
        if (it->second.selected[i]) return static_cast<int>(i);
    return -1;
}

bool FakePlatform::clickListBoxLine(int control, int line) {
    auto it = listBoxes.find(control);
    // The range is checked before selectListBoxLine is called, because that would take a negative
    // line as a request to clear everything. A click changes only the selection; no command is
    // sent for it.
    if (it == listBoxes.end() || line < 0 || line >= static_cast<int>(it->second.lines.size())) return false;
    ListBox& box = it->second;
    if (box.multiple)
        box.selected[line] = !box.selected[line];
    else
        selectListBoxLine(control, line, true);
    return true;
}
