// File > Compare with... in the real main window: the other file chosen in the open dialog,
// the differences in Check system's list, a double-click going to the call, and the open
// system as it was.
#include "support/gui_session.h"

#include "files/writer.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_script.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <fstream>

namespace {

// The two systems differ in three calls: 2C goes from 508 to 504, 2D gets a longer description,
// and 2H stands in the other file alone. 1N is the same in both, and the other file has its lines
// in another order, which must not count as a difference.
const char* const kOpen = "*00{Open}=NYYYYYY\r\n"
                          "001N=NYYYYYY2One notrump\r\n"
                          "001NP2C=YNNYYYN508Stayman\r\n"
                          "001NP2D=YYYYYYYA08Transfer\r\n";
const char* const kOther = "*00{Open}=NYYYYYY\r\n"
                           "001NP2D=YYYYYYYA08Transfer to hearts\r\n"
                           "001NP2C=YNNYYYN504Stayman\r\n"
                           "001N=NYYYYYY2One notrump\r\n"
                           "001NP2H=YYYYYYYA08Transfer to spades\r\n";

// The open system as the writer would save it. Comparing two of these texts shows a change in the
// tree's content that the root pointer alone would not show.
std::string openText() {
    std::string text;
    writeSystemText(text);
    return text;
}

} // namespace

class CompareMenuTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void compareListsTheDifferencesAndADoubleClickGoesToTheCall();
};

// The driver is queued first, the command then runs the dialog, and the checks after it look at
// the tree the dialog leaves behind.
void CompareMenuTest::compareListsTheDifferencesAndADoubleClickGoesToTheCall() {
    GuiSession session;
    session.startAtBookmark(kOpen, "001N");
    const std::string other = (session.dataDir() / "other.bss").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the command reads it. Binary mode keeps the \r\n line ends as written.
    std::ofstream(other, std::ios::binary) << kOther;
    const std::string before = openText();
    const CallNode* root = editor.root;

    dialogScript().openPaths.push_back(other);
    bool driven = false;
    driveNextDialog([&](TemplateDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Check system"));
        auto* summary = qobject_cast<QLabel*>(dialog.control(1002));
        QVERIFY(summary);
        QCOMPARE(summary->text(),
                 QString("3 differences from other.bss. Double-click one to go to its call."));
        auto* list = qobject_cast<QListWidget*>(dialog.control(1001));
        QVERIFY(list);
        QCOMPARE(list->count(), 3);
        // 2C comes before 2D here although the other file has them the other way round.
        QCOMPARE(list->item(0)->text(), QString("changed 1NT – (P) – 2♣: maximum length 8 → 4"));
        QCOMPARE(list->item(1)->text(),
                 QString("changed 1NT – (P) – 2♦: description 'Transfer' → 'Transfer to hearts'"));
        QCOMPARE(list->item(2)->text(),
                 QString("added 1NT – (P) – 2♥: Transfer, artificial, 'Transfer to spades'"));
        saveShot(dialog, "compare_with");
        QListWidgetItem* transfer = list->item(1);
        const QPoint at = list->visualItemRect(transfer).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // A failed QCOMPARE returns from this lambda alone, not from the test. Setting the flag
        // last means it stays false unless the driver got through to its end.
        driven = true;
    });
    FIRE(session.window(), kCmdCompareWith);
    QVERIFY(driven);
    QVERIFY(dialogScript().unexpected.empty());
    QCOMPARE(editor.root, root);
    QCOMPARE(openText(), before);
    const CallNode* at = editor.current;
    QVERIFY(at);
    // In Constructive mode the current node may be the Pass after the call gone to, so the call
    // itself is its parent.
    if (at->level == 0 && at->strain == kCallPass && editor.constructive) at = at->parent;
    QCOMPARE(at->level, 2);
    QCOMPARE(at->strain, kStrainDiamonds);
    // The open system's own text, not the other file's "Transfer to hearts": the double-click goes
    // to a call in the tree that was open before.
    QCOMPARE(at->description.view(), std::string_view("Transfer"));
}

QTEST_MAIN(CompareMenuTest)
#include "compare_menu_test.moc"
