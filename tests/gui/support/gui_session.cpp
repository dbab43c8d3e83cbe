/*
 * Runs the real main window against a private temporary directory and acts on it as a user would.
 * A GuiSession resets the program's global state and redirects the working directory and
 * configuration home, and its destructor puts them back; the window itself is created by start(),
 * so files and settings that a run should find are written before that call. The helpers first
 * check that a control can be used, then operate it. Dialog answers are arranged before the action
 * that opens the dialog: closeNextModal looks for the dialog by timer, while driveNextDialog and
 * answerNextDialog queue drivers in the shared dialog script.
 */
#include "support/gui_session.h"

#include "app/ini_file.h"
#include "app/qt/editor_main.h"
#include "model/editor_state.h"
#include "platform/qt/dialog_builder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include "dialogs/dialog_state.h"
#include "view/view_options.h"
#include "view/view_state.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

GuiSession::GuiSession() {
    resetEditorState();
    resetViewState();
    resetDialogState();
    viewOptions = ViewOptions{};
    dialogScript().clear();
    dialogScript().mode = DialogScript::Mode::Scripted;
    // mkdtemp overwrites the six X's with the name it picks, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/vantrel-gui-XXXXXX";
    m_dir = mkdtemp(pattern);
    fs::create_directories(dataDir());
    fs::create_directories(m_dir / "config");
    m_previous = fs::current_path();
    // Relative file names now resolve inside the data directory; the directory before it is kept
    // for the destructor.
    fs::current_path(dataDir());
    // The value is copied because the setenv below may invalidate getenv's pointer. The flag tells
    // a variable that was unset from one that was set but empty.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_savedConfig = old, m_hadConfig = true;
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
}

// The window goes first, while the state it works on is still in place. The working directory is
// left before the tree that contains it is removed.
GuiSession::~GuiSession() {
    // Exit may already have destroyed the window while the object lives on, so the pointer alone
    // does not tell.
    if (m_window && !m_window->isDestroyed()) m_window->destroyMainWindow();
    m_window.reset();
    resetEditorState();
    resetViewState();
    resetDialogState();
    viewOptions = ViewOptions{};
    fs::current_path(m_previous);
    if (m_hadConfig)
        setenv("XDG_CONFIG_HOME", m_savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // With an error code remove_all reports failure instead of throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

// The name may include subfolders, which are created. Binary mode keeps the \r\n line ends as
// given, and the temporary stream closes at the end of its statement, so the bytes are written
// before the path is returned.
std::string GuiSession::writeFile(const std::string& name, const std::string& bytes) {
    const fs::path path = dataDir() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Can be called again in one session for a restart: the new window replaces the old one, while the
// data directory and the quit count carry over.
void GuiSession::start(const std::string& commandLine) {
    m_window = std::make_unique<MainWindow>();
    m_window->quit = [this] { ++quits; };
    // rfind with position 0 matches only at the very start, so "-B..." is not stand-alone, while
    // an empty command line is.
    const bool standAlone = commandLine.rfind("-B", 0) != 0;
    // Arranged before startEditor because the box opens and closes within that call; the flag is
    // read right after it.
    std::shared_ptr<bool> aboutClosed = standAlone ? closeNextModal("About Vantrel", 1) : nullptr;
    startEditor(*m_window, commandLine);
    if (standAlone) QVERIFY2(*aboutClosed, "the About box did not open at start-up");
    if (m_window->isDestroyed()) return;
    m_window->activateWindow();
    // Shortcut keys sent by a test take effect only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// The settings are written before start(), which is when the bookmark is read.
void GuiSession::startAtBookmark(const std::string& system, const std::string& auction, bool constructive) {
    const std::string path = writeFile("test.bss", system);
    const std::string ini = (dataDir() / "quorlin.ini").string();
    writeIniValue(ini, "SETTINGS", "CONSTRUCTIVE", constructive ? "Y" : "N");
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "test.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", path);
    writeIniValue(ini, "BOOKMARK", "AUCTION", auction);
    start("");
}

// A failed check returns from this function only, not from the test; FIRE adds the return that
// stops the caller too.
void triggerCommand(MainWindow& window, int command) {
    QAction* action = window.action(command);
    QVERIFY2(action, qPrintable(QString("no menu item for command %1").arg(command)));
    QVERIFY2(action->isEnabled(),
             qPrintable(QString("menu item %1 (%2) is grayed").arg(command).arg(action->text())));
    action->trigger();
}

void clickControl(MainWindow& window, int control) {
    // The cast gives null for a missing control and for one that is no button, so one check covers
    // both.
    auto* button = qobject_cast<QAbstractButton*>(window.control(control));
    QVERIFY2(button, qPrintable(QString("no button %1").arg(control)));
    QVERIFY2(button->isVisible(), qPrintable(QString("button %1 is hidden").arg(control)));
    QVERIFY2(button->isEnabled(), qPrintable(QString("button %1 is disabled").arg(control)));
    QTest::mouseClick(button, Qt::LeftButton);
}

void chooseComboItem(MainWindow& window, int control, int index) {
    auto* box = qobject_cast<QComboBox*>(window.control(control));
    QVERIFY2(box, qPrintable(QString("no filter box %1").arg(control)));
    QVERIFY2(box->isVisible(), qPrintable(QString("filter box %1 is hidden").arg(control)));
    // Keyboard selection on the closed box, as a user picks an item without the list.
    box->setFocus();
    // Home selects entry 0 and each Down moves on by one, so index 2 takes Home and two Downs. The
    // comparison at the end catches a list that is too short.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), index);
}

namespace {

// Each arrangement supersedes the one before, so a dialog that never came cannot leave a
// search running into the next test.
int modalSearch = 0;

// Looks once at the next turn of the event loop, then up to 200 times more at 10 ms intervals,
// about two seconds. The lambda copies its values because this function has returned by the time
// the timer fires.
void closeModalSoon(const QString& caption, int buttonId, std::shared_ptr<bool> seen, int search,
                    int triesLeft) {
    QTimer::singleShot(triesLeft == 200 ? 0 : 10, [=] {
        if (search != modalSearch) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // The dialog may not be up yet; look again for a while (the test fails if it never is).
            if (triesLeft > 0) closeModalSoon(caption, buttonId, seen, search, triesLeft - 1);
            return;
        }
        // Another dialog's caption ends the search with the flag still false, which the caller's
        // check then reports.
        if (modal->windowTitle() != caption) return;
        auto* button = modal->findChild<QAbstractButton*>(QString("control_%1").arg(buttonId));
        if (!button) return;
        *seen = true;
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

} // namespace

std::shared_ptr<bool> closeNextModal(const QString& caption, int buttonId) {
    auto seen = std::make_shared<bool>(false);
    closeModalSoon(caption, buttonId, seen, ++modalSearch, 200);
    return seen;
}

bool itemState(MainWindow& window, int command, bool enabled, int checked, QString& why) {
    QAction* action = window.action(command);
    if (!action) {
        why = QString("no item %1").arg(command);
        return false;
    }
    // Differences are put into `why` and not failed here, so the caller can give them as the
    // message of its own check. On agreement `why` is left untouched.
    if (action->isEnabled() != enabled) {
        why = QString("item %1 (%2) is %3")
                  .arg(command)
                  .arg(action->text(), action->isEnabled() ? "enabled" : "grayed");
        return false;
    }
    // The check mark itself: menuItemState reports a grayed item as grayed whatever its mark.
    if (checked >= 0 && action->isChecked() != (checked == 1)) {
        // The mark is known to differ here, so the actual state is the opposite of `checked`: 1
        // expected means it is off.
        why = QString("item %1 (%2) check mark is %3")
                  .arg(command)
                  .arg(action->text())
                  .arg(checked ? "off" : "on");
        return false;
    }
    return true;
}

void driveNextDialog(std::function<void(TemplateDialog&)> driver) {
    dialogScript().dialogDrivers.push_back([driver = std::move(driver)](TemplateDialog& dialog) {
        // The user works in the dialog: it is the active window, as a window manager makes it.
        dialog.activateWindow();
        // A timeout after two seconds is noted as unexpected, but the driver still runs.
        if (!QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }, 2000))
            dialogScript().unexpected.push_back("dialog " + dialog.windowTitle().toStdString() +
                                                " never active");
        driver(dialog);
        // A driver whose check failed stops half-way: close its dialog so the test goes on.
        if (dialog.isVisible()) {
            // After a failed check the test already has its error, so only a driver that passed
            // and forgot its dialog is noted.
            if (!QTest::currentTestFailed())
                dialogScript().unexpected.push_back("dialog " + dialog.windowTitle().toStdString() +
                                                    " left open");
            dialog.done(2);
        }
    });
}

std::shared_ptr<bool> answerNextDialog(const QString& caption, int button) {
    auto seen = std::make_shared<bool>(false);
    driveNextDialog([=](TemplateDialog& dialog) {
        auto* control = qobject_cast<QAbstractButton*>(dialog.control(button));
        if (dialog.windowTitle() != caption || !control || !control->isEnabled()) {
            dialogScript().unexpected.push_back("dialog " + dialog.windowTitle().toStdString() +
                                                " without an enabled button " + std::to_string(button));
            // The dialog is ended even on a mismatch, or the command that opened it would not
            // return.
            dialog.done(2);
            return;
        }
        *seen = true;
        QTest::mouseClick(control, Qt::LeftButton);
    });
    return seen;
}

void saveShot(QWidget& widget, const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("VANTREL_SCREENSHOTS"));
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget.grab().save(dir + "/" + name + ".png");
}
