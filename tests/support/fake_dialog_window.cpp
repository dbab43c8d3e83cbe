/*
 * Keeps list selections as flags beside the items and plays a whole dialog inside one runDialog
 * call: the handler's onInit, the scripted user, then onDestroy. Each dialog or colour chooser
 * takes the front entry of its queue. One that opens with an empty queue fails the test and is
 * cancelled, and entries left over fail it when the platform is destroyed.
 */
#include "support/fake_dialog_window.h"

#include <gtest/gtest.h>

void FakeDialogWindow::addListItem(int id, std::string_view text) {
    controls[id].items.emplace_back(text);
    controls[id].selected.push_back(false);
}

int FakeDialogWindow::listSelection(int id) {
    const FakeControl& c = controls[id];
    for (std::size_t i = 0; i < c.selected.size(); ++i)
        if (c.selected[i]) return static_cast<int>(i);
    return -1;
}

void FakeDialogWindow::selectListItem(int id, int index) {
    FakeControl& c = controls[id];
    // Resizing and clearing come before the range check, so an index such as -1 leaves nothing
    // selected.
    c.selected.assign(c.items.size(), false);
    if (index >= 0 && index < static_cast<int>(c.items.size())) c.selected[index] = true;
}

bool FakeDialogWindow::isListItemSelected(int id, int index) {
    const FakeControl& c = controls[id];
    return index >= 0 && index < static_cast<int>(c.selected.size()) && c.selected[index];
}

void FakeDialogWindow::setListItemSelected(int id, int index, bool s) {
    FakeControl& c = controls[id];
    if (index >= 0 && index < static_cast<int>(c.selected.size())) c.selected[index] = s;
}

std::vector<std::string> FakeDialogWindow::enabledControls(std::initializer_list<int> among) {
    std::vector<std::string> out;
    for (int id : among)
        if (controls[id].enabled) out.push_back(std::to_string(id));
    return out;
}

DialogPlatform::~DialogPlatform() {
    if (!users.empty()) ADD_FAILURE() << users.size() << " dialog user(s) unused";
    if (!colorAnswers.empty()) ADD_FAILURE() << colorAnswers.size() << " colour answer(s) unused";
}

int DialogPlatform::runDialog(std::string_view name, DialogHandler& handler) {
    log.push_back("runDialog " + std::string(name));
    opened.emplace_back(name);
    if (users.empty()) {
        ADD_FAILURE() << "unexpected dialog " << name;
        return kAnswerCancel;
    }
    // The user leaves the queue before running, so a dialog opened from inside this one takes the
    // next user.
    FakeDialogUser user = std::move(users.front());
    users.pop_front();
    FakeDialogWindow window{std::string(name), handler};
    window.where = initialPosition;
    open = &window;
    handler.onInit(window);
    user(window);
    // end() only stores the result and does not stop the user, so an open dialog shows only here,
    // as a result still below zero.
    if (window.result < 0) {
        ADD_FAILURE() << "the user left dialog " << name << " open";
        window.result = kAnswerCancel;
    }
    handler.onDestroy(window);
    lastPosition = window.where;
    open = nullptr;
    return window.result;
}

bool DialogPlatform::chooseColor(std::uint32_t initial, std::uint32_t customColors[16],
                                 std::uint32_t& chosen) {
    // The custom colours are copied before customChanges alters them. Those changes reach the
    // caller even when the answer is a cancel.
    choosers.push_back({initial, std::vector<std::uint32_t>(customColors, customColors + 16)});
    for (auto [index, color] : customChanges)
        customColors[index] = color;
    customChanges.clear();
    if (colorAnswers.empty()) {
        ADD_FAILURE() << "unexpected colour chooser";
        return false;
    }
    // The wider type keeps -1 apart from the colour FFFFFFFF.
    const long long answer = colorAnswers.front();
    colorAnswers.pop_front();
    if (answer < 0) return false;
    chosen = static_cast<std::uint32_t>(answer);
    return true;
}
