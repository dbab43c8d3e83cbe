// A recording platform for core tests. It logs every call, answers message boxes and file
// dialogs from queues (a box with no queued answer fails the test), and can hand sent or
// posted commands to a handler.
#pragma once

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ShownBox {
    std::string text;
    std::string caption;
    BoxIcon icon;
    BoxButtons buttons;
};

class FakePlatform : public Platform {
  public:
    FakePlatform();           // installs itself
    ~FakePlatform() override; // uninstalls itself

    // The view's functions, which the fake installs as the view hooks while it is installed.
    void refreshView();
    void resetScroll();
    void invalidateView(bool update);
    void refreshHover();
    int messageBox(std::string_view text, std::string_view caption, BoxIcon icon,
                   BoxButtons buttons) override;
    void sendCommand(int command) override;
    void postCommand(int command) override;
    void selectComboItem(int control, int index) override;
    void focusMainWindow() override;
    void setWindowTitle(std::string_view title) override;
    Size primaryDisplaySize() override { return display; }
    bool chooseOpenFile(std::string_view startDir, ChosenFile& chosen) override;
    bool chooseSaveFile(std::string_view startDir, ChosenFile& chosen) override;
    bool chooseExportFile(std::string_view startDir, std::string_view suggestedName,
                          ChosenFile& chosen) override;
    void enableMenuItem(int command, bool enabled) override;
    void checkMenuItem(int command, bool checked) override;
    ItemState menuItemState(int command) override;
    bool hasMenu() override { return menu; }
    void enableControl(int control, bool enabled) override;
    bool isControlEnabled(int control) override;
    void showControl(int control, bool visible) override;
    bool isControlVisible(int control) override;
    int comboSelection(int control) override;
    bool createScrollBar(const Rect& where) override;
    void destroyScrollBar() override;
    void moveScrollBar(const Rect& where) override;
    void showScrollBar(bool visible) override;
    void setScrollRange(int minimum, int maximum) override;
    void setScrollPos(int position) override;
    Rect clientRect() override { return client; }
    void invalidateRect(const Rect& region) override;
    void invalidateAll() override;
    void updateWindow() override;
    void resizeMainWindow(int width, int clientHeight) override;
    void destroyMainWindow() override;
    void showMainWindow(bool visible) override;
    void showAboutBox() override;
    void postToHost(long long wParam, long long lParam) override;
    void writeHostOutput(std::string_view text) override;
    double hostOutputStalledSeconds() override { return outputStalledSeconds; }
    bool isModalOpen() override { return modalOpen; }
    void dismissModals() override { ++modalsDismissed; }
    void setWindowTimer(int id, int milliseconds) override;
    void stopWindowTimer(int id) override;
    bool createListBox(int control, const Rect& where, bool multipleSelection) override;
    void destroyListBox(int control) override;
    bool listBoxExists(int control) override { return listBoxes.count(control) != 0; }
    void clearListBox(int control) override;
    int addListBoxLine(int control, std::string_view text) override;
    void selectListBoxLine(int control, int line, bool selected) override;
    bool isListBoxLineSelected(int control, int line) override;
    int listBoxSelection(int control) override;

    // How many times a logged call such as "refreshView" or "sendCommand 32786" was made.
    int count(const std::string& entry) const;
    void clearLog() {
        log.clear();
        invalidated.clear();
        invalidatedAll = 0;
    }

    std::vector<std::string> log;       // every call, in order, e.g. "invalidateView 1"
    std::vector<ShownBox> boxes;        // every message box shown
    std::deque<int> boxAnswers;         // answers for the next boxes
    std::vector<int> sentCommands;      // sent and posted commands, in order
    std::function<void(int)> onCommand; // runs a sent command (posted ones run at once too)
    std::map<int, int> comboSelection_; // control -> selected index
    std::string title;
    Size display{1920, 1080};
    std::deque<ChosenFile> openAnswers; // an empty deque means the user cancels
    std::deque<ChosenFile> saveAnswers;
    std::deque<ChosenFile> exportAnswers;       // the export dialog's; empty: the user cancels
    std::vector<std::string> exportSuggestions; // the names the export dialog suggested
    std::vector<std::string> dialogStartDirs;
    std::vector<std::pair<long long, long long>> hostPosts;

    // Window state that the primitives change; read by tests.
    bool menu = true;
    std::map<int, bool> menuEnabled; // missing: enabled, as the menu resource starts
    std::map<int, bool> menuChecked;
    std::map<int, bool> controlEnabled; // missing: enabled
    std::map<int, bool> controlVisible; // missing: visible
    bool scrollBarExists = false;
    bool scrollBarVisible = false;
    bool failScrollBarCreation = false;
    Rect scrollBarRect;
    int scrollMin = 0, scrollMax = 0, scrollPos = 0;
    Rect client{0, 0, 694, 379};
    std::vector<Rect> invalidated; // regions since the last clearLog()
    int invalidatedAll = 0;
    bool windowDestroyed = false;
    bool windowVisible = true;

    // Hooks that let a test run the real view code instead of only logging the call.
    std::function<void()> onRefreshView;
    std::function<void()> onResetScroll;
    std::function<void(bool)> onInvalidateView;
    std::string hostOutput;
    double outputStalledSeconds = 0; // how long the host has read nothing of hostOutput
    bool modalOpen = false;          // a box or dialog is open
    int modalsDismissed = 0;
    std::map<int, int> timers; // running window timers: id -> period in ms

    // The card screens' list boxes by control number.
    struct ListBox {
        Rect where;
        bool multiple = false;
        std::vector<std::string> lines;
        std::vector<bool> selected;
    };
    std::map<int, ListBox> listBoxes;
    // The user clicks line `line` of a list box: single selection selects it alone, multiple
    // selection toggles it. Returns false when there is no such line.
    bool clickListBoxLine(int control, int line);
};
