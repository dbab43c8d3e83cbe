// Undo and Redo in the real window: the Edit menu's items and keys, what Merge asks, the
// modified flag at the saved point, New's carding, and the dialogs' Tab order.
#include "support/gui_session.h"

#include "dialogs/define_dialog.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>
#include <sstream>

namespace {

// The text has to be exactly what the writer produces, since the merge test compares it byte for
// byte with written output. The fourth line, 001N2C, is the 2C that hangs below 1N.
const char* const kSystem = "*00{Undo tests}=NYYYYYYOur summary\r\n"
                            "001C=NYYYYYY238One club\r\n"
                            "001N=NYYYYYY2One notrump\r\n"
                            "001N2C=YYYYYYY508Stayman\r\n"
                            "001S=NYYYYYY523One spade\r\n";

// Binary mode keeps \r\n, so comparisons are of the exact bytes. A file that cannot be opened
// gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The system in memory as the writer would save it, without touching a file.
std::string systemText() {
    std::string text;
    writeSystemText(text);
    return text;
}

// A null parent gives null, so lookups can be nested: if 1NT is missing, the search for 2D below
// it fails quietly and the test's check reports it.
CallNode* child(CallNode* parent, int level, int strain) {
    for (CallNode* c = parent ? parent->firstChild : nullptr; c; c = c->nextSibling)
        if (c->level == level && c->strain == strain) return c;
    return nullptr;
}

// The placeholder makes a missing item show up as a readable text mismatch.
QString itemText(MainWindow& window, int command) {
    QAction* action = window.action(command);
    return action ? action->text() : QString("(no item)");
}

// Widgets are named after their control number, so "control_1008" gives 1008. A name without a
// number after the prefix gives 0.
int idOf(const QWidget* w) {
    return w->objectName().mid(QString("control_").size()).toInt();
}

// The control numbers of a dialog's widgets in the order Tab reaches them from control
// `first`, once round.
std::vector<int> tabChain(TemplateDialog& dialog, int first) {
    std::vector<int> ids;
    QWidget* start = dialog.control(first);
    if (!start) return ids;
    QWidget* w = start;
    do {
        // The focus chain also runs through inner widgets of lists and text boxes, so only direct
        // children that accept Tab count. Only the focus policy is looked at, so a disabled
        // control is listed as well.
        if (w->parentWidget() == &dialog && (w->focusPolicy() & Qt::TabFocus)) ids.push_back(idOf(w));
        w = w->nextInFocusChain();
    } while (w && w != start && ids.size() < 100);
    return ids;
}

// Gives -1 when the focus is nowhere or outside the dialog's direct children.
int focusedId(TemplateDialog& dialog) {
    QWidget* w = QApplication::focusWidget();
    return w && w->parentWidget() == &dialog ? idOf(w) : -1;
}

} // namespace

// Each slot creates its own GuiSession, so the undo history and the saved point do not carry over
// from one test to the next.
class UndoTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void defineThenCtrlZRestoresTheCallAndItsDescription();
    void mergeAsksWithTheCountsAndOneUndoRestoresTheSavedBytes();
    void undoToTheSavedPointLeavesNothingToSave();
    void newAfterCardingGivesTheDefaultCarding();
    void tabFollowsTheControlsOnScreen();
};

void UndoTest::defineThenCtrlZRestoresTheCallAndItsDescription() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001N");
    MainWindow& window = session.window();
    // The pointer is used through define, undo and redo, so the test also requires that the call
    // stays the same node and is not replaced by a copy.
    CallNode* oneNotrump = editor.current;
    QVERIFY(oneNotrump && oneNotrump->level == 1 && oneNotrump->strain == kStrainNotrump);
    QCOMPARE(itemText(window, kCmdUndo), QString("&Undo"));
    QVERIFY(!window.action(kCmdUndo)->isEnabled());
    QVERIFY(!window.action(kCmdRedo)->isEnabled());

    // Queued before the click below, which returns only once the dialog is closed. Ctrl+End moves
    // the cursor behind the existing text, so typing turns "One notrump" into "One notrump,
    // 15-17".
    driveNextDialog([](TemplateDialog& d) {
        auto* text = qobject_cast<QPlainTextEdit*>(d.control(kDefineDescription));
        QVERIFY(text);
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(text, ", 15-17");
        QTest::mouseClick(qobject_cast<QPushButton*>(d.control(kDefineOk)), Qt::LeftButton);
    });
    // The Define button in the window carries the same number as the menu command.
    clickControl(window, kCmdDefine);
    QCOMPARE(oneNotrump->description, std::string("One notrump, 15-17"));
    QCOMPARE(itemText(window, kCmdUndo), QString("&Undo Define 1NT"));
    QVERIFY(window.action(kCmdUndo)->isEnabled());
    QCOMPARE(editor.clean, 0);
    QVERIFY(window.isWindowModified());

    // Ctrl+Z from elsewhere in the tree: the call comes back, and the view goes there. Shortcuts
    // reach the active window; the dialog that just closed took that away.
    FIRE(window, kCmdTop);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(oneNotrump->description, std::string("One notrump"));
    // The view had moved to the top, so this shows that the undo itself leads back to the changed
    // call.
    QCOMPARE(editor.current, oneNotrump);
    QCOMPARE(editor.clean, 1);
    QVERIFY2(!window.isWindowModified(), "the title's modified mark goes with the undo to the saved state");
    QVERIFY(!window.action(kCmdUndo)->isEnabled());
    QCOMPARE(itemText(window, kCmdRedo), QString("&Redo Define 1NT"));

    // Redo has two shortcuts: Ctrl+Y first, then, after another undo, Ctrl+Shift+Z. With a single
    // step in the history, Redo is grayed again afterwards and loses the name of the step.
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(oneNotrump->description, std::string("One notrump, 15-17"));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(oneNotrump->description, std::string("One notrump, 15-17"));
    QVERIFY(!window.action(kCmdRedo)->isEnabled());
    QCOMPARE(itemText(window, kCmdRedo), QString("&Redo"));
    // A look at the menu (with VANTREL_SCREENSHOTS set).
    QMenu* editMenu = nullptr;
    for (QAction* m : window.menuBar()->actions())
        if (m->text() == "&Edit") editMenu = m->menu();
    QVERIFY(editMenu);
    {
        // popup() returns at once, unlike exec(), so the test can wait for the menu, take the
        // picture and hide it.
        editMenu->popup(window.mapToGlobal(QPoint(40, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(editMenu));
        saveShot(*editMenu, "edit-menu-undo");
        editMenu->hide();
    }
    QVERIFY(dialogScript().unexpected.empty());
}

void UndoTest::mergeAsksWithTheCountsAndOneUndoRestoresTheSavedBytes() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001C");
    MainWindow& window = session.window();
    const std::filesystem::path saved = session.dataDir() / "test.bss";
    const std::string savedBytes = readFile(saved);
    // Against kSystem, 1N and 1N-2C have other texts, 1S is identical and 2D is new. Only the
    // first two count as replaced, which gives the "2 of your calls" expected below; the name and
    // summary differ too. 2D comes after 1S in the file although it belongs below 1N.
    const std::string partner = session.writeFile("partner.bss", "*00{Partner}=NYYYYYYTheir summary\r\n"
                                                                 "001N=NYYYYYY4Weak notrump\r\n"
                                                                 "001N2C=YYYYYYY508Puppet Stayman\r\n"
                                                                 "001S=NYYYYYY523One spade\r\n"
                                                                 "001N2D=NYYYYYY508Transfer\r\n");

    // Cancel: nothing changes, and there is nothing to undo.
    dialogScript().openPaths = {partner};
    dialogScript().boxAnswers = {kAnswerCancel};
    FIRE(window, kCmdMerge);
    QCOMPARE(dialogScript().shownBoxes.size(), std::size_t(1));
    // Held by reference, so it is read only before the next merge records another box.
    const ShownBoxRecord& box = dialogScript().shownBoxes[0];
    QCOMPARE(box.text,
             std::string("Merging partner.bss replaces 2 of your calls (1NT, 1NT \u2013 (2\u2663)), "
                         "your system's name and summary."));
    QCOMPARE(box.caption, std::string("Message"));
    QVERIFY(box.buttons == BoxButtons::MergeCancel);
    // The file is unchanged so far, so this compares the system in memory with what was loaded.
    QCOMPARE(systemText(), savedBytes);
    QCOMPARE(editor.clean, 1);
    QVERIFY(!window.action(kCmdUndo)->isEnabled());

    dialogScript().openPaths = {partner};
    dialogScript().boxAnswers = {kAnswerOk};
    FIRE(window, kCmdMerge);
    QCOMPARE(std::string(editor.root->qualifier), std::string("Partner"));
    // 2D below 1NT exists only in the partner's file, so finding it shows that calls are added as
    // well as replaced.
    QVERIFY(child(child(editor.root, 1, kStrainNotrump), 2, kStrainDiamonds));
    QCOMPARE(itemText(window, kCmdUndo), QString("&Undo Merge partner.bss"));

    // A single Undo has to take back the replaced calls, the added one, the name and the summary
    // together.
    FIRE(window, kCmdUndo);
    QCOMPARE(editor.clean, 1);
    FIRE(window, kCmdSave);
    QCOMPARE(readFile(saved), savedBytes);
    // Saving keeps the history: the merge can still be redone after the file was written.
    QCOMPARE(itemText(window, kCmdRedo), QString("&Redo Merge partner.bss"));
    QVERIFY(dialogScript().unexpected.empty());
}

// The saved point is a place in the history, not a count of changes. With states 0 (loaded), 1
// (first define, saved) and 2 (second define), the flag reads 0 at state 2, 1 after one undo, 0
// after the next at state 0, and 1 again after the redo.
void UndoTest::undoToTheSavedPointLeavesNothingToSave() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001S");
    MainWindow& window = session.window();
    auto defineAs = [&](const QString& text) {
        // The driver takes its own copy of the text; setPlainText then replaces the whole
        // description, where the first test types at its end.
        driveNextDialog([text](TemplateDialog& d) {
            qobject_cast<QPlainTextEdit*>(d.control(kDefineDescription))->setPlainText(text);
            QTest::mouseClick(qobject_cast<QPushButton*>(d.control(kDefineOk)), Qt::LeftButton);
        });
        clickControl(window, kCmdDefine);
    };
    defineAs("Five spades");
    FIRE(window, kCmdSave);
    defineAs("Five or more spades");
    QCOMPARE(editor.clean, 0);

    FIRE(window, kCmdUndo);
    QCOMPARE(editor.clean, 1); // back at the saved state
    FIRE(window, kCmdUndo);
    QCOMPARE(editor.clean, 0); // before it
    FIRE(window, kCmdRedo);
    QCOMPARE(editor.clean, 1);

    // New asks nothing: there is nothing to save.
    FIRE(window, kCmdNew);
    QVERIFY(dialogScript().shownBoxes.empty());
    // The root stays after New, but without calls below it.
    QCOMPARE(editor.root->firstChild, nullptr);
    QVERIFY2(!window.action(kCmdUndo)->isEnabled(), "a new system has a history of its own");
    QVERIFY(dialogScript().unexpected.empty());
}

void UndoTest::newAfterCardingGivesTheDefaultCarding() {
    GuiSession session;
    // The line is a percent sign, 58 choice letters (40 B and 18 C) and then the free text.
    const std::string carding = "%" + std::string(40, 'B') + std::string(18, 'C') + "Our leads and signals";
    session.startAtBookmark(std::string(kSystem) + carding + "\r\n", "001C");
    MainWindow& window = session.window();
    QCOMPARE(editor.cardingPresent, 1);
    // Kept to prove below that the test's carding differs from the defaults; if they were equal,
    // the comparison after New would pass even with nothing reset.
    const CardingChoices own = cardingChoices();

    // The built-in lead choices (notrump table, then suits), no signals, no text.
    CardingChoices defaults;
    // Two passes keep the two tables apart, in the order of the built-in list. A holding used in
    // both tables is added twice, first with its notrump choice and later with its suit choice.
    for (const BuiltInHolding& b : kBuiltInHoldings)
        if (b.tables != kTablesSuitsOnly) defaults.choices.push_back(b.notrumpChoice);
    for (const BuiltInHolding& b : kBuiltInHoldings)
        if (b.tables != kTablesNotrumpOnly) defaults.choices.push_back(b.suitChoice);
    QVERIFY(!(own == defaults));

    FIRE(window, kCmdNew);
    QCOMPARE(editor.cardingPresent, 0);
    QVERIFY(cardingChoices() == defaults);

    // Saved, the new system carries no carding line.
    dialogScript().savePaths = {(session.dataDir() / "new.bss").string()};
    FIRE(window, kCmdSaveAs);
    const std::string bytes = readFile(session.dataDir() / "new.bss");
    // A missing or empty file has no percent sign either, so this check has to come first for the
    // next one to mean anything.
    QVERIFY(!bytes.empty());
    QVERIFY2(bytes.find('%') == std::string::npos, bytes.c_str());
    QVERIFY(dialogScript().unexpected.empty());
}

// The first half looks at dialogs that are built but not shown; the second presses the keys in a
// running one, where disabled controls are skipped.
void UndoTest::tabFollowsTheControlsOnScreen() {
    struct Case {
        const char* name;
        // The first number is both where the walk starts and the control expected to have the
        // focus first.
        std::vector<int> chain;
    };
    const Case cases[] = {
        // Lists left to right, the description; then the row of Artificial and the qualifier;
        // then the buttons. The description is never followed by Cancel.
        {"DESCRIBEBID", {1001, 1002, 1003, 1008, 1000, 1012, 1010, 1, 1011, 1016, 2, 1014, 1015, 9}},
        {"SAVECONVCARD", {1000, 1015, 1016, 1, 2}},
        {"COLORS", {1521, 6, 7, 1, 1072, 9}},
        {"DEFCARDING",
         {1019, 1018, 1036, 1042, 1037, 1043, 1038, 1044, 1045, 1048, 1020, 1021, 1022, 1023, 1024,
          1025, 1026, 1046, 1049, 1047, 1050, 1000, 1051, 1054, 1052, 1055, 1053, 1056, 1}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TemplateDialog> dialog = buildDialog(c.name, nullptr);
        QVERIFY(dialog);
        // The complete lists are compared, so an extra, missing or misplaced stop fails.
        QCOMPARE(tabChain(*dialog, c.chain.front()), c.chain);
        QCOMPARE(idOf(dialog->tabStops().front()), c.chain.front()); // the control focused first
    }

    // In the running Define dialog, Tab after the description reaches Artificial, and Shift+Tab
    // goes back.
    GuiSession session;
    session.startAtBookmark(kSystem, "001S");
    // Filled by reference from the driver. It is still alive then, because the click below returns
    // only after the dialog has closed.
    std::vector<int> reached;
    driveNextDialog([&reached](TemplateDialog& d) {
        d.control(kDefineDescription)->setFocus();
        QTest::keyClick(d.control(kDefineDescription), Qt::Key_Tab);
        reached.push_back(focusedId(d));
        // keyClick sends to the widget it is given and not to the focused one, so the current
        // focus widget is looked up before each key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(focusedId(d)); // the qualifier is disabled for our call: OK
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        reached.push_back(focusedId(d));
        QTest::mouseClick(qobject_cast<QPushButton*>(d.control(kDefineCancel)), Qt::LeftButton);
    });
    clickControl(session.window(), kCmdDefine);
    // Compared after the dialog has closed, so that a failure ends the test itself and not just
    // the driver.
    QCOMPARE(reached, (std::vector<int>{kDefineArtificial, kDefineOk, kDefineArtificial}));
    QVERIFY(dialogScript().unexpected.empty());
}

// The test class has Q_OBJECT in a source file and not in a header, so the generated moc code is
// included below; without it the program does not link.
QTEST_MAIN(UndoTest)
#include "undo_test.moc"
