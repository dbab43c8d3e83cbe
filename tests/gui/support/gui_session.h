// Runs the real main window for a GUI test: the program's start-up sequence in a private data
// directory, message boxes and file dialogs answered from scripted queues, and helpers that
// drive the window the way a user does.
#pragma once

#include "app/qt/main_window_qt.h"
#include "platform/qt/dialog_script.h"

#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class TemplateDialog;

class GuiSession {
  public:
    // A fresh data directory with an empty configuration home; nothing started yet.
    GuiSession();
    // Destroys the window when it still exists and returns the program's state to its start.
    ~GuiSession();

    // Writes a file into the data directory; returns its full path.
    std::string writeFile(const std::string& name, const std::string& bytes);
    // Starts the editor with this command line. Stand-alone, the About box that opens first
    // is checked and closed with OK.
    void start(const std::string& commandLine = "");

    // Starts the editor on `system` (the bytes of test.bss in the data directory), opened by
    // the bookmark at `auction` ("001C1N": the conditions and the calls), in Editor mode.
    void startAtBookmark(const std::string& system, const std::string& auction, bool constructive = false);

    MainWindow& window() { return *m_window; }
    std::filesystem::path dataDir() const { return m_dir / "data"; }
    int quits = 0; // how many times the window posted the quit message

    std::unique_ptr<MainWindow> m_window;

  private:
    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
    std::string m_savedConfig;
    bool m_hadConfig = false;
};

// Fires a menu command through its action; fails when the action is missing or grayed.
void triggerCommand(MainWindow& window, int command);
// Clicks a child control (button) by control number; fails when it is missing, hidden or
// disabled.
void clickControl(MainWindow& window, int control);
// Picks item `index` of a filter box as a user would.
void chooseComboItem(MainWindow& window, int control, int index);
// Arranges for the next modal dialog to be checked for `caption` and closed by clicking its
// control `buttonId`; the flag becomes true when that happened.
std::shared_ptr<bool> closeNextModal(const QString& caption, int buttonId);

// Queues `driver` for the next template dialog (Define, Colours, ...): it runs once the
// dialog is up and must end it.
void driveNextDialog(std::function<void(TemplateDialog&)> driver);
// Queues a driver that checks the next template dialog's caption and closes it with its
// control `button`; the flag becomes true when that happened.
std::shared_ptr<bool> answerNextDialog(const QString& caption, int button);

// With VANTREL_SCREENSHOTS naming a directory, writes a picture of `widget` there as NAME.png, to
// be looked at; otherwise does nothing.
void saveShot(QWidget& widget, const QString& name);

// Whether a menu item's enabled state agrees with `enabled` and its check mark with
// `checked` (-1: not looked at); `why` says what differs.
bool itemState(MainWindow& window, int command, bool enabled, int checked, QString& why);

#define FIRE(window, command)                                                                                \
    do {                                                                                                     \
        triggerCommand(window, command);                                                                     \
        if (QTest::currentTestFailed()) return;                                                              \
    } while (0)

#define CLICK(window, control)                                                                               \
    do {                                                                                                     \
        clickControl(window, control);                                                                       \
        if (QTest::currentTestFailed()) return;                                                              \
    } while (0)
