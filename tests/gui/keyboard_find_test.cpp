// The keyboard in the real main window: typed calls and the pictures they paint, the message
// line of a refused call, the list's focus ring, every menu shortcut pressed, Find over a
// system of 1,000 calls and Go to auction.
#include "support/gui_session.h"

#include "app/commands.h"
#include "app/keyboard_entry.h"
#include "app/qt/keyboard_overlay.h"
#include "files/call_path.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/install_paths.h"
#include "platform/qt/dialog_builder.h"
#include "platform/text.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"
#include "view/view_state.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <set>

namespace {

const char* const kSystem = "*00{Keys}=NYYYYYYA summary\r\n"
                            "001C=NYYYYYY238Three or more clubs\r\n"
                            "001N=NYYYYYY2Balanced, 15 to 17\r\n"
                            "001NP2C=YYYYYYY508Stayman\r\n"
                            "001NP2CP2D=NYYYYYY248No major\r\n";

QImage viewImage(MainWindow& window) {
    return window.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pointer leaves the view, so that no row stays lit under it.
void pointerAway(MainWindow& window) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.view(), &leave);
}

void keys(MainWindow& window, const char* typed) {
    for (const char* c = typed; *c; ++c)
        QTest::keyClick(window.view(), *c);
}

// Types `text` into `widget` key by key, also the characters that have no key of their own.
void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

std::string at() {
    return callPath(editor.current);
}

} // namespace

class KeyboardFindTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { keyboardEntry = {}; }
    void typedCallPaintsWhatTheClickPaints();
    void typedCallsWalkThereAndBackspaceWalksBack();
    void refusedCallChangesNothingAndSaysWhyForAMoment();
    void ringReachesEveryRowAndMakesItsCall();
    void everyMenuShortcutIsShownAndWorksOnlyWhileItsItemIs();
    void findListsEveryMatchOfAThousandCallsAndGoesToTheChosenOne();
    void goToAuctionGoesToTheAuctionTyped();
};

void KeyboardFindTest::typedCallPaintsWhatTheClickPaints() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    QCOMPARE(at(), std::string(""));
    pointerAway(window);
    const QImage root = viewImage(window);
    // Nothing of the keyboard's shows while nothing is due: the view looks the same without it.
    window.keyboardOverlay()->hide();
    QCOMPARE(viewImage(window), root);
    window.keyboardOverlay()->show();

    keys(window, "1n");
    QCOMPARE(at(), std::string("1N"));
    QVERIFY(window.keyboardOverlay()->message().isEmpty());
    pointerAway(window);
    const QImage typed = viewImage(window);
    QVERIFY(typed != root);

    QTest::keyClick(window.view(), Qt::Key_Backspace);
    QCOMPARE(at(), std::string(""));
    // The 1NT row's label, as the pointer clicks it: where the list shows it, no paint needed.
    const ContinuationPage page = continuationPage(platform().clientRect());
    const Rect row = page.rowRect(4);
    QCOMPARE(page.rows[4].level, 1);
    QCOMPARE(page.rows[4].strain, 4);
    const QPoint label(row.left + 20, row.top + 10);
    QTest::mouseMove(window.view(), label);
    QTest::mousePress(window.view(), Qt::LeftButton, Qt::NoModifier, label);
    QTest::mouseRelease(window.view(), Qt::LeftButton, Qt::NoModifier, label);
    QCOMPARE(at(), std::string("1N"));
    pointerAway(window);
    QCOMPARE(viewImage(window), typed);
    saveShot(window, "typed-1nt");
}

void KeyboardFindTest::typedCallsWalkThereAndBackspaceWalksBack() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    const char* forward[] = {"1n", "p", "2c"};
    const std::string reached[] = {"1N", "1NP", "1NP2C"};
    for (int i = 0; i < 3; ++i) {
        keys(window, forward[i]);
        QCOMPARE(at(), reached[i]);
    }
    // A call that waits for its strain takes the Backspace first.
    keys(window, "3");
    QCOMPARE(window.keyboardOverlay()->message(), QString::fromUtf8("3\u2026"));
    QTest::keyClick(window.view(), Qt::Key_Backspace);
    QCOMPARE(at(), std::string("1NP2C"));
    QVERIFY(window.keyboardOverlay()->message().isEmpty());
    for (int i = 2; i >= 0; --i) {
        QTest::keyClick(window.view(), Qt::Key_Backspace);
        QCOMPARE(at(), i == 0 ? std::string("") : reached[i - 1]);
    }
    // The keys of the command table keep their meaning: Down walks the remembered path.
    QTest::keyClick(window.view(), Qt::Key_Down);
    QCOMPARE(at(), std::string("1N"));
}

void KeyboardFindTest::refusedCallChangesNothingAndSaysWhyForAMoment() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001NP2C");
    MainWindow& window = session.window();
    window.messageMs = 200;
    pointerAway(window);
    const QImage before = viewImage(window);
    const QImage buffer = window.view()->backBuffer().copy();
    CallNode* current = editor.current;

    keys(window, "1h");
    QCOMPARE(editor.current, current);
    QCOMPARE(window.keyboardOverlay()->message(),
             QString::fromUtf8("1\u2665 is not sufficient after 2\u2663."));
    // The picture of the view is untouched; the message line lies over it.
    window.view()->grab();
    QCOMPARE(window.view()->backBuffer(), buffer);
    const QRect line = window.keyboardOverlay()->messageRect();
    QVERIFY(!line.isEmpty());
    const QImage shown = viewImage(window);
    QCOMPARE(shown.pixelColor(line.left() + 3, line.center().y()), QColor(255, 255, 225));
    saveShot(window, "typed-refused");
    QTRY_VERIFY(window.keyboardOverlay()->message().isEmpty());
    QCOMPARE(viewImage(window), before);
}

void KeyboardFindTest::ringReachesEveryRowAndMakesItsCall() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    QTest::keyClick(window.view(), Qt::Key_PageDown);
    window.view()->grab();
    QCOMPARE(window.keyboardOverlay()->ringRect(), QRect(400, 48, viewState.offeredRects[0].width(), 23));
    // Down to 3NT, the last row of the first page, then one more: the list scrolls.
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(window.view(), Qt::Key_Down);
    window.view()->grab();
    QCOMPARE(viewState.scrollOffset, 1);
    QCOMPARE(window.keyboardOverlay()->ringRect().top(), viewState.offeredRects[14].top);
    const QImage ringed = viewImage(window);
    QCOMPARE(ringed.pixelColor(401, viewState.offeredRects[14].top + 12), QColor(0, 0, 160));
    saveShot(window, "ring");
    QTest::keyClick(window.view(), Qt::Key_Return);
    QCOMPARE(at(), std::string("4C"));
    window.view()->grab();
    QVERIFY(window.keyboardOverlay()->ringRect().isEmpty());

    // Space makes the call and opens Define for it.
    std::shared_ptr<bool> defined = answerNextDialog("Define", 2);
    QTest::keyClick(window.view(), Qt::Key_PageDown);
    QTest::keyClick(window.view(), Qt::Key_Space);
    QVERIFY(*defined);
    QCOMPARE(at(), std::string("4CP"));
}

void KeyboardFindTest::everyMenuShortcutIsShownAndWorksOnlyWhileItsItemIs() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001N");
    MainWindow& window = session.window();
    std::vector<int> ran;
    window.commandRan = [&](int number) { ran.push_back(number); };
    auto press = [&](int command) {
        const Command* c = findCommand(command);
        ran.clear();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        QTest::keySequence(&window, QKeySequence(c->accelerators[0]));
        return std::find(ran.begin(), ran.end(), command) != ran.end();
    };

    // The shortcuts a desktop user looks for, as the menus show them.
    const std::set<int> expected = {kCmdNew,          kCmdOpen,        kCmdSave,  kCmdSaveAs, kCmdExit,
                                    kCmdCopy,         kCmdPaste,       kCmdHelp,  kCmdFind,   kCmdFindNext,
                                    kCmdFindPrevious, kCmdGoToAuction, kCmdAbout, kCmdZoomIn, kCmdZoomOut,
                                    kCmdZoomReset,    kCmdUndo,        kCmdRedo};
    std::set<int> withKeys;
    for (const Command& c : commandTable()) {
        if (!c.menu || !c.accelerators[0]) continue;
        withKeys.insert(c.number);
        QAction* action = window.action(c.number);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(c.accelerators[0]));
        QVERIFY(!action->shortcut().toString(QKeySequence::NativeText).isEmpty());
    }
    QCOMPARE(withKeys, expected);

    // F1 shows the user guide; this program has none beside it, and the box says so.
    setProgramDirectory("/nonexistent/bin");
    dialogScript().boxAnswers.push_back(kAnswerOk);
    QVERIFY(press(kCmdHelp));
    setProgramDirectory("");
    QVERIFY(dialogScript().boxAnswers.empty());
    QCOMPARE(dialogScript().shownBoxes.back().text.rfind("The user guide is not installed: ", 0),
             std::size_t(0));
    // Not where the item is grayed: Paste with nothing copied, Copy at the root.
    QVERIFY(!press(kCmdUndo)); // nothing to undo or redo yet
    QVERIFY(!press(kCmdRedo));
    QVERIFY(!press(kCmdPaste));
    QVERIFY(press(kCmdCopy));
    QCOMPARE(editor.copySource, editor.current);
    FIRE(window, kCmdTop);
    QVERIFY(!press(kCmdCopy));
    QVERIFY(press(kCmdPaste)); // copied 1NT, now at the root

    // The rest, each while its item is enabled; the dialogs they open are cancelled.
    dialogScript().unexpected.clear();
    for (int command :
         {kCmdFind, kCmdFindNext, kCmdFindPrevious, kCmdGoToAuction, kCmdSave, kCmdSaveAs, kCmdOpen})
        QVERIFY2(press(command), findCommand(command)->text);
    std::shared_ptr<bool> about = closeNextModal("About Vantrel", 1);
    QVERIFY(press(kCmdAbout));
    QVERIFY(*about);
    editor.clean = 1;
    QVERIFY(press(kCmdNew));
    QVERIFY(press(kCmdExit));
    QVERIFY(window.isDestroyed());
    dialogScript().unexpected.clear();
}

void KeyboardFindTest::findListsEveryMatchOfAThousandCallsAndGoesToTheChosenOne() {
    GuiSession session;
    // 900 calls of our own and 100 of an included convention; every seventh holds the word,
    // in either case and with or without its accent.
    std::string own = "*00{Thousand}=NYYYYYY\r\n";
    std::string convention = "*00{Conv}=NYYYYYY\r\n";
    int matches = 0;
    std::vector<std::string> paths;
    for (int i = 0; i < 1000; ++i) {
        // Openings 1C..7N, then responses from 2C after the opponents' pass.
        const int opening = i % 35;
        const int response = (i / 35) % 28;
        std::string path = std::to_string(opening / 5 + 1) + "CDHSN"[opening % 5];
        if (i >= 35) path += "P" + std::to_string(response / 5 + 2) + "CDHSN"[response % 5];
        const bool word = i % 7 == 3;
        matches += word;
        const std::string description = word ? (i % 2 ? "A na\xefve treatment" : "NAIVE, as it looks")
                                             : "Something else " + std::to_string(i);
        // A notrump bid's line has no lengths.
        const std::string definition = path.back() == 'N' ? "=NYYYYYY2" : "=NYYYYYY238";
        (i % 10 == 9 ? convention : own) += "00" + path + definition + description + "\r\n";
        paths.push_back(path);
    }
    own += "+Conv.bss\r\n";
    session.writeFile("conventions/Conv.bss", convention);
    session.startAtBookmark(own, "00");
    MainWindow& window = session.window();
    QCOMPARE(editor.nodesLoaded, 1035); // the calls and the opponents' passes their paths run through

    int listed = -1;
    QString chosenText;
    driveNextDialog([&](TemplateDialog& d) {
        auto* text = qobject_cast<QLineEdit*>(d.control(1001));
        auto* list = qobject_cast<QListWidget*>(d.control(1002));
        QVERIFY(text && list);
        typeText(text, QString::fromUtf8("NA\u00efve"));
        QTest::keyClick(text, Qt::Key_Return);
        listed = list->count();
        QVERIFY2(listed > 0,
                 qPrintable(qobject_cast<QLabel*>(d.control(1003))->text() + " / " + text->text()));
        list->setCurrentRow(listed - 1);
        chosenText = list->currentItem()->text();
        saveShot(d, "find-dialog");
        QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(listed, matches);
    QVERIFY(editor.current != editor.root);
    const std::string described(editor.current->description.view());
    QVERIFY2(described.find("na") != std::string::npos || described.find("NA") != std::string::npos,
             described.c_str());
    QVERIFY(chosenText.endsWith(QString::fromStdString(toDisplayText(described))));
    // F3 goes round to the first match.
    CallNode* last = editor.current;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F3);
    QVERIFY(editor.current != last);
    QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(editor.current, last);
}

void KeyboardFindTest::goToAuctionGoesToTheAuctionTyped() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    driveNextDialog([&](TemplateDialog& d) {
        auto* text = qobject_cast<QLineEdit*>(d.control(1001));
        QVERIFY(text);
        typeText(text, QString::fromUtf8("1NT (P) 2\u2663 (P) 1\u2665"));
        QTest::keyClick(text, Qt::Key_Return);
        auto* status = qobject_cast<QLabel*>(d.control(1003));
        QVERIFY(status);
        QCOMPARE(status->text(), QString::fromUtf8("1\u2665 is not sufficient after 2\u2663."));
        saveShot(d, "go-to-auction");
        text->clear();
        QTest::keyClicks(text, "1n p 2c p 2d");
        QTest::keyClick(text, Qt::Key_Return);
    });
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(at(), std::string("1NP2CP2D"));
}

QTEST_MAIN(KeyboardFindTest)
#include "keyboard_find_test.moc"
