// A dialog window for core tests: controls held as plain records by control number, created
// when first touched, and a platform whose runDialog runs a handler against such a window
// with scripted users, one for each dialog that opens.
#pragma once

#include "platform/dialog_window.h"
#include "support/fake_platform.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeControl {
    Rect rect;
    bool enabled = true;
    bool visible = true;
    std::string text;
    int limit = -1;
    bool checked = false;
    std::vector<std::string> items;
    std::vector<bool> selected;
};

class FakeDialogWindow : public DialogWindow {
  public:
    FakeDialogWindow(std::string name, DialogHandler& handler) : name(std::move(name)), handler(handler) {}

    Point position() override { return where; }
    void moveTo(int left, int top) override { where = {left, top}, moved = true; }
    Size clientSize() override { return client; }
    void resizeClient(int width, int height) override { client = {width, height}; }
    void invalidate() override { ++invalidations; }
    void end(int r) override { result = r; }
    Rect controlRect(int id) override { return controls[id].rect; }
    void moveControl(int id, const Rect& r) override { controls[id].rect = r; }
    void enableControl(int id, bool enabled) override { controls[id].enabled = enabled; }
    bool isControlEnabled(int id) override { return controls[id].enabled; }
    void focusControl(int id) override { focused = id; }
    void showControl(int id, bool visible) override { controls[id].visible = visible; }
    bool isControlVisible(int id) override { return controls[id].visible; }
    void setControlText(int id, std::string_view bytes) override { controls[id].text = bytes; }
    std::string controlText(int id) override { return controls[id].text; }
    void limitText(int id, int bytes) override { controls[id].limit = bytes; }
    void setChecked(int id, bool c) override { controls[id].checked = c; }
    bool isChecked(int id) override { return controls[id].checked; }
    void addListItem(int id, std::string_view text) override;
    void clearList(int id) override { controls[id].items.clear(), controls[id].selected.clear(); }
    int listCount(int id) override { return static_cast<int>(controls[id].items.size()); }
    int listSelection(int id) override;
    void selectListItem(int id, int index) override;
    bool isListItemSelected(int id, int index) override;
    void setListItemSelected(int id, int index, bool s) override;

    // What a user does: each goes through the handler as the real window would send it.
    void press(int button) { handler.onCommand(*this, button, kNotifyClicked); }
    void pick(int list, int index) {
        selectListItem(list, index);
        handler.onCommand(*this, list, kNotifySelectionChanged);
    }
    void type(int edit, std::string bytes) { controls[edit].text = std::move(bytes); }
    std::vector<std::string> enabledControls(std::initializer_list<int> among);

    std::string name;
    DialogHandler& handler;
    std::map<int, FakeControl> controls;
    Point where{0, 0};
    bool moved = false;
    Size client{620, 213};
    int invalidations = 0;
    int focused = -1;
    int result = -1; // -1 while open
};

// The user of one dialog: acts on the window; must end it (otherwise the test fails).
using FakeDialogUser = std::function<void(FakeDialogWindow&)>;

class DialogPlatform : public FakePlatform {
  public:
    ~DialogPlatform() override;
    int runDialog(std::string_view name, DialogHandler& handler) override;
    bool chooseColor(std::uint32_t initial, std::uint32_t customColors[16], std::uint32_t& chosen) override;

    std::deque<FakeDialogUser> users; // one per dialog that opens
    std::vector<std::string> opened;  // template names, in order
    Point lastPosition{0, 0};         // where the last dialog was when it went
    // Positions a dialog is at when it opens before anything moves it (as the system places it).
    Point initialPosition{0, 0};
    // The window of the dialog that is open, for checks inside a user.
    FakeDialogWindow* open = nullptr;

    // The colour chooser: answers (-1 cancels), and what each opening was given.
    std::deque<long long> colorAnswers;
    struct ChooserCall {
        std::uint32_t initial;
        std::vector<std::uint32_t> customColors;
    };
    std::vector<ChooserCall> choosers;
    // Custom colours the user sets in the next chooser: index -> colour.
    std::map<int, std::uint32_t> customChanges;
};
