// The book and the check in the real main window: the menu items where they belong, the
// export through the save dialog, and the check's list, where a double-click goes to the call.
#include "support/gui_session.h"

#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <ctime>
#include <fstream>
#include <sstream>

namespace {

// Two calls here draw a finding: partner's double of our own 1♣ is reported as an error, and the
// 2♦ reply to 1NT as a warning about a transfer. The plain 1♣ and 1NT draw none, so the list below
// has exactly two items.
const char* const kSystem = "*00{Checked}=NYYYYYYA system with slips\r\n"
                            "001C=NYYYYYY238One club\r\n"
                            "001CPD=NYYYYYYA double of partner\r\n"
                            "001N=NYYYYYY2One notrump\r\n"
                            "001NP2D=YYYYYYYA08Transfer\r\n";

// Compares the texts as the menu holds them, ampersand and dots included, so renaming the item
// makes this return false. Only the entry "&File" has its submenu opened.
bool fileMenuHasExport(MainWindow& window) {
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == "&File")
            for (QAction* item : menu->menu()->actions())
                if (item->text() == "&Export system book...") return true;
    return false;
}

} // namespace

class BookMenuTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void exportItemIsAbsentInTheHostsViewerModes_data();
    void exportItemIsAbsentInTheHostsViewerModes();
    void exportWritesTheBookWhereTheSaveDialogSays();
    void checkListsTheFindingsAndADoubleClickGoesToTheCall();
};

// Qt Test runs this table first and then the test of the same name once for each row.
void BookMenuTest::exportItemIsAbsentInTheHostsViewerModes_data() {
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("present");
    QTest::newRow("stand-alone") << "" << true;
    QTest::newRow("hosted, North-South") << "-B0 4242" << false;
    QTest::newRow("hosted, East-West") << "-B1 4242" << false;
    // This row shows that being hosted does not hide the item by itself: the mode after -B
    // decides.
    QTest::newRow("hosted, Work") << "-B2 4242" << true;
}

void BookMenuTest::exportItemIsAbsentInTheHostsViewerModes() {
    QFETCH(QString, commandLine);
    QFETCH(bool, present);
    GuiSession session;
    session.start(commandLine.toStdString());
    // An hour in the future, so that the heartbeat cannot look old however long a row takes.
    editor.lastHeartbeat = std::time(nullptr) + 3600;
    QCOMPARE(fileMenuHasExport(session.window()), present);
    QCOMPARE(session.window().action(kCmdExportBook) != nullptr, present);
    QVERIFY(session.window().action(kCmdCheckSystem)); // the check is there in every mode
}

void BookMenuTest::exportWritesTheBookWhereTheSaveDialogSays() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001N");
    const std::string page = (session.dataDir() / "checked.html").string();
    // The answer must be queued before the command fires, because the export asks for the path
    // while it runs.
    dialogScript().savePaths.push_back(page);
    FIRE(session.window(), kCmdExportBook);
    QVERIFY(dialogScript().unexpected.empty());
    std::ifstream in(page, std::ios::binary);
    std::ostringstream html;
    html << in.rdbuf();
    QVERIFY(html.str().find("<h1>Checked</h1>") != std::string::npos);
    QVERIFY(html.str().find("1NT \u2013 (P) \u2013 2<span class=\"red\">\u2666</span>") != std::string::npos);
}

void BookMenuTest::checkListsTheFindingsAndADoubleClickGoesToTheCall() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001C");
    // A failed check inside the lambda leaves only the lambda. The flag is set at its end, so the
    // test also fails when no dialog came up.
    bool driven = false;
    driveNextDialog([&](TemplateDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Check system"));
        auto* list = qobject_cast<QListWidget*>(dialog.control(1001));
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("error: double of partner's 1♣ in 1♣ – (P) – X"));
        QVERIFY(list->item(1)->text().startsWith("warning: 1NT – (P) – 2♦ is a transfer"));
        saveShot(dialog, "check_system");
        QListWidgetItem* transfer = list->item(1);
        // The item's rectangle is in viewport coordinates, so the clicks go to the viewport and
        // not to the list itself.
        const QPoint at = list->visualItemRect(transfer).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        driven = true;
    });
    FIRE(session.window(), kCmdCheckSystem);
    QVERIFY(driven);
    QVERIFY(dialogScript().unexpected.empty());
    // In Constructive mode the position is the opponents' pass after the transfer.
    const CallNode* at = editor.current;
    QVERIFY(at);
    // Steps from the pass back to 2♦, so that both modes are checked alike.
    if (at->level == 0 && at->strain == kCallPass && editor.constructive) at = at->parent;
    QCOMPARE(at->level, 2);
    QCOMPARE(at->strain, kStrainDiamonds);
    // The parent of 2♦ is the opponents' pass; 1NT is one step further up.
    QCOMPARE(at->parent->parent->level, 1);
    QCOMPARE(at->parent->parent->strain, kStrainNotrump);
}

QTEST_MAIN(BookMenuTest)
#include "book_menu_test.moc"
