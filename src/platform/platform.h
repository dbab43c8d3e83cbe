// What the program's own code needs of the window system, behind one small interface.
// The Qt main window implements it; tests install a recording fake. Model, file, card and
// host code reach the window only through `platform()`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DialogHandler;

// Message-box captions, icons, buttons and results.
constexpr const char* kCaptionError = "Error";
constexpr const char* kCaptionMessage = "Message";
constexpr const char* kCaptionConfirm = "Confirm";

enum class BoxIcon { Warning, Question, Information };
// OverwriteCancel: "Overwrite" answers kAnswerOk; Cancel, the default, kAnswerCancel.
// MergeCancel: the buttons "Merge" (answer kAnswerOk) and "Cancel", the default.
enum class BoxButtons { Ok, YesNo, YesNoCancel, OverwriteCancel, MergeCancel };

constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// State of a menu item as the keyboard handler sees it.
enum class ItemState { Plain, Grayed, Checked };

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

// What a file dialog returns: the full path and the file name part.
struct ChosenFile {
    std::string path;
    std::string name;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // A modal message box owned by the main window; returns kAnswerOk/Yes/No/Cancel.
    virtual int messageBox(std::string_view text, std::string_view caption, BoxIcon icon,
                           BoxButtons buttons) = 0;

    // Runs a command of the main window now (send) or after the current message (post).
    virtual void sendCommand(int command) = 0;
    virtual void postCommand(int command) = 0;

    // The filter boxes (controls 1029 and 1030).
    virtual void selectComboItem(int control, int index) = 0;

    // Keyboard focus to the main window.
    virtual void focusMainWindow() = 0;
    virtual void setWindowTitle(std::string_view title) = 0;

    // The primary display's full-screen client size.
    virtual Size primaryDisplaySize() = 0;

    // File dialogs; false when the user cancels. `startDir` may be empty.
    virtual bool chooseOpenFile(std::string_view startDir, ChosenFile& chosen) = 0;
    virtual bool chooseSaveFile(std::string_view startDir, ChosenFile& chosen) = 0;

    // The save dialog for a file the program exports (a web page), starting in `startDir`
    // with `suggestedName`; false when the user cancels. Without a window there is none.
    virtual bool chooseExportFile(std::string_view startDir, std::string_view suggestedName,
                                  ChosenFile& chosen) {
        return false;
    }

    // The export dialog of the system book, which lists HTML and PDF: `type` receives the
    // type picked in its list ("pdf"; empty for HTML or where no list is offered).
    virtual bool chooseBookFile(std::string_view startDir, std::string_view suggestedName, ChosenFile& chosen,
                                std::string& type) {
        type.clear();
        return chooseExportFile(startDir, suggestedName, chosen);
    }

    // Save As with `suggestedName` proposed as the file name, and the open dialog of Merge
    // (titled "Merge"); by default the plain save and open dialogs.
    virtual bool chooseSaveFileNamed(std::string_view startDir, std::string_view suggestedName,
                                     ChosenFile& chosen) {
        return chooseSaveFile(startDir, chosen);
    }
    virtual bool chooseMergeFile(std::string_view startDir, ChosenFile& chosen) {
        return chooseOpenFile(startDir, chosen);
    }

    // The view's options (zoom, four-colour suits) changed: the window lays itself out and
    // repaints for them. Without a window there is nothing to do.
    virtual void applyViewOptions() {}

    // Says briefly what a command did, in the main window's message line: below the view,
    // covering nothing, gone by itself. Without a window nobody is told.
    virtual void showStatusMessage(std::string_view text) {}

    // Menu items (by command number) and child controls (by control number).
    virtual void enableMenuItem(int command, bool enabled) = 0; // MF_ENABLED / MF_GRAYED
    virtual void checkMenuItem(int command, bool checked) = 0;
    virtual ItemState menuItemState(int command) = 0; // Grayed wins over Checked
    // The item's text, with '&' before its mnemonic (Edit > Undo names the step it takes back).
    virtual void setMenuItemText(int command, std::string_view text) {}
    virtual bool hasMenu() = 0;
    virtual void enableControl(int control, bool enabled) = 0;
    virtual bool isControlEnabled(int control) = 0;
    virtual void showControl(int control, bool visible) = 0;
    virtual bool isControlVisible(int control) = 0;
    virtual int comboSelection(int control) = 0; // -1 when nothing is selected

    // The scroll bar of the continuation list (control 1025).
    virtual bool createScrollBar(const Rect& where) = 0; // created hidden; false on failure
    virtual void destroyScrollBar() = 0;
    virtual void moveScrollBar(const Rect& where) = 0;
    virtual void showScrollBar(bool visible) = 0;
    virtual void setScrollRange(int minimum, int maximum) = 0;
    virtual void setScrollPos(int position) = 0;

    // The main window's client area and repainting.
    virtual Rect clientRect() = 0;
    virtual void invalidateRect(const Rect& region) = 0; // without erasing
    virtual void invalidateAll() = 0;                    // the whole client area, erased
    virtual void updateWindow() = 0;

    // The main window itself.
    virtual void resizeMainWindow(int width, int clientHeight) = 0; // 0 height: outer 400 x 500
    virtual void destroyMainWindow() = 0;
    virtual void showMainWindow(bool visible) = 0;
    virtual void showAboutBox() = 0;

    // The host link's carriers: a message posted to the host, and text on standard output.
    virtual void postToHost(long long wParam, long long lParam) = 0;
    virtual void writeHostOutput(std::string_view text) = 0;
    // How long, in seconds, text for the host has waited without the host taking a byte of it
    // from standard output; 0 when nothing waits.
    virtual double hostOutputStalledSeconds() { return 0; }

    // Whether a modal box or dialog is open (running its own event loop over the window).
    virtual bool isModalOpen() { return false; }
    // Closes every open box and dialog as if dismissed (Cancel, No, OK), and answers every one
    // that opens from then on at once: nobody is there any more to answer them.
    virtual void dismissModals() {}

    // The main window's handle: the number the host knows it by (its message port).
    virtual long long windowHandle() { return 1; }
    // The main window's timers (timer 1 runs only while hosted).
    virtual void setWindowTimer(int id, int milliseconds) {}
    virtual void stopWindowTimer(int id) {}
    // Mouse capture by the view, the pointer in client coordinates, and whether the pointer
    // lies over the view itself (nothing else on top of it).
    virtual void captureMouse() {}
    virtual void releaseMouseCapture() {}
    virtual Point cursorPosition() { return {-1, -1}; }
    virtual bool isPointerOverView() { return false; }
    // Whether one of the view's child controls (a button, a filter box, the scroll bar) lies
    // at the client point: there the pointer is not over the view itself.
    virtual bool isChildControlAt(Point client) { return false; }

    // Runs the dialog of template `name` (DESCRIBEBID, COLORS, ...) modally, owned by the main
    // window, with `handler` doing its work (platform/dialog_window.h); returns the result the
    // handler ended it with. Without a window it is not shown and answers Cancel.
    virtual int runDialog(std::string_view name, DialogHandler& handler) { return kAnswerCancel; }
    // The colour chooser, owned by the open dialog, starting at `initial` (red in the low
    // byte, then green, then blue) with the 16 custom colours of `customColors`, which take
    // back what the user changed there. False when the user cancels.
    virtual bool chooseColor(std::uint32_t initial, std::uint32_t customColors[16], std::uint32_t& chosen) {
        return false;
    }
    // List boxes of the card screens, children of the main window known by control number.
    // A click selects one line, or with `multipleSelection` toggles one; the user's changes
    // (never the program's) reach onCommand with notification 1. Enabled and shown through
    // enableControl and showControl. Lines are numbered from 0; -1 means none.
    virtual bool createListBox(int control, const Rect& where, bool multipleSelection) { return false; }
    virtual void destroyListBox(int control) {}
    virtual bool listBoxExists(int control) { return false; }
    virtual void clearListBox(int control) {}
    virtual int addListBoxLine(int control, std::string_view text) { return -1; } // the new line
    virtual void selectListBoxLine(int control, int line, bool selected) {}
    virtual bool isListBoxLineSelected(int control, int line) { return false; }
    virtual int listBoxSelection(int control) { return -1; } // the first selected line

    // Opens `url` as the desktop opens such an address (a page in the browser); false when
    // nothing could. Without a window nothing is opened.
    virtual bool openUrl(std::string_view url) { return false; }
};

// The installed platform. Before one is installed a silent one answers (every box Cancel,
// every dialog cancelled), so that code run without a window never blocks.
Platform& platform();
// Installs `p` (not owned); nullptr returns to the silent platform.
void installPlatform(Platform* p);
