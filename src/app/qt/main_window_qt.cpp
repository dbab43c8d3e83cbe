/*
 * Carries out on a Qt window what the program asks of its platform, and passes what the user and
 * the host do back to the program's handlers. Menu items, buttons, combo boxes and shortcuts are
 * built from tables and meet in runCommand, which afterwards brings the typed-key message, the
 * focus ring and the title up to date. Control places are kept in unzoomed units, so a new zoom
 * can lay them out again. The object is constructed, then created, and later marked destroyed
 * while it still exists; handlers test that mark because a command can end the window. Boxes and
 * file dialogs first ask a shared script whether to show, answer from a list or give up.
 */
#include "app/qt/main_window_qt.h"

#include "app/commands.h"
#include "app/core_hooks.h"
#include "app/host_commands.h"
#include "app/keyboard_entry.h"
#include "app/main_window.h"
#include "app/qt/keyboard_overlay.h"
#include "app/recent_files.h"
#include "app/startup.h"
#include "cards/qt/card_painters_qt.h"
#include "dialogs/qt/dialog_painters.h"
#include "host/host_link.h"
#include "host/transport.h"
#include "model/domains.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_script.h"
#include "platform/qt/dialog_window_qt.h"
#include "platform/qt/modal_scope.h"
#include "platform/qt/resources_qt.h"
#include "platform/text.h"
#include "platform/window_metrics.h"
#include "view/layout.h"
#include "view/pointer.h"
#include "view/qt/bidding_view.h"
#include "view/qt/drawing.h"
#include "view/qt/view_accessible.h"
#include "view/view_options.h"
#include "view/view_state.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// These are unzoomed client units; placeControl turns them into widget pixels.
constexpr int kButtonHeight = 30;
constexpr int kComboTop = 10;
constexpr int kComboHeight = 22;

constexpr const char* kFileFilter = "Bidding system (*.bss)";

QString display(std::string_view bytes) {
    return QString::fromStdString(toDisplayText(bytes));
}

// Set by the constructor and cleared by the destructor. The hooks below are global and can be
// called when no window exists, so they test it first.
MainWindow* theWindow = nullptr;

Key keyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Delete:
        return Key::Delete;
    default:
        return Key::Other;
    }
}

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// A path from a file dialog as the program keeps it: its bytes, the name after the last '/'.
// The file commands refuse a path too long for them, naming it.
bool takeChosenPath(const QString& chosenPath, ChosenFile& chosen) {
    // The name is turned into the file system's own bytes, not into display text, so the file
    // functions can open it as it stands.
    const std::string path = QFile::encodeName(chosenPath).toStdString();
    chosen.path = path;
    // "/tmp/natural.bss" gives the name "natural.bss"; a path without a slash is its own name.
    std::size_t slash = path.rfind('/');
    chosen.name = slash == std::string::npos ? path : path.substr(slash + 1);
    return true;
}

} // namespace

void installUpperHooks() {
    // The core's hooks go in first, so that the ones set below replace whatever it put in the same
    // places.
    installCoreHooks();
    // Every action ends with a refresh: the title's mark follows the system's state then.
    upperHooks.refreshView = [] {
        refreshView();
        if (theWindow) theWindow->updateModifiedMark();
    };
    upperHooks.discardBackBuffer = [] {
        if (theWindow) theWindow->view()->discardBackBuffer();
    };
    upperHooks.drawCardPanel = paintCardPanel;
    upperHooks.drawCardingPage = paintCardingPage;
    upperHooks.rebuildBrushes = [] {
        deleteBrushes();
        createBrushes();
    };
    upperHooks.recentFilesChanged = [] {
        if (theWindow) theWindow->listRecentFiles();
    };
}

// ----- the window

MainWindow::MainWindow() {
    theWindow = this;
    installPlatform(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_view = new BiddingView(this);
    installUpperHooks();
    installDialogPainters();
    setCentralWidget(m_view);
    installViewAccessibility();
    m_leastClient = QSize(kEditorClientWidth, kEditorClientHeight);
    m_view->setMinimumSize(m_leastClient);
    m_view->resize(m_leastClient);
    // The view's resizes are watched from here, because the overlay must keep covering it and the
    // bottom buttons must move with its lower edge.
    m_view->installEventFilter(this);
    // eventFilter uses the overlay without a null test, so it has to exist before the view
    // receives a resize event.
    m_overlay = new KeyboardOverlay(m_view);
    m_overlay->setGeometry(m_view->rect());
    m_overlay->show();
    // updateKeyboardFeedback starts this timer again while keys wait, so it fires only after a
    // pause in the typing. The waiting keys are then settled by onTypingPause and the message line
    // follows.
    m_typingPause = std::make_unique<QTimer>();
    m_typingPause->setSingleShot(true);
    connect(m_typingPause.get(), &QTimer::timeout, this, [this] {
        if (m_destroyed) return;
        onTypingPause();
        updateKeyboardFeedback();
    });
    m_messageTimer = std::make_unique<QTimer>();
    m_messageTimer->setSingleShot(true);
    connect(m_messageTimer.get(), &QTimer::timeout, this, [this] { m_overlay->setMessage({}); });
    // The message line: what a command did, below the view so that it covers nothing.
    statusBar()->setObjectName("messageLine");
    statusBar()->setSizeGripEnabled(false);
    buildMenu();
    // A default that can be replaced; destroyMainWindow calls it from the event loop once the
    // window is gone.
    quit = [] { QCoreApplication::exit(0); };
    // The host's commands that waited for the boxes run once the code that opened the last one
    // has gone on, from the event loop.
    setModalsClosedHook([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The window may have been destroyed between the posting of this call and its run.
                if (m_destroyed || !m_created) return;
                // The waiting commands can themselves destroy the window, hence the second test
                // before the view is touched.
                if (!runWaitingHostCommands() || m_destroyed) return;
                refreshHover();
                updateModifiedMark();
            },
            Qt::QueuedConnection);
    });
}

MainWindow::~MainWindow() {
    // This must come before the output is given up below: flushHostMessages uses it without a test
    // whenever a sender exists.
    flushHostMessages(kHostFlushMilliseconds);
    m_hostOutput.reset(); // gives standard output its flags back
    if (m_hostPort >= 0) closeMessagePort(m_hostPort, getpid());
    // If another window has been constructed since, the global hooks belong to it and are left
    // alone.
    if (theWindow == this) {
        setModalsClosedHook(nullptr);
        theWindow = nullptr;
        installPlatform(nullptr);
        removeViewHooks();
        upperHooks.recentFilesChanged = nullptr;
    }
}

void MainWindow::buildMenu() {
    // Menus are found by their title. The first command that names a new title creates the menu,
    // so the menu bar has the order in which the titles first appear in the table.
    std::map<std::string, QMenu*> menus;
    for (const Command& command : commandTable()) {
        if (!command.menu) continue;
        QMenu*& menu = menus[command.menu];
        if (!menu) menu = menuBar()->addMenu(command.menu);
        if (command.itemFlags & kItemSeparatorBefore) menu->addSeparator();
        QAction* action = menu->addAction(command.text);
        const int number = command.number;
        action->setObjectName(QString("command_%1").arg(number));
        action->setEnabled(!(command.itemFlags & kItemGrayed));
        const bool checked = command.itemFlags & kItemChecked;
        // Only an item that starts checked is checkable from the beginning; checkMenuItem makes
        // the others so when they first need a mark.
        action->setCheckable(checked);
        action->setChecked(checked);
        // This map holds the true mark, not the action. Qt has already flipped a checkable action
        // by the time it reports the click, and the handler below puts the stored value back
        // before the command runs.
        m_checked[number] = checked;
        // The accelerators are the action's shortcuts, shown beside the item; like the item
        // they work only while it is enabled.
        QList<QKeySequence> keys;
        for (const char* key : command.accelerators)
            if (key) keys.append(QKeySequence(key));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, action, number] {
            // A menu item's check mark changes only when the program sets it.
            if (action->isCheckable()) action->setChecked(m_checked[number]);
            runCommand(number, 0, 0);
        });
        m_actions[number] = action;
    }
}

// Rebuilds the list from nothing each time. Deleting an action also takes it out of its menu, so
// the old entries are gone even when there is nothing new to add.
void MainWindow::listRecentFiles() {
    for (QAction* item : m_recentActions)
        delete item;
    for (QAction* separator : m_recentSeparators)
        delete separator;
    m_recentActions.clear();
    m_recentSeparators.clear();
    QAction* exitItem = action(kCmdExit);
    // The File menu is reached through the Exit item, whose parent is the menu that made it.
    // Without that item there is no place for the list and none is shown.
    QMenu* fileMenu = exitItem ? qobject_cast<QMenu*>(exitItem->parent()) : nullptr;
    const std::vector<std::string>& files = recentFiles();
    if (!fileMenu || files.empty() || m_destroyed) return;
    const QString home = QDir::homePath();
    // Each insertion goes directly before Exit, so the order comes out as separator, first file,
    // second file and so on, separator, Exit.
    m_recentSeparators.push_back(fileMenu->insertSeparator(exitItem));
    for (std::size_t i = 0; i < files.size() && i < static_cast<std::size_t>(kRecentFileCount); ++i) {
        const QString path = QFile::decodeName(files[i].c_str());
        const QFileInfo info(path);
        QString folder = info.path();
        // With the home "/home/u", the folder "/home/u/bridge" is shown as "~/bridge". The added
        // slash keeps "/home/user2" from being taken for a folder inside it.
        if (folder == home || folder.startsWith(home + '/')) folder = "~" + folder.mid(home.size());
        // "&1 natural.bss (~/bridge)": the mnemonic, the name, and the folder that tells two
        // files of one name apart; '&' in a name is doubled, or it would underline.
        QString name = info.fileName();
        name.replace('&', "&&");
        folder.replace('&', "&&");
        // The name and the folder are filled in by one call, so a "%3" that happens to be in a
        // file's name is not replaced by the folder.
        auto* item = new QAction(QString("&%1 %2 (%3)").arg(i + 1).arg(name, folder), fileMenu);
        fileMenu->insertAction(exitItem, item);
        const int number = kCmdRecentFile1 + static_cast<int>(i);
        item->setObjectName(QString("command_%1").arg(number));
        // The digit follows the position: the third file has i = 2 and gets Ctrl+3. This holds for
        // nine files at most, since the key codes after 9 are no digits.
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i))));
        item->setToolTip(path);
        item->setStatusTip(path);
        connect(item, &QAction::triggered, this, [this, number] { runCommand(number, 0, 0); });
        m_recentActions.push_back(item);
    }
    m_recentSeparators.push_back(fileMenu->insertSeparator(exitItem));
    // They open a file: they may when File > Open may.
    if (QAction* open = action(kCmdOpen))
        for (QAction* item : m_recentActions)
            item->setEnabled(open->isEnabled());
}

// Needs the view at its final size, because the buttons are placed upward from its lower edge.
// onViewResized repeats that calculation when the height changes.
void MainWindow::buildControls() {
    const int bottom = m_view->clientSize().height();
    for (const Command& command : commandTable()) {
        const CommandButton& place = command.button;
        if (!place.text) continue;
        auto* button = new QPushButton(place.text, m_view);
        button->setObjectName(QString("control_%1").arg(command.number));
        button->setFont(zoomedControlFont());
        // A click on a button must not take the keyboard away from the view, where calls are
        // typed.
        button->setFocusPolicy(Qt::NoFocus);
        const int number = command.number;
        connect(button, &QPushButton::clicked, this, [this, number] { runCommand(number, number, 0); });
        button->show();
        m_controls[number] = button;
        placeControl(number, QRect(place.x, bottom - kButtonHeight, place.width, kButtonHeight));
    }

    auto makeBox = [this](int number, int x, int width) {
        auto* box = new QComboBox(m_view);
        box->setObjectName(QString("control_%1").arg(number));
        box->setFont(zoomedControlFont());
        // Qt emits this signal for the user's choices only, so selectComboItem can set a box
        // without running its command.
        connect(box, &QComboBox::activated, this, [this, number] { runCommand(number, number, 1); });
        box->show();
        m_controls[number] = box;
        placeControl(number, QRect(x, kComboTop, width, kComboHeight));
        return box;
    };
    QComboBox* dealer = makeBox(kDealerBox, 320, 70);
    QComboBox* vul = makeBox(kVulBox, 60, 140);
    for (std::string_view name : kDealerConditionNames)
        dealer->addItem(QString::fromUtf8(name.data(), name.size()));
    for (std::string_view name : kVulConditionNames)
        vul->addItem(QString::fromUtf8(name.data(), name.size()));
    dealer->setCurrentIndex(0);
    vul->setCurrentIndex(0);
}

void MainWindow::create() {
    // Before this is set, onViewResized and the queued run of waiting host commands do nothing.
    m_created = true;
    // The command line is known now: a host's viewer (modes 0 and 1) has no item for what
    // only a stand-alone editor or the host's Work mode offers.
    if (isHosted() && editor.hostMode != 2) {
        for (const Command& command : commandTable()) {
            if (!(command.itemFlags & kItemAbsentInHostedViewer)) continue;
            auto found = m_actions.find(command.number);
            if (found == m_actions.end()) continue;
            // Deleting the action removes the item from its menu. Erasing its entry as well makes
            // action() return null for the number, so later calls to enable, check or rename it
            // are ignored and do not reach a dead pointer.
            delete found->second;
            m_actions.erase(found);
        }
    }
    setWindowTitle(editor.windowName);
    setWindowIcon(loadResourceIcon("QUORLIN_ICON"));
    move(editor.windowLeft, editor.windowTop);
    m_view->setZoom(viewOptions.zoom / 100.0);
    setDialogZoom(m_view->zoom());
    fitToClient(kEditorClientWidth, kEditorClientHeight, true);

    completeStartup();
    // Start-up can end with the window destroyed, and then no controls or shortcuts may be built
    // on it.
    if (m_destroyed) return;
    fitToClient(kEditorClientWidth, kEditorClientHeight, true);
    // Comes after the fitting above, since the buttons take their height from the client area.
    buildControls();
    if (editor.editorMode == 0) applyModeLayout();
    syncFilters();
    refreshView();
    checkMenuItem(kCmdFourColorSuits, viewOptions.fourColorSuits);

    for (const Command& command : commandTable()) {
        if (command.menu) continue; // a menu item's action holds its accelerators
        for (const char* key : command.accelerators) {
            if (!key) continue;
            auto* shortcut = new QShortcut(QKeySequence(key), this);
            const int number = command.number;
            connect(shortcut, &QShortcut::activated, this, [this, number] { runCommand(number, 0, 1); });
        }
    }
}

// Sets the least size and the present size for one of the two layouts. The client size passed in
// is unzoomed and is remembered, so that applyViewOptions can call this again with the same values
// at another zoom.
void MainWindow::fitToClient(int width, int height, bool editorLayout) {
    m_leastClient = QSize(width, height);
    m_editorLayout = editorLayout;
    const int rememberedWidth = editorLayout ? viewOptions.editorWidth : viewOptions.viewerWidth;
    const int rememberedHeight = editorLayout ? viewOptions.editorHeight : viewOptions.viewerHeight;
    const QSize least = leastWidgetSize();
    // A remembered size counts only where it exceeds the least one, and 0 means that none is
    // remembered. With a least size of 1200 by 900, a remembered 1400 by 0 gives 1400 by 900.
    const QSize wanted(std::max(least.width(), rememberedWidth), std::max(least.height(), rememberedHeight));
    // The menu bar above the view and the message line below it lie outside the client area.
    auto outerHeight = [this](const QSize& client) {
        // A menu bar that is too narrow wraps onto more rows, so its height depends on the width.
        // When Qt gives no such height, the size hint stands in.
        int menuHeight = menuBar()->heightForWidth(client.width());
        if (menuHeight <= 0) menuHeight = menuBar()->sizeHint().height();
        return client.height() + menuHeight + statusBar()->sizeHint().height();
    };
    m_view->setMinimumSize(least);
    setMinimumSize(least.width(), outerHeight(least));
    // A maximised or full-screen window keeps its size; only its minimum changes.
    if (!isMaximized() && !isFullScreen()) resize(wanted.width(), outerHeight(wanted));
    // The view takes its new size now, not at the next turn of the event loop.
    if (layout()) layout()->activate();
}

QSize MainWindow::leastWidgetSize() const {
    const qreal zoom = m_view->zoom();
    // Rounded up so that the zoomed widget is not a fraction too small for the client area: 801 at
    // a zoom of 1.25 is 1001.25 and becomes 1002.
    return QSize(static_cast<int>(std::ceil(m_leastClient.width() * zoom)),
                 static_cast<int>(std::ceil(m_leastClient.height() * zoom)));
}

void MainWindow::placeControl(int number, const QRect& where) {
    // The unzoomed place is stored even if the control does not exist. Callers must register the
    // control first for it to be moved here; a later zoom or resize starts from this stored place.
    m_places[number] = where;
    if (QWidget* c = control(number)) c->setGeometry(m_view->toWidget(where));
}

QFont MainWindow::zoomedControlFont() const {
    QFont font = controlFont();
    // A font of 13 pixels at a zoom of 1.5 comes to 19.5 and becomes 20. The control font must be
    // sized in pixels, as Qt reports -1 for one sized in points.
    font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * m_view->zoom())));
    return font;
}

// Can be called before the window is created: the zoom is then taken over, but neither the
// window's size nor the menu marks are touched.
void MainWindow::applyViewOptions() {
    const qreal zoom = clampZoom(viewOptions.zoom) / 100.0;
    setDialogZoom(zoom); // the dialogs opened from now on
    if (zoom != m_view->zoom()) {
        m_view->setZoom(zoom);
        // The controls keep their places in the view and their text its size against the view.
        for (const auto& [number, where] : m_places) {
            QWidget* c = control(number);
            if (!c) continue;
            c->setGeometry(m_view->toWidget(where));
            // The scroll bar shares the stored places but shows no text.
            if (number != kControlScrollBar) c->setFont(zoomedControlFont());
        }
        // The same layout is fitted again, because its least size in pixels grows or shrinks with
        // the zoom.
        if (m_created) fitToClient(m_leastClient.width(), m_leastClient.height(), m_editorLayout);
    }
    if (!m_created || m_destroyed) return;
    checkMenuItem(kCmdFourColorSuits, viewOptions.fourColorSuits);
    refreshView();
    m_view->invalidateAll();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::Resize) {
        m_overlay->setGeometry(m_view->rect());
        onViewResized();
    }
    // The event is only watched; handing it on lets the view handle its own resize as well.
    return QMainWindow::eventFilter(watched, event);
}

// Keeps the command buttons at the lower edge and records the size the user gave the window.
// Controls that are not command buttons stay where they are.
void MainWindow::onViewResized() {
    if (!m_created || m_destroyed) return;
    const QSize size = m_view->size();
    const int bottom = m_view->clientSize().height();
    for (const Command& command : commandTable()) {
        auto place = m_places.find(command.number);
        if (command.button.text && place != m_places.end())
            placeControl(command.number, QRect(place->second.x(), bottom - kButtonHeight,
                                               place->second.width(), kButtonHeight));
    }
    // A maximised window's size is the screen's, not one the user left it at.
    if (!isMaximized() && !isFullScreen()) {
        // The least size is recorded as 0 rather than in pixels. A window left at 800 by 600 then
        // opens at 1200 by 900 after the zoom goes from 1 to 1.5, instead of holding on to the old
        // numbers. If either side differs from the least, both are recorded as they are.
        const bool least = size == leastWidgetSize();
        (m_editorLayout ? viewOptions.editorWidth : viewOptions.viewerWidth) = least ? 0 : size.width();
        (m_editorLayout ? viewOptions.editorHeight : viewOptions.viewerHeight) = least ? 0 : size.height();
    }
    refreshView();
    m_view->invalidateAll();
}

// The last two arguments tell where a command came from. Menu items pass 0 and 0, buttons their
// number and 0, combo and list boxes their number and 1, and shortcuts without a menu item 0 and
// 1.
void MainWindow::runCommand(int number, long long control, int notification) {
    if (m_destroyed) return;
    if (commandRan) commandRan(number);
    onCommand(number, control, notification);
    // The command may have destroyed the window. updateModifiedMark needs no such test here, since
    // it makes its own.
    if (!m_destroyed) updateKeyboardFeedback();
    updateModifiedMark();
}

// Shows one of three things, in this order: the keys of an unfinished call, a message that has
// just come up, or nothing. After a typed "1" the line reads "1" with an ellipsis; once the call
// is complete and there is no message, the last branch takes it away.
void MainWindow::updateKeyboardFeedback() {
    const std::string& waiting = keyboardEntry.keys.waiting();
    if (!waiting.empty()) {
        // An earlier message's timer must not run out now and wipe the keys being shown.
        m_messageTimer->stop();
        m_overlay->setMessage(QString::fromStdString(waiting) + QString::fromUtf8("\u2026"));
        m_typingPause->start(typingPauseMs);
    } else if (!keyboardEntry.message.empty()) {
        m_typingPause->stop();
        m_overlay->setMessage(QString::fromStdString(keyboardEntry.message));
        // The message is taken over once. Left in place, it would be shown afresh after every
        // later key or command and would not time out.
        keyboardEntry.message.clear();
        // While this timer runs, the last branch leaves the message standing, so a further key
        // does not cut it short.
        m_messageTimer->start(messageMs);
    } else if (!m_messageTimer->isActive()) {
        m_overlay->setMessage({});
    }
    // The ring follows the row it stands on, or goes with the position it belonged to.
    m_overlay->update();
    announceFocusIfMoved();
}

QAction* MainWindow::action(int command) const {
    auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

QWidget* MainWindow::control(int number) const {
    // The scroll bar is kept in its own member, but through this case the functions that work by
    // number reach it like other controls.
    if (number == kControlScrollBar) return m_scrollBar;
    auto it = m_controls.find(number);
    return it == m_controls.end() ? nullptr : it->second;
}

// ----- boxes and dialogs

int MainWindow::messageBox(std::string_view text, std::string_view caption, BoxIcon icon,
                           BoxButtons buttons) {
    // Held by reference, because dismissModals can change the mode while the box below is open and
    // the test after it must see that.
    DialogScript& script = dialogScript();
    // The answer when nobody gives one: it stands in unattended mode, and in scripted mode when
    // the list of answers has run out.
    int answer = dismissedAnswer(buttons);
    switch (script.mode) {
    case DialogScript::Mode::Scripted:
        if (script.boxAnswers.empty()) {
            // A box the script did not foresee is noted and dismissed, so that a scripted run does
            // not stop and wait.
            script.unexpected.push_back(std::string(caption) + ": " + std::string(text));
        } else {
            answer = script.boxAnswers.front();
            script.boxAnswers.pop_front();
        }
        break;
    case DialogScript::Mode::Unattended:
        std::fprintf(stderr, "vantrel: %.*s: %s\n", static_cast<int>(caption.size()), caption.data(),
                     toDisplayText(text).c_str());
        break;
    case DialogScript::Mode::Interactive: {
        QMessageBox::StandardButtons choice =
            buttons == BoxButtons::Ok                ? QMessageBox::Ok
            : buttons == BoxButtons::YesNo           ? QMessageBox::Yes | QMessageBox::No
            : buttons == BoxButtons::OverwriteCancel ? QMessageBox::Save | QMessageBox::Cancel
            : buttons == BoxButtons::MergeCancel     ? QMessageBox::Ok | QMessageBox::Cancel
                                                 : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QMessageBox box(qtIcon(icon), display(caption), display(text), choice, this);
        if (buttons == BoxButtons::OverwriteCancel) {
            // Replacing what is on disk is never what Enter does by itself.
            box.button(QMessageBox::Save)->setText(QStringLiteral("Overwrite"));
            box.setDefaultButton(QMessageBox::Cancel);
        }
        if (buttons == BoxButtons::MergeCancel) {
            box.button(QMessageBox::Ok)->setText(QStringLiteral("Merge"));
            box.setDefaultButton(QMessageBox::Cancel);
        }
        int result;
        {
            // The inner block ends the modal scope as soon as the box has closed, before the
            // answer is worked out.
            ModalScope modal;
            result = box.exec();
        }
        // Save has no case of its own here, so Overwrite comes out as kAnswerOk, and so does
        // Merge.
        answer = result == QMessageBox::Yes      ? kAnswerYes
                 : result == QMessageBox::No     ? kAnswerNo
                 : result == QMessageBox::Cancel ? kAnswerCancel
                                                 : kAnswerOk;
        // For boxes with a Cancel button, a result that is none of the other choices counts as
        // Cancel. Without this it would fall through to kAnswerOk above and be taken for consent.
        if ((buttons == BoxButtons::YesNoCancel && result != QMessageBox::Yes && result != QMessageBox::No) ||
            (buttons == BoxButtons::OverwriteCancel && result != QMessageBox::Save) ||
            (buttons == BoxButtons::MergeCancel && result != QMessageBox::Ok))
            answer = kAnswerCancel;
        // Dismissed because nobody will answer any more (the host went away meanwhile).
        if (script.mode == DialogScript::Mode::Unattended) answer = dismissedAnswer(buttons);
        break;
    }
    }
    // Recorded in each mode and with the final answer, so a run can be checked afterwards for
    // which boxes came up and how they ended.
    script.shownBoxes.push_back({std::string(text), std::string(caption), icon, buttons, answer});
    return answer;
}

bool MainWindow::chooseOpenFile(std::string_view startDir, ChosenFile& chosen) {
    return chooseFile(false, "Open", startDir, {}, chosen);
}

bool MainWindow::chooseSaveFile(std::string_view startDir, ChosenFile& chosen) {
    return chooseFile(true, "Save As", startDir, {}, chosen);
}

bool MainWindow::chooseSaveFileNamed(std::string_view startDir, std::string_view suggestedName,
                                     ChosenFile& chosen) {
    return chooseFile(true, "Save As", startDir, suggestedName, chosen);
}

bool MainWindow::chooseMergeFile(std::string_view startDir, ChosenFile& chosen) {
    return chooseFile(false, "Merge", startDir, {}, chosen);
}

bool MainWindow::chooseExportFile(std::string_view startDir, std::string_view suggestedName,
                                  ChosenFile& chosen) {
    std::string type;
    return chooseBookFile(startDir, suggestedName, chosen, type);
}

// Asks for the file of an exported book and its type. The outputs are written only when a path was
// chosen; a false return leaves both as they were.
bool MainWindow::chooseBookFile(std::string_view startDir, std::string_view suggestedName, ChosenFile& chosen,
                                std::string& chosenType) {
    DialogScript& script = dialogScript();
    script.startDirs.emplace_back(startDir);
    QString path;
    QString type;
    switch (script.mode) {
    case DialogScript::Mode::Scripted:
        if (script.savePaths.empty()) {
            // Without a scripted path the dialog counts as cancelled, and the surprise is noted.
            script.unexpected.push_back("export dialog");
            return false;
        }
        path = QString::fromStdString(script.savePaths.front());
        script.savePaths.pop_front();
        // The type is optional in a script; without one it stays empty, as it does for a web page
        // chosen in the real dialog.
        if (!script.exportTypes.empty()) {
            type = QString::fromStdString(script.exportTypes.front());
            script.exportTypes.pop_front();
        }
        break;
    case DialogScript::Mode::Unattended:
        return false;
    case DialogScript::Mode::Interactive: {
        QString start = QFile::decodeName(std::string(startDir).c_str());
        // The folder and the name are joined here: "/tmp" and "book.html" need the slash between
        // them, while "/tmp/" already has it and gets no second one.
        if (!start.isEmpty() && !start.endsWith('/')) start += '/';
        start += QString::fromUtf8(suggestedName.data(), static_cast<qsizetype>(suggestedName.size()));
        const QString html = QStringLiteral("Web pages (*.html *.htm)");
        const QString pdf = QStringLiteral("PDF documents (*.pdf)");
        QString chosenFilter;
        ModalScope modal;
        path =
            QFileDialog::getSaveFileName(this, "Export system book", start, html + ";;" + pdf, &chosenFilter);
        // Qt returns the text of the filter the user picked, so it is compared with the very
        // string that was offered.
        if (chosenFilter == pdf) type = QStringLiteral("pdf");
        break;
    }
    }
    if (path.isEmpty() || !takeChosenPath(path, chosen)) return false;
    chosenType = type.toStdString();
    return true;
}

// Serves opening, merging and saving. The folder and title are recorded before the mode is looked
// at, so they are known even when no dialog is shown.
bool MainWindow::chooseFile(bool forSaving, const char* title, std::string_view startDir,
                            std::string_view proposedName, ChosenFile& chosen) {
    DialogScript& script = dialogScript();
    script.startDirs.emplace_back(startDir);
    script.fileDialogTitles.emplace_back(title);
    if (forSaving) script.proposedNames.emplace_back(proposedName);
    // Paths for saving and for opening wait in separate queues and are used up from the front, one
    // for each dialog.
    std::deque<std::string>& scripted = forSaving ? script.savePaths : script.openPaths;
    QString path;
    switch (script.mode) {
    case DialogScript::Mode::Scripted:
        if (scripted.empty()) {
            script.unexpected.push_back(forSaving ? "save dialog" : "open dialog");
            return false;
        }
        path = QString::fromStdString(scripted.front());
        scripted.pop_front();
        break;
    case DialogScript::Mode::Unattended:
        return false;
    case DialogScript::Mode::Interactive: {
        QString start = QFile::decodeName(std::string(startDir).c_str());
        // Without a proposed name the start is just the folder and is passed on unchanged.
        if (!proposedName.empty()) {
            if (!start.isEmpty() && !start.endsWith('/')) start += '/';
            start += display(proposedName);
        }
        ModalScope modal;
        path = forSaving ? QFileDialog::getSaveFileName(this, title, start, kFileFilter)
                         : QFileDialog::getOpenFileName(this, title, start, kFileFilter);
        break;
    }
    }
    return !path.isEmpty() && takeChosenPath(path, chosen);
}

void MainWindow::showAboutBox() {
    runAboutBox(this);
}

int MainWindow::runDialog(std::string_view name, DialogHandler& handler) {
    return runTemplateDialog(name, handler, this);
}

bool MainWindow::openUrl(std::string_view url) {
    DialogScript& script = dialogScript();
    // Outside interactive use no browser is started: the address is only recorded, and the script
    // decides whether the opening counts as successful.
    if (script.mode != DialogScript::Mode::Interactive) {
        script.openedUrls.emplace_back(url);
        return script.urlsOpen;
    }
    return QDesktopServices::openUrl(
        QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
}

bool MainWindow::chooseColor(std::uint32_t initial, std::uint32_t customColors[16], std::uint32_t& chosen) {
    return chooseColorWithDialog(initial, customColors, chosen, this);
}

void runAboutBox(QWidget* owner) {
    std::unique_ptr<TemplateDialog> dialog = buildDialog("103", owner);
    if (!dialog) return;
    dialog->setWindowIcon(loadResourceIcon("QUORLIN_ICON"));
    dialogScript().aboutBoxesShown++;
    // The timer has to be set before exec, which does not return while the box is open. It then
    // fires inside the box's own event loop.
    if (dialogScript().mode == DialogScript::Mode::Unattended) {
        // Nobody can press OK: the box closes as soon as it is up.
        QTimer::singleShot(0, dialog.get(), [d = dialog.get()] { d->done(1); });
    }
    ModalScope modal;
    dialog->exec();
}

// ----- commands, focus, title

void MainWindow::sendCommand(int command) {
    runCommand(command, 0, 0);
}

// Unlike sendCommand, which has run the command by the time it returns, this lets the caller
// finish first. If the window is destroyed in between, runCommand does nothing.
void MainWindow::postCommand(int command) {
    QMetaObject::invokeMethod(
        this, [this, command] { runCommand(command, 0, 0); }, Qt::QueuedConnection);
}

void MainWindow::focusMainWindow() {
    m_view->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setWindowTitle(std::string_view title) {
    // "[*]" in a name is no modified mark: doubled, it is shown as written.
    m_plainTitle = display(title);
    m_title = QString(m_plainTitle).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    updateModifiedMark();
}

void MainWindow::announceFocusIfMoved() {
    // The accessible focus is the ring's row, or the current call: a move of either is told.
    if (m_destroyed) return;
    const int focus = accessibleFocus();
    // Both values are compared, since the ring can move while the current call stays the same.
    // Without this test each command would make a screen reader repeat itself.
    if (editor.current == m_announced && focus == m_announcedFocus) return;
    m_announced = editor.current;
    m_announcedFocus = focus;
    announceAccessibleFocus(m_view);
}

// Called after every command, so it changes the title only if the text differs. A destroyed window
// counts as unmodified.
void MainWindow::updateModifiedMark() {
    announceFocusIfMoved();
    const bool modified = editor.root && !editor.clean && !m_destroyed;
    // The mark's place is there only while it shows: a saved system's title is as it was.
    const QString title = modified ? m_title + QStringLiteral("[*]") : m_title;
    // Qt puts its star where the title has "[*]", so the title is set before the flag. The base
    // class is named because this class's own setWindowTitle hides its function.
    if (windowTitle() != title) QMainWindow::setWindowTitle(title);
    setWindowModified(modified);
}

void MainWindow::showStatusMessage(std::string_view text) {
    statusBar()->showMessage(display(text), statusMessageMs);
}

Size MainWindow::primaryDisplaySize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {1920, 1080};
    const QSize size = screen->availableSize();
    return {size.width(), size.height()};
}

// ----- menu items and controls

void MainWindow::enableMenuItem(int command, bool enabled) {
    if (QAction* a = action(command)) a->setEnabled(enabled);
    // The recent files are not in the map of actions, so action() does not find them by number.
    // They are switched here together with Open.
    if (command == kCmdOpen)
        for (QAction* item : m_recentActions)
            item->setEnabled(enabled);
}

void MainWindow::checkMenuItem(int command, bool checked) {
    QAction* a = action(command);
    if (!a) return;
    m_checked[command] = checked;
    // An item built without a mark is not checkable yet, and Qt would ignore setChecked on it.
    // Setting the mark from here does not trigger the item's command.
    a->setCheckable(true);
    a->setChecked(checked);
}

void MainWindow::setMenuItemText(int command, std::string_view text) {
    if (QAction* a = action(command))
        a->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

ItemState MainWindow::menuItemState(int command) {
    QAction* a = action(command);
    // A missing item counts as grayed, and a disabled one does so even if it carries a mark.
    if (!a || !a->isEnabled()) return ItemState::Grayed;
    return m_checked[command] ? ItemState::Checked : ItemState::Plain;
}

bool MainWindow::hasMenu() {
    return !m_actions.empty();
}

void MainWindow::enableControl(int number, bool enabled) {
    if (QWidget* c = control(number)) c->setEnabled(enabled);
}

bool MainWindow::isControlEnabled(int number) {
    QWidget* c = control(number);
    return c && c->isEnabled();
}

void MainWindow::showControl(int number, bool visible) {
    if (QWidget* c = control(number)) c->setVisible(visible);
}

bool MainWindow::isControlVisible(int number) {
    // The control's own visibility, as when its window is shown, whether or not the main
    // window is on the screen.
    QWidget* c = control(number);
    return c && !c->isHidden();
}

int MainWindow::comboSelection(int number) {
    auto* box = qobject_cast<QComboBox*>(control(number));
    return box ? box->currentIndex() : -1;
}

void MainWindow::selectComboItem(int number, int index) {
    if (auto* box = qobject_cast<QComboBox*>(control(number))) box->setCurrentIndex(index);
}

// ----- the scroll bar

bool MainWindow::createScrollBar(const Rect& where) {
    // At most one scroll bar exists, so a second call replaces the first.
    if (m_scrollBar) destroyScrollBar();
    m_scrollBar = new QScrollBar(Qt::Vertical, m_view);
    m_scrollBar->setObjectName(QString("control_%1").arg(kControlScrollBar));
    placeControl(kControlScrollBar, QRect(where.left, where.top, where.width(), where.height()));
    // Without tracking, dragging the thumb does not change the bar's value until it is let go.
    m_scrollBar->setTracking(false);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->hide();
    QScrollBar* bar = m_scrollBar;
    // Qt emits this after moving the slider's position but before taking that position as the
    // value, so setting it back here cancels Qt's own step. At an offset of 10, a page step to 20
    // is put back to 10, and onVerticalScroll decides where the list goes.
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) {
        ScrollAction scroll;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            scroll = ScrollAction::LineUp;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            scroll = ScrollAction::LineDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            scroll = ScrollAction::PageUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            scroll = ScrollAction::PageDown;
            break;
        case QAbstractSlider::SliderMove:
            // The thumb's tracking: the list waits for the thumb to be released. A move without a
            // dragged thumb (the wheel over the bar) is no scroll code at all: the thumb stays.
            if (!bar->isSliderDown()) bar->setSliderPosition(viewState.scrollOffset);
            return;
        default:
            scroll = ScrollAction::EndScroll; // the end of scrolling and the rest change nothing
            break;
        }
        // The thumb moves only where the program puts it.
        bar->setSliderPosition(viewState.scrollOffset);
        if (!m_destroyed) onVerticalScroll(scroll);
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar] {
        // Read first, because the next line moves the thumb back to the present offset.
        // onVerticalScroll then learns where the user let go.
        const int thumb = bar->sliderPosition();
        bar->setValue(viewState.scrollOffset);
        if (!m_destroyed) onVerticalScroll(ScrollAction::ThumbPosition, thumb);
    });
    return true;
}

void MainWindow::destroyScrollBar() {
    // The stored place goes with the bar. The call is harmless when there is no bar, since
    // deleting a null pointer does nothing.
    m_places.erase(kControlScrollBar);
    delete m_scrollBar;
    m_scrollBar = nullptr;
}

void MainWindow::moveScrollBar(const Rect& where) {
    if (m_scrollBar)
        placeControl(kControlScrollBar, QRect(where.left, where.top, where.width(), where.height()));
}

void MainWindow::showScrollBar(bool visible) {
    if (m_scrollBar) m_scrollBar->setVisible(visible);
}

void MainWindow::setScrollRange(int minimum, int maximum) {
    if (m_scrollBar) m_scrollBar->setRange(minimum, maximum);
}

void MainWindow::setScrollPos(int position) {
    // Setting the value from the program does not emit actionTriggered, so this cannot come back
    // as a scroll command.
    if (m_scrollBar) m_scrollBar->setValue(position);
}

// ----- the client area

Rect MainWindow::clientRect() {
    const QSize client = m_view->clientSize();
    return {0, 0, client.width(), client.height()};
}

void MainWindow::invalidateRect(const Rect& region) {
    m_view->invalidate(QRect(region.left, region.top, region.width(), region.height()));
}

void MainWindow::invalidateAll() {
    m_view->invalidateAll();
}

void MainWindow::updateWindow() {
    m_view->paintPending();
}

void MainWindow::resizeMainWindow(int width, int clientHeight) {
    // A positive height asks for the editor layout, with a width that still includes the window's
    // frame. With zero or a negative height the viewer layout is taken at its own size and the
    // width is ignored.
    if (clientHeight > 0)
        fitToClient(width - kWindowFrameWidth, clientHeight, true);
    else
        fitToClient(kViewerClientWidth, kViewerClientHeight, false);
}

// ----- the window's life

void MainWindow::destroyMainWindow() {
    if (m_destroyed) return;
    // Set before anything else, since the calls below may come back into this window and its
    // handlers rely on the mark to do nothing.
    m_destroyed = true;
    // A destroyed window has nothing left to refresh.
    removeViewHooks();
    // A minimised window has no place worth keeping, so the last one known stays.
    if (!isMinimized()) {
        editor.windowLeft = x();
        editor.windowTop = y();
    }
    if (beforeShutdown) beforeShutdown();
    shutdown();
    deleteFonts();
    deleteBrushes();
    editor.mainWindow = 0;
    closeHostLink();
    // The timers belong to the object, which is still alive, and would go on firing.
    for (auto& [id, timer] : m_timers)
        timer->stop();
    if (m_hostNotifier) m_hostNotifier->setEnabled(false);
    hide();
    // Quitting waits for the event loop, so that the close event or command that led here can
    // finish first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (quit) quit();
        },
        Qt::QueuedConnection);
}

void MainWindow::showMainWindow(bool visible) {
    if (m_destroyed) return;
    if (visible)
        showNormal();
    else
        hide();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_destroyed) {
        event->accept();
        return;
    }
    // When the program refuses, for instance because the user cancelled, the ignored event keeps
    // the window open. Otherwise the window is taken down before the event is accepted.
    if (onCloseRequest()) {
        destroyMainWindow();
        event->accept();
    } else {
        event->ignore();
    }
}

// Offers a key first to the list, then to the typed call, and last to the general key handler.
// Each stage sees only what the ones before it did not take.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (m_destroyed) return;
    const int key = event->key();
    bool taken = false;
    switch (key) {
    case Qt::Key_PageUp:
        taken = onListKey(ListKey::PageUp);
        break;
    case Qt::Key_PageDown:
        taken = onListKey(ListKey::PageDown);
        break;
    case Qt::Key_Up:
        taken = onListKey(ListKey::Up);
        break;
    case Qt::Key_Down:
        taken = onListKey(ListKey::Down);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        taken = onListKey(ListKey::Enter);
        break;
    case Qt::Key_Space:
        // A space the list does not want is still a printable character and goes on to the typed
        // call below.
        taken = onListKey(ListKey::Space);
        break;
    case Qt::Key_Escape:
        // Escape takes back a waiting key only if the list had no use for it.
        taken = onListKey(ListKey::Escape) || onTypedBackspace();
        break;
    case Qt::Key_Backspace:
        // Backspace takes back a key still waiting for the rest of its call; otherwise it is Up.
        if (!onTypedBackspace()) onKeyDown(Key::Up);
        taken = true;
        break;
    default:
        break;
    }
    // A printable character without Ctrl, Alt or Meta is a typed call's key.
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString text = event->text();
    if (!taken && held == Qt::NoModifier && text.size() == 1 && text[0].unicode() >= 0x20 &&
        text[0].unicode() < 0x7F) {
        onTypedCharacter(static_cast<char>(text[0].unicode()));
        taken = true;
    }
    if (!taken) onKeyDown(keyOf(key));
    if (!m_destroyed) updateKeyboardFeedback();
}

void MainWindow::setWindowTimer(int id, int milliseconds) {
    // A reference into the map: the timer is made at the first use of an id and stored in place.
    // Later calls only start it again with the new interval.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // Any timer counts, and only while hosted.
            if (m_destroyed || !isHosted()) return;
            // Once the host is held to be gone, flushHostMessages no longer waits for it.
            if (onHostTimer()) m_hostGone = true;
        });
    }
    timer->start(milliseconds);
}

void MainWindow::stopWindowTimer(int id) {
    auto it = m_timers.find(id);
    if (it != m_timers.end()) it->second->stop();
}

// Qt keeps sending the pointer to the view while a button is held down over it, and reports
// its leaving: all that the capture is for. A real grab would take the pointer from every
// other window and from the view's own controls.
void MainWindow::captureMouse() {}

void MainWindow::releaseMouseCapture() {}

Point MainWindow::cursorPosition() {
    // At a zoom of 1.5 the widget position 150 is the client position 100. Rounding down rather
    // than towards zero keeps a pointer just outside the left edge at -1 instead of placing it at
    // 0, inside.
    const QPointF p = QPointF(m_view->mapFromGlobal(QCursor::pos())) / m_view->zoom();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

bool MainWindow::isPointerOverView() {
    // False also when the pointer is over one of the view's controls or when another window covers
    // it.
    return QApplication::widgetAt(QCursor::pos()) == m_view;
}

bool MainWindow::isChildControlAt(Point client) {
    return m_view->isChildAt(QPoint(client.x, client.y));
}

// ----- the host link's carriers

long long MainWindow::windowHandle() {
    // The process number serves as the handle. The port is opened under it, and the destructor
    // closes the port with the same number.
    return static_cast<long long>(getpid());
}

bool MainWindow::openHostPort(std::string& error) {
    m_hostPort = openMessagePort(windowHandle(), error);
    // The port number stays negative after a failure, so the destructor has nothing to close, and
    // without a sender or an output the posting functions do nothing.
    if (m_hostPort < 0) return false;
    m_hostSender = std::make_unique<HostSender>(editor.hostWindow);
    // Texts and messages share this one queue, which keeps them in order. A message is handed to
    // the sender through this callback, so the sender must exist first.
    m_hostOutput = std::make_unique<HostOutput>(STDOUT_FILENO, [this](const HostMessage& message) {
        m_hostSender->post(message);
        watchHostSender();
    });
    m_hostNotifier = new QSocketNotifier(m_hostPort, QSocketNotifier::Read, this);
    connect(m_hostNotifier, &QSocketNotifier::activated, this, [this] { readHostPort(); });
    return true;
}

void MainWindow::readHostPort() {
    HostMessage message;
    // One notification can stand for several messages, so the port is read until it is empty.
    for (;;) {
        ReadResult result = readHostMessage(m_hostPort, message, kHostLinkMessage);
        if (result == ReadResult::Nothing) return;
        // After the window is destroyed, messages are still taken off the port but no longer acted
        // on.
        if (result != ReadResult::Message || m_destroyed) continue;
        if (message.wParam == 1) {
            if (hostMessageArrived) hostMessageArrived();
            runHostRecord(message.lParam);
            // The record may have been the one that closed the window.
            if (!m_destroyed) refreshHover();
            updateModifiedMark();
        }
    }
}

void MainWindow::postToHost(long long wParam, long long lParam) {
    if (!m_hostOutput) return;
    // Behind the texts that wait: the host reads a text when its message comes.
    m_hostOutput->post({kHostLinkMessage, wParam, lParam});
    watchHostOutput();
}

void MainWindow::watchHostOutput() {
    const bool waiting = m_hostOutput && m_hostOutput->pending();
    // The notifier is on only while something waits. A descriptor that can be written to would
    // otherwise report itself without pause and keep the event loop busy.
    if (!waiting) {
        if (m_outputNotifier) m_outputNotifier->setEnabled(false);
        return;
    }
    if (!m_outputNotifier) {
        m_outputNotifier = new QSocketNotifier(m_hostOutput->fd(), QSocketNotifier::Write, this);
        connect(m_outputNotifier, &QSocketNotifier::activated, this, [this] {
            m_hostOutput->send();
            watchHostOutput();
        });
    }
    m_outputNotifier->setEnabled(true);
}

bool MainWindow::isModalOpen() {
    // The two colons pick the free function; without them this would call itself.
    return ::isModalOpen();
}

void MainWindow::dismissModals() {
    // The mode changes before the boxes are closed, because messageBox looks at it as soon as its
    // box returns. Boxes opened after this are not shown either.
    dialogScript().mode = DialogScript::Mode::Unattended;
    dismissOpenModals();
}

double MainWindow::hostOutputStalledSeconds() {
    if (!m_hostOutput) return 0;
    return std::chrono::duration<double>(m_hostOutput->stalledFor(HostOutput::Clock::now())).count();
}

void MainWindow::watchHostSender() {
    const int fd = m_hostSender && m_hostSender->pending() ? m_hostSender->fd() : -1;
    // A notifier is bound to one descriptor. If nothing waits any more, or the sender has moved
    // from descriptor 7 to 9, the old one is dropped and a new one made below where needed.
    if (m_sendNotifier && (fd < 0 || m_sendNotifier->socket() != fd)) {
        m_sendNotifier->setEnabled(false);
        // Deleted later, because this function can be running from that notifier's own signal.
        m_sendNotifier->deleteLater();
        m_sendNotifier = nullptr;
    }
    if (fd < 0 || m_sendNotifier) return;
    m_sendNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(m_sendNotifier, &QSocketNotifier::activated, this, [this] {
        m_hostSender->sendPending();
        watchHostSender();
    });
}

bool MainWindow::flushHostMessages(int timeoutMs) {
    // Without a host there is nothing to send, which counts as done.
    if (!m_hostSender) return true;
    // A host that fell silent is not waited for: what it takes at once it gets.
    const int wait = m_hostGone ? 0 : timeoutMs;
    const auto started = std::chrono::steady_clock::now();
    // The output goes first, since emptying it can hand further messages to the sender.
    bool done = m_hostOutput->flush(wait);
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // Both share one time allowance: if 200 of 500 milliseconds went on the output, the sender has
    // 300 left. With nothing left it gets 0 and sends only what goes at once.
    const long long left = wait - spent.count();
    // The flush stands before "&& done" so that it runs even if the output could not be emptied.
    done = m_hostSender->flush(left > 0 ? static_cast<int>(left) : 0) && done;
    // Whatever is still waiting is left to the notifiers again.
    watchHostOutput();
    watchHostSender();
    return done;
}

void MainWindow::writeHostOutput(std::string_view text) {
    // Without a host the text goes straight to standard output; with one it joins the queue, so
    // that it keeps its place among the messages.
    if (!m_hostOutput) {
        writeStandardOutput(text);
        return;
    }
    m_hostOutput->write(text);
    watchHostOutput();
}
