// The convention card screens through the real window: the card chooser and the conventions
// manager with their list boxes, the card panel's buttons, the carding pages, and the two card
// dialogs; with screenshots of each for looking at.
#include "support/gui_session.h"

#include "app/host_commands.h"
#include "cards/card_chooser.h"
#include "cards/card_lists.h"
#include "files/loader.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "platform/command_ids.h"

#include "cards/card_panel.h"
#include "cards/carding_dialog.h"
#include "cards/carding_page.h"
#include "cards/save_card_dialog.h"
#include "host/host_link.h"
#include "host/transport.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/colors.h"
#include "platform/qt/device_context.h"
#include "platform/qt/dialog_builder.h"
#include "platform/text.h"
#include "platform/window_metrics.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/qt/drawing.h"
#include "view/view_state.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <ctime>
#include <filesystem>
#include <unistd.h>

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

QImage viewImage(MainWindow& window) {
    // Paints into an image the way the window paints itself, recording the hit areas.
    return window.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor background(ColorId id) {
    return toQColor(colorValues[id].background);
}

QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

int inkIn(const QImage& image, const QRect& area, const QColor& ground) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != ground) ++ink;
    return ink;
}

// Moves the pointer onto client point `p` and clicks there, as the user does.
void clickAt(MainWindow& window, QPoint p) {
    QWidget* view = window.view();
    QTest::mouseMove(view, p);
    QTest::mousePress(view, Qt::LeftButton, {}, p);
    QTest::mouseRelease(view, Qt::LeftButton, {}, p);
}

// Clicks column button `i` of the card panel where the last paint drew it.
void clickColumnButton(MainWindow& window, int i) {
    viewImage(window);
    const Rect r = viewState.panelButtonRects[i];
    QVERIFY2(r.top >= 0, qPrintable(QString("column button %1 is not drawn").arg(i)));
    clickAt(window, toQRect(r).center());
}

// The texts of the drawn column buttons, bottom up, and of the row buttons, from the left.
QStringList columnTexts(MainWindow& window) {
    viewImage(window);
    const ColumnTexts texts = cardPanelColumnTexts();
    QStringList out;
    for (int i = 0; i < kPanelButtonCount; ++i)
        if (viewState.panelButtonRects[i].top >= 0) out << QString::fromStdString(texts.slots[i]);
    return out;
}

// What a widget was asked to repaint since the watch began.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion region;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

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
    void theChooserLeavesTheEditorLayoutAndUseAsksToSaveFirst();
    void conventionsManagerIsReadOnlyForNsAndEw();
    void summaryPageButtonsLeadToTheCardingPages();
    void offensiveBiddingSwitchesToOurSide();
    void nsCardingPageHasNoEditButton();
    void chooserPanelFollowsTheSelectionAndUseTellsTheHost();
    void hostsCardDirectoriesMakeTheOpenDialogStartInTheOwnOne();
    void saveCardDialogRefusesABadNameAndSavesAGoodOne();
    void cardingDialogColumnsFollowTheHoldingAndEscapeKeepsChoices();
};

void CardsTest::openInWorkModeShowsTheChooserWithBothLists() {
    GuiSession session;
    writeCards(session);
    startHosted(session, 2);
    MainWindow& window = session.window();
    FIRE(window, kCmdOpen);
    QCOMPARE(editor.cardScreen, CardScreen::Chooser);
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
    QCOMPARE(editor.cardScreen, CardScreen::Chooser);
    QCOMPARE(selectedCard(), 0);
    QCOMPARE(std::string(editor.root->qualifier), std::string());
}

void CardsTest::cancelRestoresTheRootPage() {
    GuiSession session;
    writeCards(session);
    startHosted(session, 2);
    editor.rootPage = RootPage::Carding;
    MainWindow& window = session.window();
    FIRE(window, kCmdOpen);
    QCOMPARE(editor.rootPage, RootPage::Bidding);
    cardChooserAction(kChooserCancel);
    QCOMPARE(editor.cardScreen, CardScreen::None);
    QCOMPARE(editor.rootPage, RootPage::Carding);
    QVERIFY(!window.control(kDefaultCardListBox));
    QVERIFY(!window.control(kOwnCardListBox));
}

// The chooser is a viewer screen: opened in the editor layout it switches the layout off first;
// and Use asks about a changed system before the card takes its place.
void CardsTest::theChooserLeavesTheEditorLayoutAndUseAsksToSaveFirst() {
    GuiSession session;
    writeCards(session);
    startHosted(session, 2);
    MainWindow& window = session.window();
    FIRE(window, kCmdEditor);
    QCOMPARE(window.menuItemState(kCmdEditor), ItemState::Checked);
    FIRE(window, kCmdOpen);
    QCOMPARE(editor.cardScreen, CardScreen::Chooser);
    QCOMPARE(editor.editorMode, 0);
    QVERIFY(!window.action(kCmdEditor)->isChecked()); // grayed while the chooser is shown
    QCOMPARE(window.clientRect().width(), kViewerClientWidth);

    editor.clean = 0;
    setQualifier(editor.root, "Unsaved work");
    clickLine(window, kOwnCardListBox, 0);
    dialogScript().boxAnswers = {kAnswerNo};
    cardChooserAction(kChooserUse);
    QVERIFY(!dialogScript().shownBoxes.empty());
    QCOMPARE(dialogScript().shownBoxes.back().text, std::string("Would you like to save your changes?"));
    QCOMPARE(editor.cardScreen, CardScreen::None);
    QCOMPARE(std::string(editor.root->qualifier), std::string("Strong club"));
    QVERIFY(dialogScript().unexpected.empty());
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
            if (mode == 0) saveShot(window, "conventions_manager_ns");
            QVERIFY(!box->isEnabled());
            QCOMPARE(lines(window, kConventionListBox), QStringList{"Jacoby transfers"});
            // Read-only, not unreadable: the line is dark grey on the list's white.
            const QImage shot = box->grab().toImage();
            const QRect line = box->visualItemRect(box->item(0)).translated(box->viewport()->pos());
            int darkest = 255;
            for (int y = line.top(); y <= line.bottom(); ++y)
                for (int x = line.left(); x < line.left() + 120; ++x)
                    darkest = std::min(darkest, qGray(shot.pixel(x, y)));
            QVERIFY2(darkest < 128, qPrintable(QString("darkest text pixel %1").arg(darkest)));
            QCOMPARE(shot.pixelColor(line.right() - 2, line.center().y()), QColor(Qt::white));
            QCOMPARE(selectedLines(window, kConventionListBox), QList<int>{});
            closeConventionsManager(0);
        }
        QCOMPARE(editor.cardScreen, CardScreen::None);
        QVERIFY(!window.control(kConventionListBox));
        QVERIFY(dialogScript().unexpected.empty());
    }
}

void CardsTest::summaryPageButtonsLeadToTheCardingPages() {
    GuiSession session;
    const std::string path = session.writeFile(
        "natural.bss", "*00{Natural}=NYYYYYYFive-card majors, a strong notrump of 15 to 17 points,\\\\"
                       "a strong, artificial 2!C and weak two-bids.\r\n001C=NYYYYYY238One club\r\n");
    session.start(path); // a file named on the command line opens on the card summary page
    MainWindow& window = session.window();
    QCOMPARE(editor.rootPage, RootPage::CardSummary);
    QCOMPARE(columnTexts(window), (QStringList{"Show Defensive Carding", "Show Defensive Bidding",
                                               "Show Offensive Bidding", "Manage Conventions"}));
    QImage image = viewImage(window);
    const QRect lowest = toQRect(viewState.panelButtonRects[0]);
    QCOMPARE(lowest.bottom(), 450 - 5 - 1);
    QCOMPARE(lowest.height(), 30);
    QCOMPARE(image.pixelColor(lowest.left() + 4, lowest.center().y()), background(kColorButton));
    QVERIFY(inkIn(image, lowest.adjusted(4, 4, -4, -4), background(kColorButton)) > 100); // its text
    saveShot(window, "card_summary");
    // Under the pointer the button lights up.
    QTest::mouseMove(window.view(), lowest.center());
    image = viewImage(window);
    QCOMPARE(image.pixelColor(lowest.left() + 4, lowest.center().y()), background(kColorMouseOver));

    copyText(carding->description,
             "Fourth best against notrump, third and fifth against suits, count when declarer leads.\r\n"
             "Upside-down attitude.",
             kCardingTextLimit);
    clickColumnButton(window, 0); // "Show Defensive Carding"
    QCOMPARE(editor.rootPage, RootPage::Carding);
    QCOMPARE(editor.cardingPage, 0);
    QCOMPARE(columnTexts(window), (QStringList{"Convention Card Summary", "Show Defensive Signals",
                                               "Show Opening Leads", "Edit Defensive Carding"}));
    image = viewImage(window);
    QCOMPARE(image.pixelColor(390, 20), background(kColorMouseDown));        // the title bar
    QCOMPARE(image.pixelColor(200, 200), background(kColorPopupBackground)); // below the text
    // The text wraps at a word into a second line, its line end starts a third, and it keeps
    // 5 pixels from the frame's left.
    const int lineHeight = QFontMetrics(*smallFont).height();
    const QColor paper = background(kColorPopupBackground);
    auto inkOfLine = [&](int n) {
        return inkIn(image, QRect(1, 35 + n * lineHeight, 392, lineHeight - 1), paper);
    };
    QVERIFY(inkOfLine(0) > 100);
    QVERIFY(inkOfLine(1) > 100);
    QVERIFY(inkOfLine(2) > 50);
    QCOMPARE(inkOfLine(3), 0);
    QCOMPARE(inkIn(image, QRect(1, 35, 4, 3 * lineHeight), paper), 0);
    saveShot(window, "carding_summary");

    clickColumnButton(window, 1); // "Show Defensive Signals"
    QCOMPARE(editor.cardingPage, 1);
    QCOMPARE(columnTexts(window)[1], QString("Show Carding Summary"));
    image = viewImage(window);
    // The heading bands of the three notrump situations span both halves.
    const int rowHeight = (300 - 34) / 12;
    for (int band : {0, 4, 8})
        QCOMPARE(image.pixelColor(390, 34 + band * rowHeight + rowHeight / 2),
                 background(kColorPopupHeading));
    QCOMPARE(image.pixelColor(390, 34 + rowHeight + rowHeight / 2), background(kColorPopupBackground));
    QCOMPARE(image.pixelColor(197, 150), QColor(0, 0, 0)); // the line between the halves
    // "1. No agreement" under the first heading of each half.
    for (int left : {5, 202})
        QVERIFY(inkIn(image, QRect(left, 34 + rowHeight + 2, 150, rowHeight - 4),
                      background(kColorPopupBackground)) > 50);
    saveShot(window, "defensive_signals");

    clickColumnButton(window, 2); // "Show Opening Leads", straight from the signals
    QCOMPARE(editor.cardingPage, 2);
    image = viewImage(window);
    saveShot(window, "opening_leads");
    // The K of AKx against notrump carries the mark: its outline is drawn around the letter.
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    DeviceContext measure(painter);
    measure.selectFont(smallFont);
    const OpeningLeadsLayout layout = layOutOpeningLeads(
        {0, 34, 394, 300}, [&measure](std::string_view t) { return measure.textExtent(t).width; });
    const LeadHoldingRow& akx = layout.rows[9];
    QCOMPARE(akx.letters.size(), std::size_t(3));
    QVERIFY(akx.letters[1].marked);
    const Rect mark = akx.letters[1].mark;
    QCOMPARE(image.pixelColor((mark.left + mark.right) / 2, mark.top), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor((mark.left + mark.right) / 2, mark.bottom - 1), QColor(0, 0, 0));
    // Nothing is drawn around the A, but the A itself is.
    const int aMiddle = (akx.letters[0].x + akx.letters[1].x) / 2;
    QCOMPARE(image.pixelColor(aMiddle, akx.top + 1), image.pixelColor(aMiddle, akx.top + 2));
    QVERIFY(inkIn(image, QRect(akx.letters[0].x, akx.top + 2, akx.letters[1].x - akx.letters[0].x - 2, 14),
                  background(kColorPopupBackground)) > 10);

    clickColumnButton(window, 2); // "Show Carding Summary"
    QCOMPARE(editor.cardingPage, 0);
    clickColumnButton(window, 0); // "Convention Card Summary"
    QCOMPARE(editor.rootPage, RootPage::CardSummary);
    QVERIFY(dialogScript().unexpected.empty());
}

void CardsTest::offensiveBiddingSwitchesToOurSide() {
    GuiSession session;
    const std::string path =
        session.writeFile("natural.bss", rootLine("Natural") + "001C=NYYYYYY238One club\r\n");
    session.start(path);
    MainWindow& window = session.window();
    clickColumnButton(window, 1); // "Show Defensive Bidding": the opponents' sequences
    QCOMPARE(editor.rootPage, RootPage::Bidding);
    QCOMPARE(editor.weOpen, 0);
    QCOMPARE(editor.cardView, CardView::DefensiveBidding);
    QCOMPARE(columnTexts(window), QStringList{"Convention Card Summary"});
    clickColumnButton(window, 0);
    QCOMPARE(editor.rootPage, RootPage::CardSummary);
    clickColumnButton(window, 2); // "Show Offensive Bidding" switches to ours
    QCOMPARE(editor.weOpen, 1);
    QCOMPARE(editor.cardView, CardView::OffensiveBidding);
    QCOMPARE(editor.rootPage, RootPage::Bidding);
    clickColumnButton(window, 0);
    clickColumnButton(window, 2); // ours already: stays
    QCOMPARE(editor.weOpen, 1);
    // A press released outside the button does nothing.
    clickColumnButton(window, 0);
    viewImage(window);
    const QRect button = toQRect(viewState.panelButtonRects[1]);
    QTest::mouseMove(window.view(), button.center());
    QTest::mousePress(window.view(), Qt::LeftButton, {}, button.center());
    QTest::mouseMove(window.view(), QPoint(5, 200));
    QTest::mouseRelease(window.view(), Qt::LeftButton, {}, QPoint(5, 200));
    QCOMPARE(editor.rootPage, RootPage::CardSummary);
    QCOMPARE(editor.weOpen, 1);
}

void CardsTest::nsCardingPageHasNoEditButton() {
    GuiSession session;
    startHosted(session, 0);
    MainWindow& window = session.window();
    editor.rootPage = RootPage::Carding;
    refreshView();
    QCOMPARE(columnTexts(window), (QStringList{"Show Defensive Signals", "Show Opening Leads"}));
    QCOMPARE(viewState.rowButtonCount, 1);
    QCOMPARE(viewState.rowButtonCommands[0], kCmdTop);
    // The row's button goes back to the card summary page, where NS has no row.
    clickAt(window, toQRect(viewState.rowButtonRects[0]).center());
    QCOMPARE(editor.rootPage, RootPage::CardSummary);
    viewImage(window);
    QCOMPARE(viewState.rowButtonCount, 0);
}

void CardsTest::chooserPanelFollowsTheSelectionAndUseTellsTheHost() {
    // A port of our own stands in for the host's window: what the editor posts arrives there.
    const long long hostHandle = 900000 + getpid() % 90000;
    std::string error;
    const int hostPort = openMessagePort(hostHandle, error);
    QVERIFY2(hostPort >= 0, error.c_str());
    GuiSession session;
    writeCards(session);
    session.start("-B2 " + std::to_string(hostHandle));
    editor.lastHeartbeat = std::time(nullptr) + 3600;
    editor.cardDirectories[0] = (session.dataDir() / "convcards" / "default convcards").string();
    editor.cardDirectories[1] = (session.dataDir() / "mine").string();
    MainWindow& window = session.window();
    FIRE(window, kCmdOpen);
    QCOMPARE(columnTexts(window), (QStringList{"Cancel", "Look for Other Convention Cards"}));
    // A selection made with the keys in a list that has the focus already (no focus change
    // repaints the view then) asks by itself for the repaint that brings Use above Look for
    // Other.
    const QPoint inUse(viewState.panelButtonRects[0].left + 4,
                       viewState.panelButtonRects[0].top - 2 * 35 + 15);
    QListWidget* own = listBox(window, kOwnCardListBox);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    own->setFocus();
    QTest::qWait(50); // the paints so far are done
    PaintWatch painted(window.view());
    QTest::keyClick(own, Qt::Key_Down);
    QVERIFY(selectedCard() >= kOwnCardCodeBase);
    QTRY_VERIFY(painted.region.contains(inUse));
    clickLine(window, kOwnCardListBox, 0);
    QCOMPARE(columnTexts(window),
             (QStringList{"Cancel", "Look for Other Convention Cards", "Use Selected Convention Card",
                          "Show Selected Convention Card"}));
    QImage image = viewImage(window);
    QCOMPARE(image.pixelColor(390, 20), background(kColorMouseDown));                      // the title band
    QVERIFY(inkIn(image, QRect(5, 45, 150, 16), background(kColorWindowBackground)) > 50); // its labels
    QVERIFY(inkIn(image, QRect(5, 175, 150, 16), background(kColorWindowBackground)) > 50);
    saveShot(window, "card_chooser");

    clickColumnButton(window, 2); // "Use Selected Convention Card"
    QCOMPARE(editor.cardScreen, CardScreen::None);
    QCOMPARE(std::string(editor.root->qualifier), std::string("Strong club"));
    QCOMPARE(editor.cardOrigin, CardOrigin::OwnCards);
    QCOMPARE(editor.rootPage, RootPage::CardSummary);
    // The host hears of the file and of the wish to use it.
    std::vector<long long> received;
    HostMessage message;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            while (readHostMessage(hostPort, message, kHostLinkMessage) == ReadResult::Message)
                received.push_back(message.wParam);
            return std::find(received.begin(), received.end(), 3000) != received.end();
        }(),
        2000);
    QVERIFY(std::find(received.begin(), received.end(), 2102) != received.end());
    QCOMPARE(message.lParam, 0);
    closeMessagePort(hostPort, hostHandle);
}

void CardsTest::saveCardDialogRefusesABadNameAndSavesAGoodOne() {
    GuiSession session;
    writeCards(session);
    startHosted(session, 2);
    MainWindow& window = session.window();
    const std::string card = (session.dataDir() / "mine" / "Club.bss").string();
    QVERIFY(loadSystemFile(card, false));
    editor.filePath = card;
    editor.fileName = "Club.bss";
    editor.cardOrigin = CardOrigin::OwnCards;
    editor.root->description = "16+ 1C";
    bool checked = false;
    driveNextDialog([&](TemplateDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Save Convention Card"));
        auto* name = qobject_cast<QLineEdit*>(dialog.control(kCardNameEdit));
        auto* shortText = qobject_cast<QLineEdit*>(dialog.control(kShortDescriptionEdit));
        auto* longText = qobject_cast<QPlainTextEdit*>(dialog.control(kLongDescriptionEdit));
        QVERIFY(name && shortText && longText);
        QCOMPARE(name->text(), QString("Club"));
        QCOMPARE(shortText->text(), QString("Strong club"));
        QCOMPARE(longText->toPlainText(), QString("16+ 1C"));
        QVERIFY(name->hasFocus());
        saveShot(dialog, "save_card_dialog");
        // Typing stops at 20 characters.
        name->selectAll();
        QTest::keyClicks(name, "Tuesday/with a name that is too long");
        QCOMPARE(name->text(), QString("Tuesday/with a name "));
        dialogScript().boxAnswers.push_back(kAnswerOk);
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.control(kSaveCardOk)), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialogScript().shownBoxes.back().caption, std::string("Error"));
        name->selectAll();
        QTest::keyClicks(name, "Tuesday");
        shortText->selectAll();
        QTest::keyClicks(shortText, "Tuesday team");
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.control(kSaveCardOk)), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        checked = true;
    });
    FIRE(window, kCmdSaveAs);
    QVERIFY(checked);
    const fs::path saved = session.dataDir() / "mine" / "Tuesday.bss";
    QVERIFY(fs::exists(saved));
    QCOMPARE(editor.filePath, saved.string());
    QCOMPARE(std::string(editor.root->qualifier), std::string("Tuesday team"));
    QCOMPARE(editor.clean, 1);
    QVERIFY(dialogScript().unexpected.empty());
}

void CardsTest::cardingDialogColumnsFollowTheHoldingAndEscapeKeepsChoices() {
    GuiSession session;
    const std::string path = session.writeFile("natural.bss", rootLine("Natural"));
    session.start(path);
    MainWindow& window = session.window();
    clickColumnButton(window, 0); // "Show Defensive Carding"
    clickColumnButton(window, 2); // "Show Opening Leads"
    QCOMPARE(editor.cardingPage, 2);
    bool checked = false;
    driveNextDialog([&](TemplateDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Defensive Carding Agreements"));
        auto* suits = qobject_cast<QListWidget*>(dialog.control(kSuitLeadList));
        auto* notrump = qobject_cast<QListWidget*>(dialog.control(kNotrumpLeadList));
        QVERIFY(suits && notrump);
        QCOMPARE(notrump->count(), 22);
        QCOMPARE(suits->count(), 18);
        auto radio = [&](int i) { return qobject_cast<QRadioButton*>(dialog.control(kFirstLeadRadio + i)); };
        auto label = [&](int i) {
            return qobject_cast<QLabel*>(dialog.control(kFirstColumnLabel + i))->text();
        };
        for (int i = 0; i < kLeadColumnCount; ++i)
            QVERIFY(radio(i)->isHidden());

        // Qxxx: columns Q x x x, buttons under the small cards, the third checked.
        QTest::mouseClick(suits->viewport(), Qt::LeftButton, {},
                          suits->visualItemRect(suits->item(5)).center());
        QCOMPARE((QStringList{label(0), label(1), label(2), label(3), label(4)}),
                 (QStringList{"Q", "x", "x", "x", ""}));
        QVERIFY(radio(0)->isHidden());
        QVERIFY(!radio(1)->isHidden() && !radio(2)->isHidden() && !radio(3)->isHidden());
        QVERIFY(radio(4)->isHidden());
        QVERIFY(radio(3)->isChecked());
        saveShot(dialog, "carding_dialog");
        QTest::mouseClick(radio(1), Qt::LeftButton, {}, QPoint(4, radio(1)->height() / 2));
        QVERIFY(radio(1)->isChecked());
        QCOMPARE(leadHoldingAt(kLeadSuits, 5)->choice, 1);

        // AKx against notrump: buttons under A and K, the K checked; the suit list lets go.
        QTest::mouseClick(notrump->viewport(), Qt::LeftButton, {},
                          notrump->visualItemRect(notrump->item(9)).center());
        QVERIFY(suits->selectedItems().isEmpty());
        QVERIFY(!radio(0)->isHidden() && !radio(1)->isHidden() && radio(2)->isHidden());
        QVERIFY(radio(1)->isChecked());
        QVERIFY(!radio(0)->isChecked());

        // A signal: partner leads vs NT, first priority, one down to "Attitude (Hi=Enc.)".
        auto* signal = qobject_cast<QComboBox*>(dialog.control(1036));
        QVERIFY(signal);
        QCOMPARE(signal->count(), 11);
        QCOMPARE(signal->currentIndex(), 0);
        signal->setFocus();
        QTest::keyClick(signal, Qt::Key_Down);
        QCOMPARE(carding->signals[0][0][0], 1);

        // Escape keeps what was picked, drops the text, marks nothing.
        auto* text = qobject_cast<QPlainTextEdit*>(dialog.control(kCardingDescriptionEdit));
        text->setFocus();
        QTest::keyClicks(text, "Dropped");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        checked = true;
    });
    clickColumnButton(window, 3); // "Edit Defensive Carding"
    QVERIFY(checked);
    QCOMPARE(carding->signals[0][0][0], 1);
    QCOMPARE(std::string(carding->description), std::string());
    QCOMPARE(editor.clean, 1);
    QCOMPARE(editor.cardingPresent, 0);

    // Close takes the text and marks the system modified; stand-alone it asks nothing.
    driveNextDialog([&](TemplateDialog& dialog) {
        auto* text = qobject_cast<QPlainTextEdit*>(dialog.control(kCardingDescriptionEdit));
        text->setFocus();
        QTest::keyClicks(text, "Count when partner leads");
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.control(kCardingClose)), Qt::LeftButton);
    });
    clickColumnButton(window, 3);
    QCOMPARE(std::string(carding->description), std::string("Count when partner leads"));
    QCOMPARE(editor.clean, 0);
    QCOMPARE(editor.cardingPresent, 1);
    QVERIFY(dialogScript().shownBoxes.empty());
    QVERIFY(dialogScript().unexpected.empty());
}

void CardsTest::hostsCardDirectoriesMakeTheOpenDialogStartInTheOwnOne() {
    GuiSession session;
    writeCards(session);
    session.start("-B2 4242");
    editor.lastHeartbeat = std::time(nullptr) + 3600;
    const std::string own = (session.dataDir() / "mine").string();
    // The host's command 10 while no file is open; then the chooser's file dialog.
    runHostCommand("\x0a" + (session.dataDir() / "convcards" / "default convcards").string() + "\t" + own);
    MainWindow& window = session.window();
    FIRE(window, kCmdOpen);
    QCOMPARE(columnTexts(window), (QStringList{"Cancel", "Look for Other Convention Cards"}));
    dialogScript().openPaths.push_back(""); // the user cancels
    clickColumnButton(window, 1);           // "Look for Other Convention Cards"
    QCOMPARE(dialogScript().startDirs, std::vector<std::string>{own});
}

QTEST_MAIN(CardsTest)
#include "cards_test.moc"
