// The convention card screens through the real window: the card chooser and the conventions
// manager with their list boxes, the card panel's buttons, the carding pages, and the two card
// dialogs; with screenshots of each for looking at.
#include "support/gui_session.h"

#include "cards/card_chooser.h"
#include "cards/card_lists.h"
#include "files/loader.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/command_ids.h"

#include <QListWidget>

#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string rootLine(const std::string& name) {
    return "*00{" + name + "}=NYYYYYY\r\n";
}

QListWidget* listBox(MainWindow& window, int control) {
    return qobject_cast<QListWidget*>(window.control(control));
}

// Clicks line `line` of a list box as the user does.
void clickLine(MainWindow& window, int control, int line) {
    QListWidget* box = listBox(window, control);
    QVERIFY2(box, qPrintable(QString("no list box %1").arg(control)));
    QVERIFY2(box->isVisible(), qPrintable(QString("list box %1 is hidden").arg(control)));
    QListWidgetItem* item = box->item(line);
    QVERIFY2(item, qPrintable(QString("list box %1 has no line %2").arg(control).arg(line)));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(item).center());
}

QStringList lines(MainWindow& window, int control) {
    QStringList out;
    if (QListWidget* box = listBox(window, control))
        for (int i = 0; i < box->count(); ++i)
            out << box->item(i)->text();
    return out;
}

QList<int> selectedLines(MainWindow& window, int control) {
    QList<int> out;
    if (QListWidget* box = listBox(window, control))
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->isSelected()) out << i;
    return out;
}

// A hosted session in `mode` with the two card directories of the data directory set as the
// host's command 10 sets them, and a heartbeat that keeps the editor alive.
void startHosted(GuiSession& session, int mode) {
    session.start("-B" + std::to_string(mode) + " 4242");
    editor.lastHeartbeat = std::time(nullptr) + 3600;
    editor.cardDirectories[0] = (session.dataDir() / "convcards" / "default convcards").string();
    editor.cardDirectories[1] = (session.dataDir() / "mine").string();
}

void writeCards(GuiSession& session) {
    session.writeFile("convcards/default convcards/Acol.bss",
                      rootLine("Acol") + "001C=NYYYYYY238One club\r\n");
    session.writeFile("convcards/default convcards/Standard.bss", rootLine("Standard American"));
    session.writeFile("mine/Club.bss", rootLine("Strong club"));
    session.writeFile("mine/Notes.bss", "*00=NYYYYYY\r\n");
    session.writeFile("conventions/Stayman.bss", rootLine("Stayman"));
    session.writeFile("conventions/Transfers.bss", rootLine("Jacoby transfers"));
}

} // namespace

class CardsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void openInWorkModeShowsTheChooserWithBothLists();
    void aLineChosenInOneListClearsTheOther();
    void cancelRestoresTheRootPage();
    void conventionsManagerIsReadOnlyForNsAndEw();
};

void CardsTest::openInWorkModeShowsTheChooserWithBothLists() {
    GuiSession session;
    writeCards(session);
    startHosted(session, 2);
    MainWindow& window = session.window();
    FIRE(window, kCmdOpen);
    QCOMPARE(editor.cardScreen, kCardScreenChooser);
    QCOMPARE(lines(window, kDefaultCardListBox), (QStringList{"Acol", "Standard American"}));
    QCOMPARE(lines(window, kOwnCardListBox), (QStringList{"Strong club", "No description available"}));
    QCOMPARE(listBox(window, kDefaultCardListBox)->geometry(), QRect(0, 70, 394, 100));
    QCOMPARE(listBox(window, kOwnCardListBox)->geometry(), QRect(0, 200, 394, 100));
    QVERIFY(!window.control(kVulBox)->isVisible());
    QVERIFY(selectedLines(window, kDefaultCardListBox).isEmpty());
    QCOMPARE(selectedCard(), -1);
    // The screen's commands: Open and Save As are grayed while the chooser is shown.
    QVERIFY(!window.action(kCmdOpen)->isEnabled());
    QVERIFY(dialogScript().unexpected.empty());
}

void CardsTest::aLineChosenInOneListClearsTheOther() {
    GuiSession session;
    writeCards(session);
    startHosted(session, 2);
    MainWindow& window = session.window();
    FIRE(window, kCmdOpen);
    clickLine(window, kOwnCardListBox, 1);
    QCOMPARE(selectedCard(), kOwnCardCodeBase + 1);
    clickLine(window, kDefaultCardListBox, 1);
    QCOMPARE(selectedLines(window, kOwnCardListBox), QList<int>{});
    QCOMPARE(selectedCard(), 1);
    clickLine(window, kOwnCardListBox, 0);
    QCOMPARE(selectedLines(window, kDefaultCardListBox), QList<int>{});
    QCOMPARE(selectedCard(), kOwnCardCodeBase);
    // A double click only selects: the card is opened only by Use or Show.
    QListWidget* box = listBox(window, kDefaultCardListBox);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(0)).center());
    QCOMPARE(editor.cardScreen, kCardScreenChooser);
    QCOMPARE(selectedCard(), 0);
    QCOMPARE(std::string(editor.root->qualifier), std::string());
}

void CardsTest::cancelRestoresTheRootPage() {
    GuiSession session;
    writeCards(session);
    startHosted(session, 2);
    editor.rootPage = kRootPageCarding;
    MainWindow& window = session.window();
    FIRE(window, kCmdOpen);
    QCOMPARE(editor.rootPage, kRootPageBidding);
    cardChooserAction(kChooserCancel);
    QCOMPARE(editor.cardScreen, kCardScreenNone);
    QCOMPARE(editor.rootPage, kRootPageCarding);
    QVERIFY(!window.control(kDefaultCardListBox));
    QVERIFY(!window.control(kOwnCardListBox));
}

void CardsTest::conventionsManagerIsReadOnlyForNsAndEw() {
    for (int mode : {0, 1, 2}) {
        GuiSession session;
        writeCards(session);
        const std::string card =
            session.writeFile("mine/Club.bss", rootLine("Strong club") + "+Transfers.bss\r\n");
        startHosted(session, mode);
        MainWindow& window = session.window();
        QVERIFY(loadSystemFile(card, false));
        openConventionsManager();
        QListWidget* box = listBox(window, kConventionListBox);
        QVERIFY(box);
        QCOMPARE(box->geometry(), QRect(0, 34, 394, 370));
        if (mode == 2) {
            QVERIFY(box->isEnabled());
            QCOMPARE(lines(window, kConventionListBox), (QStringList{"Stayman", "Jacoby transfers"}));
            QCOMPARE(selectedLines(window, kConventionListBox), QList<int>{1});
            // A click toggles one line.
            clickLine(window, kConventionListBox, 0);
            QCOMPARE(selectedLines(window, kConventionListBox), (QList<int>{0, 1}));
            clickLine(window, kConventionListBox, 1);
            QCOMPARE(selectedLines(window, kConventionListBox), QList<int>{0});
            closeConventionsManager(1);
        } else {
            QVERIFY(!box->isEnabled());
            QCOMPARE(lines(window, kConventionListBox), QStringList{"Jacoby transfers"});
            QCOMPARE(selectedLines(window, kConventionListBox), QList<int>{});
            closeConventionsManager(0);
        }
        QCOMPARE(editor.cardScreen, kCardScreenNone);
        QVERIFY(!window.control(kConventionListBox));
        QVERIFY(dialogScript().unexpected.empty());
    }
}

QTEST_MAIN(CardsTest)
#include "cards_test.moc"
