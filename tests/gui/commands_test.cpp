// The commands of the menu and of the buttons through the real window: what each one does,
// which items are enabled, grayed and checked where, the save question, the modes, and the
// scroll bar of the continuation list.
#include "support/gui_session.h"
#include "view/continuation_rows.h"

#include "app/ini_file.h"
#include "dialogs/define_dialog.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/view_state.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

const char* const kSystem = "*00{Test system}=NYYYYYYA system for the tests\r\n"
                            "001C=NYYYYYY238One club\r\n"
                            "001C1H=NYYYYYY548One heart\r\n"
                            "001N=NYYYYYY2One notrump\r\n"
                            "002C=YYYYYYY508Two clubs\r\n";

const char* const kOther = "*00{Other}=NYYYYYY\r\n"
                           "001S=NYYYYYY258One spade\r\n";

void startAt(GuiSession& session, const std::string& auction, bool constructive = false) {
    const std::string path = session.writeFile("test.bss", kSystem);
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    writeIniValue(ini, "SETTINGS", "CONSTRUCTIVE", constructive ? "Y" : "N");
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "test.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", path);
    writeIniValue(ini, "BOOKMARK", "AUCTION", auction);
    session.start("");
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

CallNode* child(CallNode* parent, int level, int strain) {
    for (CallNode* c = parent ? parent->firstChild : nullptr; c; c = c->nextSibling)
        if (c->level == level && c->strain == strain) return c;
    return nullptr;
}

bool buttonEnabled(MainWindow& window, int control) {
    return window.control(control)->isEnabled();
}

const int kItems[] = {kCmdNew,  kCmdOpen,  kCmdSave,   kCmdSaveAs, kCmdMerge,        kCmdDelete,
                      kCmdCopy, kCmdPaste, kCmdEditor, kCmdWeOpen, kCmdConstructive, kCmdTooltips,
                      kCmdTop,  kCmdUp,    kCmdDown,   kCmdBottom, kCmdDefine};
const int kButtons[] = {kCmdDefine, kCmdTop, kCmdUp, kCmdDown, kCmdBottom, kCmdCopy, kCmdPaste};

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void movingCommandsFromMenuAndButtons();
    void fileCommands();
    void copyAndPaste();
    void newVariantEnablesPasteAtOnce_data();
    void newVariantEnablesPasteAtOnce();
    void modeAndLaterDialogCommands();
    void itemStates_data();
    void itemStates();
    void saveQuestionOnNewAndExit_data();
    void saveQuestionOnNewAndExit();
    void aFailedOpenLeavesANewSystem();
    void weOpenOffAndOnRestoresConstructive();
    void deleteInConstructiveModeTakesOurCallWithItsPass();
    void filterBoxesSetTheFilters();
    void scrollBarPagesThroughTheList();
    void layoutSwitchPutsTheThumbBackWithTheList();
};

void CommandsTest::movingCommandsFromMenuAndButtons() {
    GuiSession session;
    startAt(session, "001C1H");
    MainWindow& window = session.window();
    CallNode* oneHeart = editor.current;
    CallNode* oneClub = oneHeart->parent;

    CLICK(window, kCmdUp);
    QCOMPARE(editor.current, oneClub);
    CLICK(window, kCmdDown);
    QCOMPARE(editor.current, oneHeart);
    CLICK(window, kCmdTop);
    QCOMPARE(editor.current, editor.root);
    CLICK(window, kCmdBottom);
    QCOMPARE(editor.current, oneHeart);
    FIRE(window, kCmdUp);
    QCOMPARE(editor.current, oneClub);
    FIRE(window, kCmdTop);
    QCOMPARE(editor.current, editor.root);
    FIRE(window, kCmdDown);
    QCOMPARE(editor.current, oneClub);
    FIRE(window, kCmdBottom);
    QCOMPARE(editor.current, oneHeart);

    // Define: the pointer's marks go, and the Define dialog opens.
    viewState.offeredHover = 2;
    viewState.auctionHover = 201;
    std::shared_ptr<bool> defined = answerNextDialog("Define", 2);
    CLICK(window, kCmdDefine);
    QVERIFY(*defined);
    QCOMPARE(viewState.offeredHover, -1);
    QCOMPARE(viewState.auctionHover, -1);
    viewState.offeredHover = 2;
    defined = answerNextDialog("Define", 2);
    FIRE(window, kCmdDefine);
    QVERIFY(*defined);
    QCOMPARE(viewState.offeredHover, -1);
    QVERIFY(dialogScript().unexpected.empty());
}

void CommandsTest::fileCommands() {
    GuiSession session;
    startAt(session, "002C");
    MainWindow& window = session.window();
    const std::string other = session.writeFile("other.bss", kOther);

    // Delete, then Save: the file loses the call and the system is clean again.
    dialogScript().boxAnswers = {kAnswerYes};
    FIRE(window, kCmdDelete);
    QCOMPARE(editor.clean, 0);
    FIRE(window, kCmdSave);
    QCOMPARE(editor.clean, 1);
    QVERIFY(readFile(session.dataDir() / "test.bss").find("002C=") == std::string::npos);

    // Save As a name without the extension: it is added.
    dialogScript().savePaths = {(session.dataDir() / "copy").string()};
    FIRE(window, kCmdSaveAs);
    QVERIFY(std::filesystem::exists(session.dataDir() / "copy.bss"));
    QCOMPARE(window.windowTitle(), QString("Vantrel - copy.bss"));

    // Merge adds the other file's calls and keeps the file's name; its dialog starts where the
    // last file was chosen. The other file names the system: Merge asks first.
    dialogScript().openPaths = {other};
    dialogScript().boxAnswers = {kAnswerOk};
    FIRE(window, kCmdMerge);
    QCOMPARE(dialogScript().shownBoxes.back().text,
             std::string("Merging other.bss replaces your system's name and summary."));
    QCOMPARE(dialogScript().startDirs.back(), session.dataDir().string());
    QVERIFY(child(editor.root, 1, 3));
    QVERIFY(child(editor.root, 1, 0));
    QCOMPARE(editor.fileName, std::string("copy.bss"));

    // Open replaces the system; a cancelled dialog changes nothing.
    dialogScript().openPaths = {""};
    FIRE(window, kCmdOpen);
    QCOMPARE(editor.fileName, std::string("copy.bss"));
    if (!editor.clean) dialogScript().boxAnswers = {kAnswerNo}; // unsaved changes are dropped
    dialogScript().openPaths = {other};
    FIRE(window, kCmdOpen);
    QCOMPARE(editor.fileName, std::string("other.bss"));
    QVERIFY(!child(editor.root, 1, 0));
    QCOMPARE(window.windowTitle(), QString("Vantrel - other.bss"));

    // New empties it.
    FIRE(window, kCmdNew);
    QCOMPARE(editor.root->firstChild, nullptr);
    QCOMPARE(window.windowTitle(), QString("Vantrel - Untitled bidding system"));
    QVERIFY(dialogScript().unexpected.empty());
}

void CommandsTest::copyAndPaste() {
    GuiSession session;
    startAt(session, "001C");
    MainWindow& window = session.window();
    QVERIFY(!buttonEnabled(window, kCmdPaste));
    CLICK(window, kCmdCopy);
    QCOMPARE(editor.copySource, editor.current);
    QVERIFY(!buttonEnabled(window, kCmdPaste)); // not onto the copied node itself
    FIRE(window, kCmdTop);
    QVERIFY(buttonEnabled(window, kCmdPaste));
    // The continuations of 1C (its 1H) go under the root.
    CLICK(window, kCmdPaste);
    QVERIFY(child(editor.root, 1, 2));
    QCOMPARE(editor.clean, 0);

    // The same through the menu, after 1N this time: 1H is not sufficient there.
    FIRE(window, kCmdDown);
    FIRE(window, kCmdCopy);
    editor.current = child(editor.root, 1, 4);
    refreshView();
    FIRE(window, kCmdPaste);
    QCOMPARE(editor.current->firstChild, nullptr);
}

void CommandsTest::newVariantEnablesPasteAtOnce_data() {
    QTest::addColumn<bool>("byRowClick"); // else by the Define button at the copied call
    QTest::newRow("click on the rest of the copied call's row") << true;
    QTest::newRow("Define button at the copied call") << false;
}

void CommandsTest::newVariantEnablesPasteAtOnce() {
    // The opponents' 1H is copied; the Define dialog gives it a qualifier, which makes a second
    // 1H beside it and goes there: Paste may copy the first one's continuations onto it at once.
    QFETCH(bool, byRowClick);
    GuiSession session;
    startAt(session, "001C1H");
    MainWindow& window = session.window();
    CallNode* copied = editor.current;
    FIRE(window, kCmdCopy);
    QVERIFY(!buttonEnabled(window, kCmdPaste));
    driveNextDialog([](TemplateDialog& d) {
        QTest::keyClicks(qobject_cast<QLineEdit*>(d.control(kDefineQualifier)), "lead-directing");
        QTest::mouseClick(qobject_cast<QPushButton*>(d.control(kDefineOk)), Qt::LeftButton);
    });
    if (byRowClick) {
        FIRE(window, kCmdUp);
        int k = 0;
        while (k <= viewState.offeredCount && viewState.offeredNode[k] != copied)
            ++k;
        QVERIFY(k <= viewState.offeredCount);
        const QPoint rest(600, (viewState.offeredRects[k].top + viewState.offeredRects[k].bottom) / 2);
        QTest::mouseMove(window.view(), rest);
        QTest::mouseClick(window.view(), Qt::LeftButton, Qt::NoModifier, rest);
    } else {
        CLICK(window, kCmdDefine);
    }
    QVERIFY(editor.current != copied);
    QCOMPARE(std::string(editor.current->qualifier), std::string("lead-directing"));
    QVERIFY(buttonEnabled(window, kCmdPaste));
    QVERIFY(window.action(kCmdPaste)->isEnabled());
    // Every other item and button is as a fresh refresh leaves it.
    auto states = [&] {
        QString out;
        for (int c : kItems)
            out += window.action(c) && window.action(c)->isEnabled() ? '1' : '0';
        for (int c : kButtons)
            out += buttonEnabled(window, c) ? '1' : '0';
        return out;
    };
    const QString shown = states();
    refreshView();
    QCOMPARE(shown, states());
}

void CommandsTest::modeAndLaterDialogCommands() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    FIRE(window, kCmdTooltips);
    QCOMPARE(editor.tooltips, 0);
    QCOMPARE(window.menuItemState(kCmdTooltips), ItemState::Plain);
    FIRE(window, kCmdTooltips);
    QCOMPARE(editor.tooltips, 1);
    QCOMPARE(window.menuItemState(kCmdTooltips), ItemState::Checked);

    FIRE(window, kCmdConstructive);
    QCOMPARE(editor.constructive, 0);
    QCOMPARE(window.menuItemState(kCmdConstructive), ItemState::Plain);
    FIRE(window, kCmdConstructive);
    QCOMPARE(editor.constructive, 1);

    // The Colours dialog opens and asks nothing.
    std::shared_ptr<bool> colors = answerNextDialog("Colors", 1);
    FIRE(window, kCmdColors);
    QVERIFY(*colors);
    QVERIFY(dialogScript().shownBoxes.empty());
    QVERIFY(dialogScript().unexpected.empty());
}

void CommandsTest::itemStates_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<int>>("enabled"); // every other item of kItems is grayed
    QTest::addColumn<QList<int>>("buttons"); // every other button is disabled
    QTest::addColumn<QList<int>>("checked"); // every other mode is unchecked
    QTest::addColumn<bool>("filterBoxes");

    QTest::newRow("after New") << "new" << QList<int>{kCmdNew,    kCmdOpen,   kCmdSave,         kCmdSaveAs,
                                                      kCmdMerge,  kCmdWeOpen, kCmdConstructive, kCmdTooltips,
                                                      kCmdEditor, kCmdDefine}
                               << QList<int>{kCmdDefine}
                               << QList<int>{kCmdEditor, kCmdWeOpen, kCmdConstructive, kCmdTooltips} << true;
    QTest::newRow("inside an auction")
        << "auction" << QList<int>{kCmdNew,    kCmdOpen, kCmdSave,   kCmdSaveAs,       kCmdMerge,
                                   kCmdDelete, kCmdCopy, kCmdWeOpen, kCmdConstructive, kCmdTooltips,
                                   kCmdEditor, kCmdTop,  kCmdUp,     kCmdDefine}
        << QList<int>{kCmdDefine, kCmdTop, kCmdUp, kCmdCopy}
        << QList<int>{kCmdEditor, kCmdWeOpen, kCmdTooltips} << true;
    // The way back down to 1C 1H is remembered.
    QTest::newRow("viewer at the root")
        << "viewer root" << QList<int>{kCmdOpen,     kCmdSave,   kCmdSaveAs, kCmdConstructive,
                                       kCmdTooltips, kCmdEditor, kCmdDown,   kCmdBottom}
        << QList<int>{kCmdDown, kCmdBottom} << QList<int>{kCmdWeOpen, kCmdTooltips} << false;
    QTest::newRow("viewer inside an auction")
        << "viewer auction" << QList<int>{kCmdOpen,     kCmdSave,   kCmdSaveAs, kCmdConstructive,
                                          kCmdTooltips, kCmdEditor, kCmdTop,    kCmdUp}
        << QList<int>{kCmdTop, kCmdUp} << QList<int>{kCmdWeOpen, kCmdTooltips} << false;
    QTest::newRow("card chooser shown")
        << "card screen" << QList<int>{kCmdSave, kCmdTooltips} << QList<int>{kCmdUp, kCmdCopy}
        << QList<int>{kCmdEditor, kCmdWeOpen, kCmdTooltips} << false;
}

void CommandsTest::itemStates() {
    QFETCH(QString, state);
    QFETCH(QList<int>, enabled);
    QFETCH(QList<int>, buttons);
    QFETCH(QList<int>, checked);
    QFETCH(bool, filterBoxes);
    GuiSession session;
    startAt(session, "001C1H");
    MainWindow& window = session.window();
    if (state == "new") {
        editor.constructive = 1; // as a fresh start has it
        FIRE(window, kCmdNew);
    } else if (state == "viewer root") {
        FIRE(window, kCmdTop);
        FIRE(window, kCmdEditor);
    } else if (state == "viewer auction") {
        FIRE(window, kCmdEditor);
    } else if (state == "card screen") {
        editor.cardScreen = CardScreen::Chooser;
        refreshView();
    }
    for (int command : kItems) {
        QString why;
        QVERIFY2(
            itemState(window, command, enabled.contains(command), checked.contains(command) ? 1 : -1, why),
            qPrintable(why));
    }
    for (int command : {kCmdEditor, kCmdWeOpen, kCmdConstructive, kCmdTooltips})
        QCOMPARE(window.action(command)->isChecked(), checked.contains(command));
    for (int control : kButtons)
        QVERIFY2(buttonEnabled(window, control) == buttons.contains(control),
                 qPrintable(QString::number(control)));
    QCOMPARE(window.control(kVulBox)->isVisible(), filterBoxes);
    QCOMPARE(window.control(kDealerBox)->isVisible(), filterBoxes);
    editor.cardScreen = CardScreen::None;
}

void CommandsTest::saveQuestionOnNewAndExit_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    QTest::newRow("New, Yes") << kCmdNew << kAnswerYes << true << true;
    QTest::newRow("New, No") << kCmdNew << kAnswerNo << true << false;
    QTest::newRow("New, Cancel") << kCmdNew << kAnswerCancel << false << false;
    QTest::newRow("Exit, Yes") << kCmdExit << kAnswerYes << true << true;
    QTest::newRow("Exit, No") << kCmdExit << kAnswerNo << true << false;
    QTest::newRow("Exit, Cancel") << kCmdExit << kAnswerCancel << false << false;
}

void CommandsTest::saveQuestionOnNewAndExit() {
    QFETCH(int, command);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    GuiSession session;
    startAt(session, "002C");
    MainWindow& window = session.window();
    dialogScript().boxAnswers = {kAnswerYes};
    FIRE(window, kCmdDelete);

    dialogScript().boxAnswers = {answer};
    FIRE(window, command);
    QCOMPARE(dialogScript().shownBoxes.back().text, std::string("Would you like to save your changes?"));
    QCOMPARE(dialogScript().shownBoxes.back().icon, BoxIcon::Question);
    QCOMPARE(readFile(session.dataDir() / "test.bss").find("002C=") == std::string::npos, saved);
    if (command == kCmdNew) {
        // Cancel keeps everything, the file name too; otherwise the system is empty.
        QCOMPARE(editor.root->firstChild == nullptr, goesOn);
        QCOMPARE(editor.fileName.empty(), goesOn);
        QCOMPARE(editor.clean, goesOn ? 1 : 0);
    } else {
        QCOMPARE(window.isDestroyed(), goesOn);
        QTRY_COMPARE(session.quits, goesOn ? 1 : 0);
    }
    QVERIFY(dialogScript().unexpected.empty());
}

// The loader asks for File > New when a load fails: the calls it read before the failure go,
// and the window shows an empty, unnamed system.
void CommandsTest::aFailedOpenLeavesANewSystem() {
    GuiSession session;
    startAt(session, "001C");
    MainWindow& window = session.window();
    const std::string broken = session.writeFile("broken~.bss", kOther); // a ~ path is never loaded
    std::vector<int> ran;
    window.commandRan = [&](int command) { ran.push_back(command); };
    dialogScript().openPaths.push_back(broken);
    dialogScript().boxAnswers = {kAnswerOk};
    FIRE(window, kCmdOpen);
    window.commandRan = nullptr;
    // Open's own New before the load, then the loader's after the failure.
    QCOMPARE(ran, std::vector<int>({kCmdOpen, kCmdNew, kCmdNew}));
    QCOMPARE(dialogScript().shownBoxes.back().icon, BoxIcon::Warning);
    QVERIFY(editor.root->firstChild == nullptr);
    QVERIFY(editor.fileName.empty());
    QVERIFY(!window.windowTitle().contains("broken"));
    QVERIFY(dialogScript().unexpected.empty());
}

void CommandsTest::weOpenOffAndOnRestoresConstructive() {
    GuiSession session;
    startAt(session, "001C", true);
    MainWindow& window = session.window();
    for (int constructive : {1, 0}) {
        editor.constructive = constructive;
        FIRE(window, kCmdWeOpen);
        QCOMPARE(editor.weOpen, 0);
        QCOMPARE(editor.constructive, 0);
        QVERIFY(!window.action(kCmdConstructive)->isEnabled());
        QCOMPARE(editor.current, editor.root); // Top, in the editor
        QCOMPARE(window.menuItemState(kCmdWeOpen), ItemState::Plain);
        FIRE(window, kCmdWeOpen);
        QCOMPARE(editor.weOpen, 1);
        QCOMPARE(editor.constructive, constructive);
        QCOMPARE(window.menuItemState(kCmdConstructive),
                 constructive ? ItemState::Checked : ItemState::Plain);
    }
}

void CommandsTest::deleteInConstructiveModeTakesOurCallWithItsPass() {
    GuiSession session;
    startAt(session, "001CP", true); // the automatic Pass after our 1C
    MainWindow& window = session.window();
    QCOMPARE(editor.current->level, 0);
    QCOMPARE(editor.current->strain, 1);
    QCOMPARE(editor.current->parent, child(editor.root, 1, 0));

    dialogScript().boxAnswers = {kAnswerNo};
    FIRE(window, kCmdDelete);
    QVERIFY(child(editor.root, 1, 0));
    QCOMPARE(dialogScript().shownBoxes.back().caption, std::string("Confirm"));
    QCOMPARE(dialogScript().shownBoxes.back().buttons, BoxButtons::YesNo);

    dialogScript().boxAnswers = {kAnswerYes};
    FIRE(window, kCmdDelete);
    QVERIFY(!child(editor.root, 1, 0));
    QVERIFY(child(editor.root, 1, 4));
    QCOMPARE(editor.current, editor.root);
    QCOMPARE(editor.clean, 0);
    QVERIFY(!window.action(kCmdDelete)->isEnabled());
}

void CommandsTest::filterBoxesSetTheFilters() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    chooseComboItem(window, kVulBox, 2);
    QCOMPARE(editor.vulFilter, 2);
    chooseComboItem(window, kDealerBox, 5);
    QCOMPARE(editor.dealerFilter, 5);
    chooseComboItem(window, kVulBox, 0);
    QCOMPARE(editor.vulFilter, 0);
    QVERIFY(window.view()->hasFocus()); // the commands give the focus back to the view
}

void CommandsTest::scrollBarPagesThroughTheList() {
    // Six variants of 1C take six rows: with the other 34 opening bids that makes 40.
    std::string system = "*00{Many}=NYYYYYY\r\n";
    for (char q = 'a'; q <= 'f'; ++q)
        system += std::string("001C{") + q + "}=NYYYYYY238\r\n";
    GuiSession session;
    session.writeFile("many.bss", system);
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "many.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", (session.dataDir() / "many.bss").string());
    session.start();
    MainWindow& window = session.window();
    QCOMPARE(continuationRowCount(), 40);
    auto* bar = qobject_cast<QScrollBar*>(window.control(kControlScrollBar));
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 25);

    // A click in the trough below the thumb pages down by one row less than a page.
    const QPoint trough(bar->width() / 2, bar->height() - 30);
    for (int expected : {14, 25, 25}) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, trough);
        QCOMPARE(viewState.scrollOffset, expected);
        QCOMPARE(bar->value(), expected);
    }
    // The arrow at the top: one row up at a time, never below 0.
    const QPoint upArrow(bar->width() / 2, 5);
    QTest::mouseClick(bar, Qt::LeftButton, {}, upArrow);
    QCOMPARE(viewState.scrollOffset, 24);
    bar->triggerAction(QAbstractSlider::SliderToMinimum); // the bar's "top" action changes nothing
    QCOMPARE(viewState.scrollOffset, 24);
    QCOMPARE(bar->value(), 24);
    // The wheel over the bar moves nothing: the list and its thumb only move by the five codes.
    QWheelEvent wheel(QPointF(bar->width() / 2, 100), bar->mapToGlobal(QPointF(bar->width() / 2, 100)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    QCOMPARE(viewState.scrollOffset, 24);
    QCOMPARE(bar->value(), 24);
    // Dragging the thumb moves the list only when it is let go.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QPoint thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    QMouseEvent drag(QEvent::MouseMove, QPointF(thumb.x(), 60), bar->mapToGlobal(QPointF(thumb.x(), 60)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drag);
    QVERIFY(bar->sliderPosition() < 24);
    QCOMPARE(viewState.scrollOffset, 24);
    const int dropped = bar->sliderPosition();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(thumb.x(), 60));
    QCOMPARE(viewState.scrollOffset, dropped);
    QCOMPARE(bar->value(), dropped);
    // New puts the list back at its start.
    FIRE(window, kCmdNew);
    QCOMPARE(viewState.scrollOffset, 0);
    QCOMPARE(bar->value(), 0);
}

void CommandsTest::layoutSwitchPutsTheThumbBackWithTheList() {
    // Every bid after 1C P is defined, so both layouts list them and both need the scroll bar.
    std::string system = "*00{Wide}=NYYYYYY\r\n001C=NYYYYYY238\r\n";
    for (int level = 1; level <= 7; ++level)
        for (char strain : std::string("CDHSN"))
            if (level > 1 || strain != 'C')
                system += "001CP" + std::to_string(level) + strain + "=NYYYYYY208\r\n";
    GuiSession session;
    session.writeFile("wide.bss", system);
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    writeIniValue(ini, "SETTINGS", "CONSTRUCTIVE", "N");
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "wide.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", (session.dataDir() / "wide.bss").string());
    writeIniValue(ini, "BOOKMARK", "AUCTION", "001CP");
    session.start();
    MainWindow& window = session.window();
    QCOMPARE(editor.editorMode, 1);
    auto* bar = qobject_cast<QScrollBar*>(window.control(kControlScrollBar));
    QVERIFY(bar && bar->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
    QCOMPARE(viewState.scrollOffset, 14);

    // Editor off: the viewer's list starts at its top, and so does the thumb.
    FIRE(window, kCmdEditor);
    QCOMPARE(editor.editorMode, 0);
    bar = qobject_cast<QScrollBar*>(window.control(kControlScrollBar));
    QVERIFY(bar && bar->isVisible());
    QVERIFY(bar->maximum() > 14);
    QCOMPARE(viewState.scrollOffset, 0);
    QCOMPARE(bar->value(), 0);
    // The next line down moves one row, from where the thumb shows.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 5));
    QCOMPARE(viewState.scrollOffset, 1);
    QCOMPARE(bar->value(), 1);
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
