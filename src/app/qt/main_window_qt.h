// The main window on Qt. It implements the platform interface for the program's own code and
// forwards every event to the handlers of the core (commands, keys, closing, the view, the
// host link); it holds no editing logic of its own.
//
// The client area is the view widget: at least 694 x 379 pixels in the editor layout and
// 394 x 450 in the viewer layout, with the menu bar above it, outside the client area. The
// window can be resized and maximised; the size each layout was left at is kept in
// viewOptions (view/view_options.h) and comes back when the layout is shown again. Child controls are
// kept by control number: the seven command buttons, the two filter boxes and the scroll bar.
#pragma once

#include "platform/platform.h"
#include "view/qt/bidding_view.h"

#include <QMainWindow>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class HostOutput;
class HostSender;
class KeyboardOverlay;
class QAction;
class QComboBox;
class QPushButton;
class QScrollBar;
class QSocketNotifier;
class QTimer;

// Fills the whole hook table (model/upper_hooks.h) once: what the core holds (installCoreHooks),
// then the window's own parts: the title's modified mark after every refresh, the view's
// back buffer, the card painters, the brushes the Colours dialog rebuilds and the File menu's
// recent files. The window calls it when it is made.
void installUpperHooks();

class MainWindow : public QMainWindow, public Platform {
    Q_OBJECT
  public:
    // Installs itself as the platform; the window itself is made by create().
    MainWindow();
    ~MainWindow() override;

    // The creation handler: completes the start-up (announcement, start-up file, bookmark or
    // title), gives the client area its height, builds the controls, applies the viewer
    // layout when due, synchronises the filters and refreshes the view.
    void create();
    // Listens on our message port for the host's messages (hosted only); false with a reason.
    bool openHostPort(std::string& error);
    // Waits up to `timeoutMs` for the texts and messages to the host that its full pipe or
    // queue held back (not at all when the host is gone); run before the program ends. True
    // when none is left.
    bool flushHostMessages(int timeoutMs);
    // Whether the window has been destroyed (Exit, the close box, the host).
    bool isDestroyed() const { return m_destroyed; }

    QAction* action(int command) const;
    // The File menu's items for the recent files, the latest first (none while the list is empty).
    const std::vector<QAction*>& recentFileActions() const { return m_recentActions; }
    // Lists the recent files in the File menu anew, between Merge... and Exit.
    void listRecentFiles();
    QWidget* control(int number) const;
    BiddingView* view() const { return m_view; }
    KeyboardOverlay* keyboardOverlay() const { return m_overlay; }
    // How long a typed call waits for its next key, and how long a message stays, in ms.
    int typingPauseMs = 1500;
    int messageMs = 3000;
    // What "post the quit message" does; by default the application's event loop ends.
    std::function<void()> quit;
    // Run when the window is being destroyed, before the shutdown frees the system.
    std::function<void()> beforeShutdown;
    // Told of every command the window runs, before it runs (menu, buttons, keys, sent and
    // posted commands); for tests.
    std::function<void(int)> commandRan;
    // Told of every message from the host (before its record runs or waits).
    std::function<void()> hostMessageArrived;

    // Platform.
    int messageBox(std::string_view text, std::string_view caption, BoxIcon icon,
                   BoxButtons buttons) override;
    void sendCommand(int command) override;
    void postCommand(int command) override;
    void selectComboItem(int control, int index) override;
    void focusMainWindow() override;
    void setWindowTitle(std::string_view title) override;
    Size primaryDisplaySize() override;
    bool chooseOpenFile(std::string_view startDir, ChosenFile& chosen) override;
    bool chooseSaveFile(std::string_view startDir, ChosenFile& chosen) override;
    bool chooseExportFile(std::string_view startDir, std::string_view suggestedName,
                          ChosenFile& chosen) override;
    bool chooseBookFile(std::string_view startDir, std::string_view suggestedName, ChosenFile& chosen,
                        std::string& type) override;
    bool chooseSaveFileNamed(std::string_view startDir, std::string_view suggestedName,
                             ChosenFile& chosen) override;
    bool chooseMergeFile(std::string_view startDir, ChosenFile& chosen) override;
    void showStatusMessage(std::string_view text) override;
    void applyViewOptions() override;
    // How long a message stays in the message line, in ms.
    int statusMessageMs = 6000;
    // The title shows whether the system has unsaved changes (the desktop's modified mark);
    // a new current call is told to assistive technology as the focus.
    void updateModifiedMark();
    // The title as the program set it, without the modified mark.
    QString plainTitle() const { return m_plainTitle; }
    void enableMenuItem(int command, bool enabled) override;
    void checkMenuItem(int command, bool checked) override;
    ItemState menuItemState(int command) override;
    void setMenuItemText(int command, std::string_view text) override;
    bool hasMenu() override;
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
    Rect clientRect() override;
    void invalidateRect(const Rect& region) override;
    void invalidateAll() override;
    void updateWindow() override;
    void resizeMainWindow(int width, int clientHeight) override;
    void destroyMainWindow() override;
    void showMainWindow(bool visible) override;
    void showAboutBox() override;
    void postToHost(long long wParam, long long lParam) override;
    void writeHostOutput(std::string_view text) override;
    double hostOutputStalledSeconds() override;
    bool isModalOpen() override;
    void dismissModals() override;
    long long windowHandle() override;
    void setWindowTimer(int id, int milliseconds) override;
    void stopWindowTimer(int id) override;
    void captureMouse() override;
    void releaseMouseCapture() override;
    Point cursorPosition() override;
    bool isPointerOverView() override;
    bool isChildControlAt(Point client) override;
    int runDialog(std::string_view name, DialogHandler& handler) override;
    bool chooseColor(std::uint32_t initial, std::uint32_t customColors[16], std::uint32_t& chosen) override;
    // The card screens' list boxes (main_window_lists_qt.cpp).
    bool createListBox(int control, const Rect& where, bool multipleSelection) override;
    void destroyListBox(int control) override;
    bool listBoxExists(int control) override;
    void clearListBox(int control) override;
    int addListBoxLine(int control, std::string_view text) override;
    void selectListBoxLine(int control, int line, bool selected) override;
    bool isListBoxLineSelected(int control, int line) override;
    int listBoxSelection(int control) override;
    bool openUrl(std::string_view url) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildMenu();
    void buildControls();
    void runCommand(int number, long long control, int notification);
    void readHostPort();
    // The open (forSaving false) or save file dialog, or its scripted answer in tests.
    bool chooseFile(bool forSaving, const char* title, std::string_view startDir,
                    std::string_view proposedName, ChosenFile& chosen);
    // Watches the sender's socket for writability while messages to the host wait.
    void watchHostSender();
    // Watches standard output for writability while text for the host waits.
    void watchHostOutput();
    // Makes (width, height) the client area's least size in the editor or the viewer layout,
    // and gives the view the size that layout was left at (at least that).
    void fitToClient(int width, int height, bool editorLayout);
    // After the view changed its size: the buttons keep to its bottom, the list and its scroll
    // bar follow, and the size is remembered for the layout.
    void onViewResized();
    // After a key or a command: the message line and the ring follow the keyboard's state.
    void updateKeyboardFeedback();
    void announceFocusIfMoved();

    BiddingView* m_view = nullptr;
    KeyboardOverlay* m_overlay = nullptr;
    // The keyboard's timers have no parent: the window's children hold only the host's timer.
    std::unique_ptr<QTimer> m_typingPause;
    std::unique_ptr<QTimer> m_messageTimer;
    std::map<int, QAction*> m_actions;
    std::vector<QAction*> m_recentActions; // with the separators around them in m_recentSeparators
    std::vector<QAction*> m_recentSeparators;
    std::map<int, bool> m_checked; // check marks as the program set them
    std::map<int, QWidget*> m_controls;
    QScrollBar* m_scrollBar = nullptr;
    std::map<int, QTimer*> m_timers;
    int m_hostPort = -1;
    QSocketNotifier* m_hostNotifier = nullptr;
    std::unique_ptr<HostSender> m_hostSender;
    QSocketNotifier* m_sendNotifier = nullptr;
    std::unique_ptr<HostOutput> m_hostOutput;
    QSocketNotifier* m_outputNotifier = nullptr;
    bool m_hostGone = false;           // the time-out ended the editor: nobody waits for its last words
    const void* m_announced = nullptr; // the current call assistive technology was told of
    int m_announcedFocus = -1;         // and the index of the focused item it was told of
    QString m_plainTitle;
    QString m_title; // m_plainTitle with "[*]" doubled, ready for the mark
    // Places a control at `where` in the view's coordinates, zoomed, and keeps that place for
    // the next change of zoom.
    void placeControl(int number, const QRect& where);
    QFont zoomedControlFont() const;
    QSize leastWidgetSize() const;

    std::map<int, QRect> m_places; // each control's place in the view's coordinates
    QSize m_leastClient;
    bool m_editorLayout = true;
    bool m_created = false;
    bool m_destroyed = false;
};

// The About box, dialog 103, shown modally over `owner` (none at start-up). Unattended it is
// shown and closed at once.
void runAboutBox(QWidget* owner);
