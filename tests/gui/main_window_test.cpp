// The real main window on the offscreen platform: its menu from the table, its client area
// and controls in both layouts, the About box, the keys, painting, the title, and its end.
#include "support/gui_session.h"
#include "view/continuation_rows.h"

#include "app/ini_file.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"
#include "view/layout.h"
#include "view/qt/drawing.h"
#include "view/view_state.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

#include <ctime>
#include <fstream>

namespace {

// Drives one real main window per test and checks what commands, keys and painting leave behind in
// its widgets, its pixels and the globals editor, viewState, colorValues and dialogScript. A test
// opens a GuiSession, fires a command or key, and compares the result with fixed numbers. Answers
// to dialogs and message boxes must be queued before the action that opens them, because that
// action comes back only when the box has closed. Tests that need calls to walk through start with
// startAt, which loads this small system and places the current call in it.
const char* const kSystem = "*00{Test system}=NYYYYYYA system for the tests\r\n"
                            "001C=NYYYYYY238One club\r\n"
                            "001C1H=NYYYYYY548One heart\r\n"
                            "001N=NYYYYYY2One notrump\r\n"
                            "002C=YYYYYYY508Two clubs\r\n";

// Starts stand-alone on `system`, positioned at `auction` through the bookmark of the last run,
// with Constructive off so that every call is one step.
void startAt(GuiSession& session, const std::string& auction, const std::string& system = kSystem) {
    const std::string path = session.writeFile("test.bss", system);
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    // The settings must be in the ini file before start runs, since the window takes its starting
    // file and auction from there. Written later, the bookmark would leave the test at whatever
    // position the session had already chosen.
    writeIniValue(ini, "SETTINGS", "CONSTRUCTIVE", "N");
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "test.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", path);
    writeIniValue(ini, "BOOKMARK", "AUCTION", auction);
    session.start("");
}

// Looks the control up by number on each call, because a layout switch can make a control again
// and a pointer kept from before would be stale. A missing control gives a null rectangle, so the
// comparison fails instead of crashing.
QRect geometryOf(MainWindow& window, int control) {
    QWidget* widget = window.control(control);
    return widget ? widget->geometry() : QRect();
}

// Reads the color table at the moment of the call. After a test has changed the entry this returns
// the new color, even if the brushes that paint it have not been made again yet.
QColor windowBackground() {
    ColorRef c = colorValues[kColorWindowBackground].background;
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

// How many pixels of `image` inside `area` differ from `background`.
int inkIn(const QImage& image, const QRect& area, const QColor& background) {
    int ink = 0;
    // QRect's bottom() and right() are inclusive, hence <=. QRect(20, 14, 35, 16) covers x 20 to
    // 54 and y 14 to 29, 560 pixels. The area must lie inside the image: a pixel outside it reads
    // as an invalid color and would be counted as ink.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != background) ++ink;
    return ink;
}

// grab() renders the view at once, so a caller need not wait for a paint event. The fixed RGB32
// format lets pixels be compared without regard to an alpha channel.
QImage viewImage(MainWindow& window) {
    // Paint into an image the way the window paints itself.
    return window.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here, except that a slot ending in
// _data only supplies rows for the slot of the same name. Each test builds its own GuiSession, so
// none relies on a window left by an earlier one.
class MainWindowTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void resourcesGiveMenuNamesAndIcon();
    void editorLayoutPlacesTheControls();
    void editorCommandSwitchesLayouts();
    void fileOnTheCommandLineStartsInTheViewer();
    void paintsBackgroundAndLabels();
    void aboutBoxFromMenuAndAccelerators();
    void keysHonourDisabledButtons();
    void keysOfMenuItemsNeedAPlainItem();
    void titleNamesTheFile();
    void sentCommandsRunNowPostedOnesAfterTheCurrentMessage();
    void closeBoxAsksToSave_data();
    void closeBoxAsksToSave();
    void destructionStoresThePositionUnlessMinimised();
    void hostedCloseBoxAndExitOnlyHide();
    void hostedWindowEndsWithoutHeartbeat();
};

// Walks the menu bar beside a table of expected texts and command numbers, so a moved, renamed or
// renumbered item fails here. The ampersands are part of the comparison, which fixes the mnemonic
// letters too.
void MainWindowTest::resourcesGiveMenuNamesAndIcon() {
    GuiSession session;
    session.start();
    QVERIFY(dialogScript().unexpected.empty());
    struct Expected {
        const char* menu;
        std::vector<std::pair<const char*, int>> items; // text, command; command 0 is a separator
    };
    const Expected expected[] = {
        {"&File",
         {{"&New", 32791},
          {"&Open...", 32792},
          {"&Save", 32793},
          {"Save &As...", 32794},
          {"&Export system book...", 32820},
          {"&Merge...", 32795},
          {"&Compare with...", 32830},
          {"E&xit", 105}}},
        {"&Edit",
         {{"&Undo", 32840},
          {"&Redo", 32841},
          {"&Delete", 32806},
          {"&Copy", 32779},
          {"&Paste", 32780},
          {"Paste s&hifted...", 32853},
          {"", 0},
          {"&Find...", 32850},
          {"Find &next", 32851},
          {"Find p&revious", 32852}}},
        {"&Settings",
         {{"&Editor", 32804},
          {"&We open", 32788},
          {"&Constructive", 32787},
          {"&Tooltips", 32798},
          {"Colors...", 32800},
          {"", 0},
          {"Zoom &in", 32880},
          {"Zoom &out", 32881},
          {"&Actual size", 32882},
          {"&Four-color suits", 32883}}},
        {"&Actions",
         {{"&Top", 32790},
          {"&Up", 32782},
          {"&Down", 32784},
          {"&Bottom", 32796},
          {"", 0},
          {"D&efine", 32786},
          {"", 0},
          {"&Check system...", 32821},
          {"&Go to auction...", 32854}}},
        {"&Help", {{"&Help", 9}, {"&About Vantrel...", 104}}},
    };
    const QList<QAction*> menus = session.window().menuBar()->actions();
    // A failed QCOMPARE returns from the test function. The count checks here and for each menu
    // therefore also keep the indexed loops from running past the end of either list.
    QCOMPARE(menus.size(), 5);
    for (int m = 0; m < 5; ++m) {
        QCOMPARE(menus[m]->text(), QString(expected[m].menu));
        const QList<QAction*> items = menus[m]->menu()->actions();
        QCOMPARE(items.size(), static_cast<qsizetype>(expected[m].items.size()));
        for (std::size_t i = 0; i < expected[m].items.size(); ++i) {
            const auto& [text, command] = expected[m].items[i];
            if (command == 0) {
                QVERIFY(items[i]->isSeparator());
                continue;
            }
            QCOMPARE(items[i]->text(), QString(text));
            // Compares pointers, not texts: the action found by command number has to be the very
            // object in the menu. Otherwise graying or checking a command through its number would
            // not show in the menu.
            QCOMPARE(session.window().action(command), items[i]);
        }
    }
    // Help opens the user guide; the modes carry check marks.
    QVERIFY(session.window().action(kCmdHelp)->isEnabled());
    for (int command : {kCmdEditor, kCmdWeOpen, kCmdConstructive, kCmdTooltips})
        QVERIFY(session.window().action(command)->isCheckable());
    QVERIFY(!session.window().action(kCmdNew)->isCheckable());

    // The string table and the icon.
    QCOMPARE(editor.windowName, std::string("quorlin"));
    QCOMPARE(editor.className, std::string("QUORLIN"));
    const QImage icon = session.window().windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.pixelColor(1, 16), QColor(0, 224, 224)); // the window's teal around the card
    QCOMPARE(icon.pixelColor(10, 10), QColor(255, 255, 255));
}

void MainWindowTest::editorLayoutPlacesTheControls() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    QCOMPARE(window.view()->size(), QSize(694, 379));
    QCOMPARE(window.clientRect(), (Rect{0, 0, 694, 379}));
    // The menu bar lies above the client area and the message line below it, both outside it.
    QCOMPARE(window.view()->y(), window.menuBar()->height());
    // The client area is 379 pixels high whatever the menu bar and message line need, so their
    // heights are added around it and never taken from it.
    QCOMPARE(window.statusBar()->y(), window.menuBar()->height() + 379);
    QCOMPARE(window.height(), window.menuBar()->height() + 379 + window.statusBar()->height());

    struct Place {
        int control;
        const char* text;
        QRect geometry;
    };
    // The buttons form one unbroken strip along the bottom edge: 349 + 30 = 379, the height of the
    // view. Six of them are 57 wide and end at 342; Paste is 59 wide and ends at 401.
    const Place buttons[] = {
        {kCmdDefine, "Define", {0, 349, 57, 30}},   {kCmdTop, "Top", {57, 349, 57, 30}},
        {kCmdUp, "Up", {114, 349, 57, 30}},         {kCmdDown, "Down", {171, 349, 57, 30}},
        {kCmdBottom, "Bottom", {228, 349, 57, 30}}, {kCmdCopy, "Copy", {285, 349, 57, 30}},
        {kCmdPaste, "Paste", {342, 349, 59, 30}},
    };
    for (const Place& place : buttons) {
        auto* button = qobject_cast<QPushButton*>(window.control(place.control));
        QVERIFY(button);
        QCOMPARE(button->text(), QString(place.text));
        QCOMPARE(button->geometry(), place.geometry);
        QVERIFY(button->isVisible());
        QCOMPARE(button->font().pixelSize(), 14);
        QCOMPARE(button->font().weight(), QFont::DemiBold);
    }
    auto* vul = qobject_cast<QComboBox*>(window.control(kVulBox));
    auto* dealer = qobject_cast<QComboBox*>(window.control(kDealerBox));
    QVERIFY(vul && dealer);
    // Just the corner and the width of the two boxes are fixed; their height is not checked.
    QCOMPARE(vul->geometry().topLeft(), QPoint(60, 10));
    QCOMPARE(vul->width(), 140);
    QCOMPARE(dealer->geometry().topLeft(), QPoint(320, 10));
    QCOMPARE(dealer->width(), 70);
    QStringList vulItems, dealerItems;
    for (int i = 0; i < vul->count(); ++i)
        vulItems << vul->itemText(i);
    for (int i = 0; i < dealer->count(); ++i)
        dealerItems << dealer->itemText(i);
    // The order counts as well as the texts, because a choice is read as an index: index 0,
    // checked below for both boxes, has to be "Any".
    QCOMPARE(vulItems, QStringList({"Any", "None Vul", "Only We Vul", "Only They Vul", "Both vul",
                                    "We not vul", "We vul", "They not vul", "They vul"}));
    QCOMPARE(dealerItems, QStringList({"Any", "1", "2", "3", "4", "1 or 2", "3 or 4"}));
    QCOMPARE(vul->currentIndex(), 0);
    QCOMPARE(dealer->currentIndex(), 0);
    QCOMPARE(vul->font().pixelSize(), 14);

    // The scroll bar of the continuation list: all 35 opening bids are offered at the root.
    QCOMPARE(continuationRowCount(), 35);
    QScrollBar* bar = qobject_cast<QScrollBar*>(window.control(kControlScrollBar));
    QVERIFY(bar);
    // The bar hugs the right edge of the view and runs from below the filter row to the bottom: x
    // 677, y 48, 17 wide and 331 high.
    QCOMPARE(bar->geometry(), QRect(694 - 17, 48, 17, 379 - 48));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    // The maximum is the last possible first row, not the number of rows. With 35 rows and 15 on a
    // page, offset 20 shows rows 20 to 34 and nothing lies below them.
    QCOMPARE(bar->maximum(), 35 - 15);
}

void MainWindowTest::editorCommandSwitchesLayouts() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    // Moves the window to a chosen place first, so that a layout switch that put it back at a
    // default position would show in the comparisons of the corner below.
    window.move(40, 30);
    const QPoint corner = window.pos();
    const int editorOnly[] = {kVulBox,    kDealerBox, kCmdUp,    kCmdDown,  kCmdTop,
                              kCmdBottom, kCmdCopy,   kCmdPaste, kCmdDefine};

    FIRE(window, kCmdEditor);
    QCOMPARE(editor.editorMode, 0);
    QCOMPARE(window.view()->size(), QSize(394, 450));
    QCOMPARE(window.pos(), corner);
    // The message names the control, because a bare failure inside the loop would not tell which
    // of the nine was still visible.
    for (int control : editorOnly)
        QVERIFY2(!window.control(control)->isVisible(), qPrintable(QString::number(control)));
    QCOMPARE(window.menuItemState(kCmdEditor), ItemState::Plain);
    QCOMPARE(editor.rootPage, RootPage::CardSummary); // the root shows the card summary page

    FIRE(window, kCmdEditor);
    QCOMPARE(editor.editorMode, 1);
    QCOMPARE(window.view()->size(), QSize(694, 379));
    QCOMPARE(window.pos(), corner);
    for (int control : editorOnly)
        QVERIFY2(window.control(control)->isVisible(), qPrintable(QString::number(control)));
    QCOMPARE(window.menuItemState(kCmdEditor), ItemState::Checked);
    // The scroll bar was made again at the editor's place.
    QCOMPARE(geometryOf(window, kControlScrollBar), QRect(677, 48, 17, 331));
}

// A file named on the command line opens in the viewer layout, with the editor's buttons hidden.
// editor.filePath keeps the full path while the title shows just the last part of it.
void MainWindowTest::fileOnTheCommandLineStartsInTheViewer() {
    GuiSession session;
    const std::string path = session.writeFile("test.bss", kSystem);
    session.start("\"" + path + "\"");
    MainWindow& window = session.window();
    QCOMPARE(editor.editorMode, 0);
    QCOMPARE(window.view()->size(), QSize(394, 450));
    QVERIFY(!window.control(kCmdDefine)->isVisible());
    QCOMPARE(editor.filePath, path);
    QCOMPARE(window.windowTitle(), QString("Vantrel - test.bss"));
}

void MainWindowTest::paintsBackgroundAndLabels() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    QImage image = viewImage(window);
    QCOMPARE(image.size(), QSize(694, 379));
    QCOMPARE(image.pixelColor(300, 200), windowBackground());
    // "Vul:" right-aligned to x 55 and "Dealer:" to x 315, from y 14; "Continuations:" from x 400.
    QVERIFY(inkIn(image, QRect(20, 14, 35, 16), windowBackground()) > 20);
    // The ink checks ask for a minimum number of differing pixels, not an exact picture, so they
    // hold for slightly different font rendering and still fail when a label is missing.
    QVERIFY(inkIn(image, QRect(255, 14, 60, 16), windowBackground()) > 40);
    QVERIFY(inkIn(image, QRect(400, 14, 110, 16), windowBackground()) > 60);
    QCOMPARE(inkIn(image, QRect(1, 14, 18, 16), windowBackground()), 0); // inside the frame

    // A new background colour shows at the next paint once the brushes are made again, as the
    // colours dialog does.
    colorValues[kColorWindowBackground].background = rgb(200, 100, 50);
    deleteBrushes();
    createBrushes();
    invalidateView(true);
    QCOMPARE(viewImage(window).pixelColor(300, 200), QColor(200, 100, 50));

    // The viewer's card summary page at the root shows no filter labels: its title bar lies
    // where they would be.
    FIRE(window, kCmdEditor);
    // The earlier image has the editor's size, so the view is grabbed again after the switch; the
    // areas checked next are measured in the 394 by 450 viewer.
    image = viewImage(window);
    QCOMPARE(image.size(), QSize(394, 450));
    const QColor titleBar = toQColor(colorValues[kColorMouseDown].background);
    // Counts against the title bar's color instead of the window background. Zero means the area
    // is one even color, so not a single pixel of a filter label was painted there.
    QCOMPARE(inkIn(image, QRect(300, 1, 93, 33), titleBar), 0);
    QVERIFY(inkIn(image, QRect(5, 5, 200, 25), titleBar) > 100); // "Convention Card Summary"
}

void MainWindowTest::aboutBoxFromMenuAndAccelerators() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    bool checked = false;
    // The dialog runs its own event loop inside FIRE, which does not return until it closes. The
    // checks are therefore queued beforehand and run from that inner loop, where the dialog is the
    // active modal widget. The click on OK at the end is what lets FIRE return.
    QTimer::singleShot(0, [&checked] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("About Vantrel"));
        // 180 x 62 dialog units.
        QCOMPARE(dialog->size(), QSize(270, 101));
        QStringList texts;
        bool icon = false;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            texts << label->text();
            icon = icon || !label->pixmap().isNull();
        }
        QVERIFY(texts.contains("Vantrel Version 1.2.5"));
        QVERIFY(icon);
        auto* ok = dialog->findChild<QPushButton*>("control_1");
        QVERIFY(ok);
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(ok->geometry(), dialogUnitsToPixels(124, 40, 46, 14));
        checked = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    FIRE(window, kCmdAbout);
    // A failed check inside the lambda leaves only the lambda. The flag, set after its last check,
    // tells the test that the dialog appeared and passed them all.
    QVERIFY(checked);

    // Alt+? and Alt+/ open it too.
    for (QChar key : {QChar('?'), QChar('/')}) {
        // Has to be set up before the key press, because the press itself blocks while the dialog
        // is open. The shared flag then tells whether a dialog with that title came up.
        std::shared_ptr<bool> seen = closeNextModal("About Vantrel", 1);
        // Shortcuts reach the active window; the dialog that just closed took that away.
        window.activateWindow();
        // Activation is asynchronous, so the key is sent only after the window system has
        // confirmed it; a shortcut sent earlier might reach no window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, key.toLatin1(), Qt::AltModifier);
        QVERIFY2(*seen, qPrintable(QString("Alt+") + key));
    }
}

// Presses keys that stand for buttons and shows that the enabled state of the button decides,
// whether or not it is visible. The dialog log at the end confirms that no key opened a box nobody
// expected.
void MainWindowTest::keysHonourDisabledButtons() {
    GuiSession session;
    startAt(session, "001C");
    MainWindow& window = session.window();
    QVERIFY(editor.current != editor.root);
    CallNode* oneClub = editor.current;

    // Enter sends Define while its button is enabled: the hover marks are dropped.
    viewState.offeredHover = 3;
    std::shared_ptr<bool> defined = answerNextDialog("Define", 2);
    QTest::keyClick(window.view(), Qt::Key_Return);
    QVERIFY(*defined);
    // The hover index serves as a trace of the command: it was set to 3 before the key, and Define
    // resets it to -1.
    QCOMPARE(viewState.offeredHover, -1);
    window.enableControl(kCmdDefine, false);
    // Set to 3 again because Define has just cleared it. If the value survives the next Enter, the
    // key was ignored.
    viewState.offeredHover = 3;
    QTest::keyClick(window.view(), Qt::Key_Return);
    QCOMPARE(viewState.offeredHover, 3);

    // Up moves back while enabled; at the root the Up button is disabled and the key does nothing.
    QTest::keyClick(window.view(), Qt::Key_Up);
    QCOMPARE(editor.current, editor.root);
    QVERIFY(!window.control(kCmdUp)->isEnabled());
    QTest::keyClick(window.view(), Qt::Key_Up);
    QCOMPARE(editor.current, editor.root);
    // Down follows the remembered path back to 1C.
    QTest::keyClick(window.view(), Qt::Key_Down);
    QCOMPARE(editor.current, oneClub);

    // In the viewer the hidden Up button still counts when it is enabled.
    FIRE(window, kCmdEditor);
    QVERIFY(!window.control(kCmdUp)->isVisible());
    QVERIFY(window.control(kCmdUp)->isEnabled());
    QTest::keyClick(window.view(), Qt::Key_Up);
    QCOMPARE(editor.current, editor.root);
    QVERIFY(dialogScript().unexpected.empty());
}

// Presses keys that follow the state of their menu item instead of a button. Home and End jump the
// whole way between the root and the remembered call, two steps in this system.
void MainWindowTest::keysOfMenuItemsNeedAPlainItem() {
    GuiSession session;
    startAt(session, "001C1H");
    MainWindow& window = session.window();
    CallNode* oneHeart = editor.current;
    // Makes sure that the bookmark led to the intended call before its pointer is used as the
    // reference. Strains count from clubs as 0, so hearts is 2.
    QVERIFY(oneHeart && oneHeart->level == 1 && oneHeart->strain == 2);

    QTest::keyClick(window.view(), Qt::Key_Home);
    QCOMPARE(editor.current, editor.root);
    QTest::keyClick(window.view(), Qt::Key_End);
    QCOMPARE(editor.current, oneHeart);

    // Delete asks first; No keeps the call.
    dialogScript().boxAnswers = {kAnswerNo};
    QTest::keyClick(window.view(), Qt::Key_Delete);
    QCOMPARE(dialogScript().shownBoxes.size(), std::size_t(1));
    QCOMPARE(dialogScript().shownBoxes[0].caption, std::string("Confirm"));
    QCOMPARE(dialogScript().shownBoxes[0].text, std::string("Delete 1\u2663 \u2013 (1\u2665)?"));
    QCOMPARE(editor.current, oneHeart);

    // At the root Delete is grayed: the key asks nothing.
    QTest::keyClick(window.view(), Qt::Key_Home);
    QCOMPARE(window.menuItemState(kCmdDelete), ItemState::Grayed);
    QTest::keyClick(window.view(), Qt::Key_Delete);
    // The count is still 1 from the earlier question, which shows that this second Delete opened
    // no box.
    QCOMPARE(dialogScript().shownBoxes.size(), std::size_t(1));
    // A grayed Bottom item stops End even where the Bottom button is enabled.
    window.enableMenuItem(kCmdBottom, false);
    QTest::keyClick(window.view(), Qt::Key_End);
    QCOMPARE(editor.current, editor.root);
    QVERIFY(dialogScript().unexpected.empty());
}

void MainWindowTest::titleNamesTheFile() {
    {
        // The inner block ends this session before the next one begins, since both would work on
        // the same global editor state.
        GuiSession session;
        session.start();
        QCOMPARE(session.window().windowTitle(), QString("Vantrel - Untitled bidding system"));
    }
    GuiSession session;
    startAt(session, "00");
    QCOMPARE(session.window().windowTitle(), QString("Vantrel - test.bss"));
    // New forgets the name.
    FIRE(session.window(), kCmdNew);
    QCOMPARE(session.window().windowTitle(), QString("Vantrel - Untitled bidding system"));
}

// Uses the tooltips switch as a counter: each run of the command flips it. Sending gives 0 at
// once, while posting leaves 0 until QTRY_COMPARE lets the event loop run and it becomes 1.
void MainWindowTest::sentCommandsRunNowPostedOnesAfterTheCurrentMessage() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    window.sendCommand(kCmdTooltips);
    QCOMPARE(editor.tooltips, 0);
    window.postCommand(kCmdTooltips);
    QCOMPARE(editor.tooltips, 0);
    QTRY_COMPARE(editor.tooltips, 1);
    // A command posted to a window that is gone by then is dropped.
    window.postCommand(kCmdTooltips);
    // The window goes while the posted command is still in the queue. Waiting for the quit runs
    // the event loop, so the command has had its turn by the time the switch is compared; had it
    // run, the value would be 0.
    window.destroyMainWindow();
    QTRY_COMPARE(session.quits, 1);
    QCOMPARE(editor.tooltips, 1);
}

// Each row runs closeBoxAsksToSave once with one answer. Closing and saving are separate columns
// because No closes without saving.
void MainWindowTest::closeBoxAsksToSave_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes saves and closes") << kAnswerYes << true << true;
    QTest::newRow("No closes without saving") << kAnswerNo << true << false;
    QTest::newRow("Cancel keeps the window") << kAnswerCancel << false << false;
}

void MainWindowTest::closeBoxAsksToSave() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    GuiSession session;
    startAt(session, "002C");
    MainWindow& window = session.window();
    dialogScript().boxAnswers = {kAnswerYes}; // delete 2C
    FIRE(window, kCmdDelete);
    // The deletion has to leave the system marked as changed, for that is what makes closing ask
    // the question.
    QCOMPARE(editor.clean, 0);

    dialogScript().boxAnswers = {answer};
    window.close();
    QCOMPARE(dialogScript().shownBoxes.back().text, std::string("Would you like to save your changes?"));
    QCOMPARE(dialogScript().shownBoxes.back().caption, std::string("Message"));
    QCOMPARE(dialogScript().shownBoxes.back().buttons, BoxButtons::YesNoCancel);
    QCOMPARE(window.isDestroyed(), closes);
    QCOMPARE(window.isVisible(), !closes);
    QTRY_COMPARE(session.quits, closes ? 1 : 0);
    std::ifstream file(session.dataDir() / "test.bss", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Both sides are booleans: the deleted 2C line is missing from the file exactly when the
    // change was saved. After Yes the search finds nothing and gives true; after No or Cancel the
    // old line is still there and gives false.
    QCOMPARE(text.find("002C=") == std::string::npos, saved);
    QVERIFY(dialogScript().unexpected.empty());
}

// The first half ends a normal window and finds its corner in the ini file. The second ends a
// minimized one and finds the values written beforehand untouched.
void MainWindowTest::destructionStoresThePositionUnlessMinimised() {
    {
        GuiSession session;
        session.start();
        session.window().move(40, 30);
        FIRE(session.window(), kCmdExit);
        QVERIFY(session.window().isDestroyed());
        QTRY_COMPARE(session.quits, 1);
        const std::string ini = (session.dataDir() / "quorlin.ini").string();
        QCOMPARE(readIniValue(ini, "SETTINGS", "WINDOW_LEFT"), std::string("40"));
        QCOMPARE(readIniValue(ini, "SETTINGS", "WINDOW_TOP"), std::string("30"));
        QCOMPARE(editor.mainWindow, 0LL);
    }
    GuiSession session;
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    writeIniValue(ini, "SETTINGS", "WINDOW_LEFT", "12");
    writeIniValue(ini, "SETTINGS", "WINDOW_TOP", "7");
    session.start();
    session.window().showMinimized();
    QTRY_VERIFY(session.window().isMinimized());
    // Moves the minimized window away from 12, 7. Without this, a position stored by mistake could
    // equal the old one and go unnoticed.
    session.window().move(300, 300);
    FIRE(session.window(), kCmdExit);
    QCOMPARE(readIniValue(ini, "SETTINGS", "WINDOW_LEFT"), std::string("12"));
    QCOMPARE(readIniValue(ini, "SETTINGS", "WINDOW_TOP"), std::string("7"));
}

void MainWindowTest::hostedCloseBoxAndExitOnlyHide() {
    GuiSession session;
    session.start("-B2 4242"); // no host listens: what the editor posts goes nowhere
    MainWindow& window = session.window();
    QCOMPARE(dialogScript().aboutBoxesShown, 0);
    QCOMPARE(editor.editorMode, 0);
    QCOMPARE(editor.rootPage, RootPage::CardSummary);
    // Marks the system as changed, which makes a stand-alone window ask about saving. The empty
    // list of boxes at the end shows that a hosted window asks nothing, neither for the close box
    // nor for Exit.
    editor.clean = 0;
    window.close();
    QVERIFY(!window.isDestroyed());
    QVERIFY(!window.isVisible());
    // Brings the same window back, so that Exit is tried on a visible window and its hiding can be
    // seen.
    window.showMainWindow(true);
    QVERIFY(window.isVisible());
    FIRE(window, kCmdExit);
    QVERIFY(!window.isDestroyed());
    QVERIFY(!window.isVisible());
    QVERIFY(dialogScript().shownBoxes.empty());
    QVERIFY(!std::filesystem::exists(session.dataDir() / "quorlin.ini")); // nothing written until the end
}

void MainWindowTest::hostedWindowEndsWithoutHeartbeat() {
    GuiSession session;
    session.start("-B0 4242");
    MainWindow& window = session.window();
    QTimer* timer = window.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 5000);

    // A heartbeat a moment ago keeps the editor alive at the next tick.
    QSignalSpy ticks(timer, &QTimer::timeout);
    editor.lastHeartbeat = std::time(nullptr);
    // Starting with 0 replaces the 5-second interval, so the check runs on every pass of the event
    // loop. The timer keeps repeating, which is why the older heartbeat set below takes effect
    // without another start.
    timer->start(0);
    QTRY_VERIFY(ticks.count() >= 1);
    QVERIFY(!window.isDestroyed());
    // More than 60 seconds without one ends it.
    editor.lastHeartbeat = std::time(nullptr) - 61;
    // 61 seconds is just past the limit of 60, so the next tick destroys the window.
    QTRY_VERIFY(window.isDestroyed());
    QTRY_COMPARE(session.quits, 1);
    QVERIFY(!timer->isActive());
    // Mode 0 writes no settings at the end.
    QVERIFY(!std::filesystem::exists(session.dataDir() / "quorlin.ini"));
}

// Supplies main with a QApplication and runs the slots of the class. The generated .moc file has
// to be included below because the class with Q_OBJECT is declared in a .cpp file, not a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
