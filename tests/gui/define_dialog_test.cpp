// The Define dialog as the user meets it: opened by the Define command over the real main
// window, driven with the mouse and the keyboard, and its effect on the tree.
#include "support/gui_session.h"

#include "app/ini_file.h"
#include "dialogs/define_dialog.h"
#include "dialogs/dialog_state.h"
#include "files/writer.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"
#include "platform/text.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// We open (seat 4 and 2 are ours). 1C is answered by the opponents' 1N overcall, defined.
const char* const kSystem = "*00{Dialog tests}=NYYYYYYFor the tests\r\n"
                            "001C=NYYYYYY238One club\r\n"
                            "001C1N=NYYYYYY0Strong overcall\r\n"
                            "001N=NYYYYYY2One notrump\r\n"
                            "001S=NYYYYYY523One spade\r\n"
                            "007S=NYYYYYY058Grand slam try\r\n";

// Starts the session in kSystem at the call that `auction` leads to: "001C1N" is the 1N overcall
// after 1C, and "00" with no calls behind it is the root.
void startAt(GuiSession& session, const std::string& auction, bool constructive = false) {
    session.startAtBookmark(kSystem, auction, constructive);
}

// The dialog's control `id` as a T. A missing control or one of another class gives null, and is
// also noted in the script's unexpected list, which tests here check to be empty at their end.
template <typename T> T* controlOf(TemplateDialog& dialog, int id) {
    T* control = qobject_cast<T*>(dialog.control(id));
    if (!control) dialogScript().unexpected.push_back("no control " + std::to_string(id));
    return control;
}

QListWidget* list(TemplateDialog& d, int id) {
    return controlOf<QListWidget>(d, id);
}
QPlainTextEdit* description(TemplateDialog& d) {
    return controlOf<QPlainTextEdit>(d, kDefineDescription);
}
QLineEdit* qualifier(TemplateDialog& d) {
    return controlOf<QLineEdit>(d, kDefineQualifier);
}
QPushButton* button(TemplateDialog& d, int id) {
    return controlOf<QPushButton>(d, id);
}
// The row of the first selected item, or -1 when nothing is selected. It reads the selection and
// not the current row, because the two can differ: a list may move its focus without selecting.
int selectedRow(QListWidget* l) {
    const QList<QListWidgetItem*> items = l->selectedItems();
    return items.isEmpty() ? -1 : l->row(items.first());
}

// The first child with this level and strain, or null if there is none or `parent` is null.
// Variants of a call share both values, so a test that has made a second variant must pass the
// qualifier to get the right one. Without it, the first in sibling order is returned.
CallNode* child(CallNode* parent, int level, int strain, const char* qualifier = nullptr) {
    for (CallNode* c = parent ? parent->firstChild : nullptr; c; c = c->nextSibling)
        if (c->level == level && c->strain == strain &&
            (!qualifier || equalsIgnoringCase(c->qualifier, qualifier)))
            return c;
    return nullptr;
}

// Counts `node` itself and all that is below it, but not its siblings; `node` must not be null.
// Tests compare the count before and after a dialog to tell a renamed call from an added one.
int countNodes(const CallNode* node) {
    int n = 1;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        n += countNodes(c);
    return n;
}

// The whole system as file text, so that one comparison covers the fields the writer stores.
std::string systemText() {
    std::string text;
    writeSystemText(text);
    return text;
}

// Types `text` as key presses carrying their characters (QTest's own typing knows ASCII only).
void typeText(QWidget* widget, const QString& text) {
    // The character travels in the event's text, and the key code stays unknown because letters
    // such as é have no place in QTest's ASCII typing. sendEvent delivers at once, so the widget
    // holds the whole text when this returns.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Opens the Define dialog the way a user does (the Define button) with `driver` acting in it.
void defineWith(MainWindow& window, std::function<void(TemplateDialog&)> driver) {
    // The driver has to be queued before the click: the click is what opens the dialog, and
    // callers read the dialog's effect on the tree as soon as this function returns.
    driveNextDialog(std::move(driver));
    clickControl(window, kCmdDefine);
}

} // namespace

// The tests share no tree: they start their own GuiSession, so a call that one of them makes or
// changes is not there for the next.
class DefineDialogTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void okAndNextWalksThroughTheBidsInRankOrder();
    void theNextButtonsEndAtSevenNotrump();
    void theRootTakesTheSystemsNameAndSummary();
    void lengthListsKeepTheMinimumAtMostTheMaximum();
    void anOpponentsQualifierMakesASecondVariant();
    void aQualifierOnAnUndefinedOpponentsCallRenamesIt();
    void okAndUpStoresTheMeaningThenGoesUp();
    void okWithoutChangeMarksTheSystemChangedAndCancelChangesNothing();
    void constructiveDefineOnTheAutomaticPassDefinesOurCall();
    void theSecondDefineOpensWhereTheFirstWasLeft();
    void aQualifierWithABraceIsRefusedWithAMessage();
    void theDescriptionKeepsItsLimitWhileTypingAndPasting();
    void keyboardUse();
    void controlsStandBelowTheAuctionBand();
    void theBandShowsTheAuctionOrTheRootsPrompt();
    void clickingAContinuationDefinesTheNewCall();
    void textKeepsItsBytesUnlessTheUserChangesIt();
};

// One click on Define leads through two dialogs: OK & Next in the first stores 1N and opens the
// second for 2C. Both drivers are therefore queued before the click, and they are used in that
// order.
void DefineDialogTest::okAndNextWalksThroughTheBidsInRankOrder() {
    GuiSession session;
    startAt(session, "001N");
    MainWindow& window = session.window();
    CallNode* oneNotrump = editor.current;
    QCOMPARE(oneNotrump->level, 1);
    // 2C must be missing at the start, or finding it at the end would not show that OK & Next made
    // it.
    QCOMPARE(child(editor.root, 2, kStrainClubs), nullptr);
    QPoint first;
    driveNextDialog([&](TemplateDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Define"));
        QCOMPARE(description(d)->toPlainText(), QString("One notrump"));
        d.move(140, 90); // the user drags it
        // Read back after the move, so the second dialog is compared with the place the first one
        // really had.
        first = d.pos();
        // Ctrl+End puts the cursor behind the existing text, so the typing adds to "One notrump"
        // instead of landing in front of it.
        QTest::keyClick(description(d), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(description(d), ", 15-17");
        QTest::mouseClick(button(d, kDefineOkNext), Qt::LeftButton);
    });
    bool secondSeen = false;
    driveNextDialog([&](TemplateDialog& d) {
        // Set before the checks, so it tells that the second dialog opened at all. Without it the
        // test would pass over checks that never ran.
        secondSeen = true;
        QCOMPARE(d.pos(), first);
        // 2C did not exist: it was made, blank, beside 1N.
        CallNode* twoClubs = editor.defineNode;
        QVERIFY(twoClubs);
        QCOMPARE(twoClubs->level, 2);
        QCOMPARE(twoClubs->strain, kStrainClubs);
        QCOMPARE(twoClubs->parent, editor.root);
        QCOMPARE(editor.current, twoClubs);
        QCOMPARE(description(d)->toPlainText(), QString());
        QTest::mouseClick(button(d, kDefineCancel), Qt::LeftButton);
    });
    clickControl(window, kCmdDefine);
    QVERIFY(secondSeen);
    QCOMPARE(oneNotrump->description, std::string("One notrump, 15-17"));
    // Cancel in the second dialog drops what was entered there, but the blank 2C that OK & Next
    // made stays in the tree and stays current.
    QVERIFY(child(editor.root, 2, kStrainClubs));
    QCOMPARE(editor.current, child(editor.root, 2, kStrainClubs));
    QCOMPARE(editor.defineNode, nullptr);
    QVERIFY(dialogScript().unexpected.empty());
}

// 7S is one step below the highest bid. OK & Next still works there and makes 7N; in the dialog
// for 7N there is no higher bid, so both Next buttons are disabled while OK & Up and Help stay
// enabled.
void DefineDialogTest::theNextButtonsEndAtSevenNotrump() {
    GuiSession session;
    startAt(session, "007S");
    MainWindow& window = session.window();
    CallNode* sevenSpades = editor.current;
    QCOMPARE(sevenSpades->level, 7);
    driveNextDialog([](TemplateDialog& d) {
        QVERIFY(button(d, kDefineOkNext)->isEnabled());
        QTest::mouseClick(button(d, kDefineOkNext), Qt::LeftButton);
    });
    bool seen = false;
    driveNextDialog([&](TemplateDialog& d) {
        seen = true;
        QCOMPARE(editor.defineNode->level, 7);
        QCOMPARE(editor.defineNode->strain, kStrainNotrump);
        QVERIFY(!button(d, kDefineOkNext)->isEnabled());
        QVERIFY(!button(d, kDefineCancelNext)->isEnabled());
        QVERIFY(button(d, kDefineOkUp)->isEnabled());
        QVERIFY(button(d, kDefineHelp)->isEnabled());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    clickControl(window, kCmdDefine);
    QVERIFY(seen);
    // 7N was made by OK & Next before its dialog opened, so leaving that dialog with Escape does
    // not take it away.
    QVERIFY(child(editor.root, 7, kStrainNotrump));
    QVERIFY(dialogScript().unexpected.empty());
}

// At the root the same dialog edits the system: the qualifier field holds its name and the
// description field its summary.
void DefineDialogTest::theRootTakesTheSystemsNameAndSummary() {
    GuiSession session;
    startAt(session, "00");
    MainWindow& window = session.window();
    QCOMPARE(editor.current, editor.root);
    defineWith(window, [](TemplateDialog& d) {
        saveShot(d, "define_root");
        QCOMPARE(controlOf<QLabel>(d, kDefineQualifierLabel)->text(), QString("Name"));
        QCOMPARE(controlOf<QLabel>(d, kDefineDescriptionLabel)->text(), QString("Summary"));
        // Collects the ids of the enabled controls in the loop's order. Of the eleven asked, just
        // two may be there, the description and the name; the other nine are about a call and mean
        // nothing at the root.
        QStringList enabled;
        for (int id : {kDefineDescription, kDefineDisposition, kDefineMinLength, kDefineMaxLength,
                       kDefineOutcomes, kDefineArtificial, kDefineQualifier, kDefineOkUp, kDefineOkNext,
                       kDefineCancelUp, kDefineCancelNext})
            if (d.control(id)->isEnabled()) enabled << QString::number(id);
        QCOMPARE(enabled, (QStringList{"1000", "1010"}));
        QCOMPARE(qualifier(d)->text(), QString("Dialog tests"));
        qualifier(d)->selectAll();
        // 65 characters are typed, "Acol " and 60 x's, but the field stops at 50. What is stored
        // below is therefore "Acol " and 45 x's.
        QTest::keyClicks(qualifier(d), QString("Acol ") + QString(60, 'x'));
        description(d)->selectAll();
        QTest::keyClicks(description(d), "Four-card majors");
        QTest::keyClick(description(d), Qt::Key_Return); // a line break, not OK
        QTest::keyClicks(description(d), "Weak notrump");
        QVERIFY(d.isVisible());
        QTest::keyClick(qualifier(d), Qt::Key_Return); // OK
    });
    QCOMPARE(std::string(editor.root->qualifier), "Acol " + std::string(45, 'x'));
    // The line break typed with Return is one "\n" in the edit field and is stored as "\r\n".
    QCOMPARE(editor.root->description, std::string("Four-card majors\r\nWeak notrump"));
    QCOMPARE(editor.current, editor.root);
    QCOMPARE(editor.clean, 0);
    QVERIFY(dialogScript().unexpected.empty());
}

void DefineDialogTest::lengthListsKeepTheMinimumAtMostTheMaximum() {
    GuiSession session;
    startAt(session, "001S"); // five to three: min 2, max 3
    MainWindow& window = session.window();
    CallNode* oneSpade = editor.current;
    defineWith(window, [](TemplateDialog& d) {
        saveShot(d, "define_one_spade");
        QListWidget* minimum = list(d, kDefineMinLength);
        QListWidget* maximum = list(d, kDefineMaxLength);
        QCOMPARE(selectedRow(minimum), 2);
        QCOMPARE(selectedRow(maximum), 3);
        // The minimum is set to 5 while the maximum is 3. The list just changed wins and the other
        // one follows it, so the maximum goes up to 5.
        QTest::mouseClick(minimum->viewport(), Qt::LeftButton, {},
                          minimum->visualItemRect(minimum->item(5)).center());
        QCOMPARE(selectedRow(minimum), 5);
        QCOMPARE(selectedRow(maximum), 5);
        // By the keyboard: maximum 4, which moves the minimum down to it.
        maximum->setFocus();
        QTest::keyClick(maximum, Qt::Key_Up);
        QCOMPARE(selectedRow(maximum), 4);
        QCOMPARE(selectedRow(minimum), 4);
        // End selects the last row, which is stored as 8. The minimum of 4 is already below it, so
        // this time the other list does not move.
        QTest::keyClick(maximum, Qt::Key_End); // "Any"
        QCOMPARE(selectedRow(minimum), 4);
        QTest::mouseClick(button(d, kDefineOk), Qt::LeftButton);
    });
    QCOMPARE(oneSpade->minLength, 4);
    QCOMPARE(oneSpade->maxLength, 8);
    QVERIFY(dialogScript().unexpected.empty());
}

// A qualifier given to an opponents' call that already has a meaning does not rename it. A second
// 1N is made beside it with the new qualifier and text, and the first keeps its own.
void DefineDialogTest::anOpponentsQualifierMakesASecondVariant() {
    GuiSession session;
    startAt(session, "001C1N");
    MainWindow& window = session.window();
    CallNode* strong = editor.current;
    QCOMPARE(strong->description, std::string("Strong overcall"));
    defineWith(window, [](TemplateDialog& d) {
        // Only the description and the qualifier can be changed for an opponents' call.
        QVERIFY(qualifier(d)->isEnabled());
        QVERIFY(!list(d, kDefineDisposition)->isEnabled());
        QVERIFY(!controlOf<QCheckBox>(d, kDefineArtificial)->isEnabled());
        QTest::keyClicks(qualifier(d), "weak");
        description(d)->selectAll();
        QTest::keyClicks(description(d), "8-11");
        QTest::mouseClick(button(d, kDefineOk), Qt::LeftButton);
    });
    // Both overcalls are 1N under the same parent, so the qualifier is needed here to find the new
    // one.
    CallNode* weak = child(strong->parent, 1, kStrainNotrump, "weak");
    QVERIFY(weak);
    QVERIFY(weak != strong);
    QCOMPARE(weak->description, std::string("8-11"));
    QCOMPARE(strong->description, std::string("Strong overcall"));
    QCOMPARE(std::string(strong->qualifier), std::string());
    QCOMPARE(editor.current, weak);
    // The auction shown now runs through the new variant. The mark has to leave the old one, as
    // two siblings on the path would make the auction ambiguous.
    QVERIFY(weak->onPath && !strong->onPath);
    QVERIFY(dialogScript().unexpected.empty());
}

// The counterpart of the second-variant test: a call with no meaning yet has nothing to preserve,
// so the qualifier goes onto the node itself and no sibling is made.
void DefineDialogTest::aQualifierOnAnUndefinedOpponentsCallRenamesIt() {
    GuiSession session;
    startAt(session, "001C");
    MainWindow& window = session.window();
    // The opponents' 1H, made but not defined yet.
    CallNode* oneHeart = makeCall(editor.current, 1, kStrainHearts, "");
    QCOMPARE(editor.current, oneHeart);
    // Counted after makeCall, so the new 1H is included and a further node could only come from
    // the dialog.
    const int nodes = countNodes(editor.root);
    defineWith(window, [](TemplateDialog& d) {
        QTest::keyClicks(qualifier(d), "Michaels");
        QTest::mouseClick(button(d, kDefineOk), Qt::LeftButton);
    });
    QCOMPARE(countNodes(editor.root), nodes);
    QCOMPARE(std::string(oneHeart->qualifier), std::string("Michaels"));
    QCOMPARE(editor.current, oneHeart);
    QVERIFY(dialogScript().unexpected.empty());
}

void DefineDialogTest::okAndUpStoresTheMeaningThenGoesUp() {
    GuiSession session;
    startAt(session, "001C1N");
    MainWindow& window = session.window();
    // Kept in a local because OK & Up moves editor.current to the parent, and the stored text must
    // be read from the call that was defined.
    CallNode* const overcall = editor.current;
    QCOMPARE(std::string(overcall->description), std::string("Strong overcall"));
    defineWith(window, [](TemplateDialog& d) {
        QTest::keyClick(description(d), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(description(d), ", 15 to 18");
        QTest::mouseClick(button(d, kDefineOkUp), Qt::LeftButton);
    });
    QCOMPARE(QString::fromStdString(overcall->description), QString("Strong overcall, 15 to 18"));
    QCOMPARE(editor.current, overcall->parent); // back at 1C
    QCOMPARE(editor.clean, 0);
    QVERIFY(dialogScript().unexpected.empty());
}

void DefineDialogTest::okWithoutChangeMarksTheSystemChangedAndCancelChangesNothing() {
    GuiSession session;
    startAt(session, "001C");
    MainWindow& window = session.window();
    QCOMPARE(editor.clean, 1);
    const std::string before = systemText();
    const int nodes = countNodes(editor.root);
    // Both ways of cancelling must throw away the same three edits: the disposition, the
    // description and the Artificial box.
    for (int cancel : {kDefineCancel, kDefineCancelUp}) {
        editor.current = child(editor.root, 1, kStrainClubs);
        defineWith(window, [cancel](TemplateDialog& d) {
            QTest::mouseClick(
                list(d, kDefineDisposition)->viewport(), Qt::LeftButton, {},
                list(d, kDefineDisposition)->visualItemRect(list(d, kDefineDisposition)->item(0)).center());
            QTest::keyClicks(description(d), " changed");
            QTest::mouseClick(controlOf<QCheckBox>(d, kDefineArtificial), Qt::LeftButton);
            QTest::mouseClick(button(d, cancel), Qt::LeftButton);
        });
        // The text shows that no stored field changed, the node count that no call was added, and
        // the clean flag that the save question would not come up.
        QCOMPARE(systemText(), before);
        QCOMPARE(countNodes(editor.root), nodes);
        QCOMPARE(editor.clean, 1);
    }
    // Cancel & Up went up to the root.
    QCOMPARE(editor.current, editor.root);

    // Cancel & Up has left the root current, so 1C is chosen again before the dialog is opened
    // once more.
    editor.current = child(editor.root, 1, kStrainClubs);
    defineWith(window, [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
    // OK marks the system as changed even when nothing was edited. The flag says that OK was used,
    // not that the text differs, as the next check shows.
    QCOMPARE(editor.clean, 0);
    QCOMPARE(systemText(), before);
    QVERIFY(window.windowTitle().contains("test.bss"));
    QVERIFY(dialogScript().unexpected.empty());
}

// In Constructive mode the current node is the automatic Pass behind our call. Define must then be
// about the call, not the Pass: defineNode is the parent of editor.current while the dialog is
// open.
void DefineDialogTest::constructiveDefineOnTheAutomaticPassDefinesOurCall() {
    GuiSession session;
    startAt(session, "001C", true);
    MainWindow& window = session.window();
    QVERIFY(editor.constructive);
    CallNode* oneClub = child(editor.root, 1, kStrainClubs);
    // Make our 1H response after the automatic Pass: current is then the Pass after 1H.
    CallNode* pass = makeCall(oneClub, 0, kCallPass, "");
    // 1H hangs under the Pass after 1C, not under 1C itself, because the opponents' turn lies
    // between our two calls.
    CallNode* oneHeart = makeCall(pass, 1, kStrainHearts, "");
    makeCall(oneHeart, 0, kCallPass, "");
    QCOMPARE(editor.current->parent, oneHeart);
    QCOMPARE(editor.current->strain, kCallPass);
    defineWith(window, [&](TemplateDialog& d) {
        QCOMPARE(editor.defineNode, oneHeart);
        // 1H is our call, so its lengths can be set and it takes no qualifier. For an opponents'
        // call it is the other way round.
        QVERIFY(list(d, kDefineMinLength)->isEnabled());
        QVERIFY(!qualifier(d)->isEnabled());
        QTest::keyClicks(description(d), "Four hearts, forcing");
        QTest::mouseClick(button(d, kDefineOk), Qt::LeftButton);
    });
    QCOMPARE(oneHeart->description, std::string("Four hearts, forcing"));
    // Back on the automatic Pass after the call defined.
    QCOMPARE(editor.current->parent, oneHeart);
    QCOMPARE(editor.current->strain, kCallPass);
    QVERIFY(dialogScript().unexpected.empty());
}

void DefineDialogTest::theSecondDefineOpensWhereTheFirstWasLeft() {
    GuiSession session;
    startAt(session, "001C");
    MainWindow& window = session.window();
    QPoint left;
    defineWith(window, [&](TemplateDialog& d) {
        // Moved by an offset from where it opened, so the new place surely differs from the
        // default one. A dialog that forgot its position would fail the check below.
        d.move(d.x() + 37, d.y() + 23);
        left = d.pos();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // The position is stored although the dialog was left with Escape: cancelling drops the edits
    // but not the place.
    QCOMPARE(dialogState.defineDialogLeft, left.x());
    QCOMPARE(dialogState.defineDialogTop, left.y());
    bool seen = false;
    defineWith(window, [&](TemplateDialog& d) {
        seen = true;
        QCOMPARE(d.pos(), left);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QVERIFY(seen);
    // The position is what the settings keep at shutdown.
    session.window().destroyMainWindow();
    // Read from disk into a fresh IniFile after the window is destroyed, so the values come from
    // what shutdown wrote and not from memory.
    IniFile ini;
    QVERIFY(ini.load((session.dataDir() / "quorlin.ini").string()));
    QCOMPARE(ini.get("SETTINGS", "DEFINE_DIALOG_LEFT"), std::to_string(left.x()));
    QCOMPARE(ini.get("SETTINGS", "DEFINE_DIALOG_TOP"), std::to_string(left.y()));
}

// A brace closes the qualifier in the file's notation, as in {Dialog tests}, so it cannot be part
// of one. OK then shows a message and leaves the dialog open for a correction.
void DefineDialogTest::aQualifierWithABraceIsRefusedWithAMessage() {
    GuiSession session;
    startAt(session, "001C1N");
    MainWindow& window = session.window();
    CallNode* overcall = editor.current;
    // The answer for the message box is queued ahead. That the queue is empty at the end shows the
    // box came up and took it.
    dialogScript().boxAnswers = {kAnswerOk};
    defineWith(window, [](TemplateDialog& d) {
        QTest::keyClicks(qualifier(d), "weak}2C");
        QTest::mouseClick(button(d, kDefineOk), Qt::LeftButton);
        // Still open, the qualifier in hand, the message shown.
        QVERIFY(d.isVisible());
        QCOMPARE(QApplication::focusWidget(), qualifier(d));
        QCOMPARE(dialogScript().shownBoxes.back().text, std::string(kQualifierBraceMessage));
        QCOMPARE(dialogScript().shownBoxes.back().caption, std::string("Message"));
        // End drops a selection that the returning focus may have made. The three Backspaces then
        // remove "}2C" one character at a time and leave "weak"; with the text selected, the first
        // would clear it all.
        QTest::keyClick(qualifier(d), Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(qualifier(d), Qt::Key_Backspace);
        QTest::keyClick(qualifier(d), Qt::Key_Return);
    });
    QCOMPARE(std::string(editor.current->qualifier), std::string("weak"));
    QVERIFY(editor.current != overcall);
    QVERIFY(dialogScript().boxAnswers.empty());
    QVERIFY(dialogScript().unexpected.empty());
}

// The limit of 499 counts bytes as stored, not characters, so how much fits depends on the
// encoding that the text needs.
void DefineDialogTest::theDescriptionKeepsItsLimitWhileTypingAndPasting() {
    GuiSession session;
    startAt(session, "001C1N");
    MainWindow& window = session.window();
    CallNode* overcall = editor.current;
    const QString lSlash = QString::fromUtf8("\xC5\x82"); // outside Windows-1252
    defineWith(window, [&](TemplateDialog& d) {
        QPlainTextEdit* edit = description(d);
        edit->selectAll();
        // 600 characters are pasted at one byte each, and the paste is cut to 499 instead of being
        // refused.
        QApplication::clipboard()->setText(QString(600, 'a'));
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->toPlainText(), QString(499, 'a'));
        // Typing at the limit is refused; deleting, then typing, works.
        QTest::keyClicks(edit, "b");
        QCOMPARE(edit->toPlainText().size(), 499);
        // Two deletions leave 497. The line break then takes two bytes, which brings the text back
        // to exactly 499, although the edit field shows 498 characters.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return); // a line break takes two bytes
        QCOMPARE(edit->toPlainText(), QString(497, 'a') + "\n");
        // A character outside Windows-1252 makes the whole text UTF-8: it no longer fits.
        edit->selectAll();
        QTest::keyClicks(edit, "Lodz ");
        // Each of these letters takes two bytes in UTF-8. "Lodz " uses 5 of the 499, so (499 - 5)
        // / 2 = 247 of the 300 pasted letters fit.
        QApplication::clipboard()->setText(QString(300, lSlash[0]));
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->toPlainText(), "Lodz " + QString(247, lSlash[0]));
        QTest::mouseClick(button(d, kDefineOk), Qt::LeftButton);
    });
    QCOMPARE(overcall->description, "Lodz " + QString(247, lSlash[0]).toStdString());
    QCOMPARE(overcall->description.size(), std::size_t(499));

    // Text that fits Windows-1252 is kept in it; the qualifier is held to 50 bytes as well.
    defineWith(window, [&](TemplateDialog& d) {
        description(d)->selectAll();
        // é exists in Windows-1252, so the text is stored in that encoding, and the two bytes it
        // has in UTF-8 become the single byte E9.
        typeText(description(d), QString::fromUtf8("caf\xC3\xA9"));
        QApplication::clipboard()->setText(QString(80, 'q'));
        QTest::keySequence(qualifier(d), QKeySequence::Paste);
        QCOMPARE(qualifier(d)->text(), QString(50, 'q'));
        QTest::mouseClick(button(d, kDefineOk), Qt::LeftButton);
    });
    // Read from editor.current and not from `overcall`: the qualifier given to a defined
    // opponents' call has made a new variant and gone to it.
    QCOMPARE(editor.current->description, std::string("caf\xE9"));
    QCOMPARE(std::string(editor.current->qualifier), std::string(50, 'q'));
    QVERIFY(dialogScript().unexpected.empty());
}

void DefineDialogTest::keyboardUse() {
    GuiSession session;
    startAt(session, "001S");
    MainWindow& window = session.window();
    CallNode* oneSpade = editor.current;
    defineWith(window, [](TemplateDialog& d) {
        // Focus starts in the first list; Tab runs in the order the controls stand on screen
        // (the lists and the description, then Artificial, then the buttons) past the disabled
        // qualifier, through Help and back to the first list.
        QCOMPARE(QApplication::focusWidget(), d.control(kDefineDisposition));
        const int order[] = {kDefineMinLength,  kDefineMaxLength, kDefineOutcomes,   kDefineDescription,
                             kDefineArtificial, kDefineOk,        kDefineOkUp,       kDefineOkNext,
                             kDefineCancel,     kDefineCancelUp,  kDefineCancelNext, kDefineHelp,
                             kDefineDisposition};
        // Thirteen presses of Tab go once around the dialog. The last one lands on the list where
        // the focus began, which shows that the order is closed.
        for (int id : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), d.control(id));
        }
        // Type-ahead: "F" reaches "Forcing", a second "F" the next item with that letter;
        // the arrows move the selection.
        QListWidget* disposition = list(d, kDefineDisposition);
        QTest::keyClick(disposition, Qt::Key_Home);
        QCOMPARE(selectedRow(disposition), 0);
        QTest::keyClick(disposition, Qt::Key_F);
        QCOMPARE(selectedRow(disposition), 5);
        QTest::qWait(QApplication::keyboardInputInterval() + 50); // a new search, not "FF"
        QTest::keyClick(disposition, Qt::Key_F);
        QCOMPARE(selectedRow(disposition), 6);
        // Down and Up cancel each other out, so the row that is stored later is still 6.
        QTest::keyClick(disposition, Qt::Key_Down);
        QTest::keyClick(disposition, Qt::Key_Up);
        QCOMPARE(selectedRow(disposition), 6);
        // The outcomes: Space toggles the item with the focus; arrows only move it.
        QListWidget* outcomes = list(d, kDefineOutcomes);
        outcomes->setFocus();
        // NoUpdate puts the focus on the first item without touching the selection, which here
        // holds the outcomes. A plain setCurrentRow could change it before Space is tried.
        outcomes->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QTest::keyClick(outcomes, Qt::Key_Space); // Clubs off
        QTest::keyClick(outcomes, Qt::Key_Down);
        QTest::keyClick(outcomes, Qt::Key_Down);
        QTest::keyClick(outcomes, Qt::Key_Space); // Hearts off
        QTest::keyClick(controlOf<QCheckBox>(d, kDefineArtificial), Qt::Key_Space);
        // Enter in a list is OK.
        QTest::keyClick(disposition, Qt::Key_Return);
    });
    QCOMPARE(oneSpade->disposition, 6);
    // 1S starts with six Y's in the file. Space on row 0 and, two rows down, on row 2 turns the
    // first and the third into N, while the arrow keys in between change nothing.
    QCOMPARE(std::string(oneSpade->outcomes), std::string("NYNYYY"));
    QCOMPARE(oneSpade->artificial, 1);

    // Enter on a button presses that button; Escape is Cancel.
    defineWith(window, [](TemplateDialog& d) {
        // Return on a focused button must press that button and not the default OK. The difference
        // shows in the current call: OK would stay at 1S, Cancel & Up goes to the root.
        button(d, kDefineCancelUp)->setFocus();
        QTest::keyClick(button(d, kDefineCancelUp), Qt::Key_Return);
    });
    QCOMPARE(editor.current, editor.root);
    QVERIFY(dialogScript().unexpected.empty());
}

// The auction is drawn in a band at the top of the dialog. The resource's layout knows nothing of
// it, so the dialog is taller by the band's height and the controls are shifted down by the same
// amount.
void DefineDialogTest::controlsStandBelowTheAuctionBand() {
    GuiSession session;
    startAt(session, "001C1N");
    MainWindow& window = session.window();
    DialogResource resource;
    QVERIFY(loadDialogResource("DESCRIBEBID", resource));
    defineWith(window, [&](TemplateDialog& d) {
        saveShot(d, "define_overcall");
        // Round 2 (the overcall's): 22 * 2 + 30.
        const int band = 74;
        const QRect frame = dialogUnitsToPixels(0, 0, resource.width, resource.height);
        QCOMPARE(d.size(), QSize(frame.width(), frame.height() + band));
        // The position and width come from the resource for all controls. For a list box the
        // height is taken from the control itself, so its height is not tested here.
        for (const DialogControlResource& c : resource.controls) {
            QRect place = dialogUnitsToPixels(c.x, c.y, c.width, c.height).translated(0, band);
            // A list box is cut to whole rows.
            if (c.type == "listbox") place.setHeight(d.control(c.id)->height());
            QCOMPARE(d.control(c.id)->geometry(), place);
        }
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QVERIFY(dialogScript().unexpected.empty());
}

void DefineDialogTest::theBandShowsTheAuctionOrTheRootsPrompt() {
    GuiSession session;
    startAt(session, "001C1N");
    MainWindow& window = session.window();
    const QColor auction(224, 224, 64);
    defineWith(window, [&](TemplateDialog& d) {
        // A picture of the dialog as drawn, so the test checks the painted pixels and not the
        // state behind them.
        const QImage band = d.grab().toImage();
        // The grid, 380 wide, centred: the overcall (round 2, seat 1) in the first column of
        // the second row, highlighted white; the call area around it in the AUCTION colour.
        const int x0 = (d.width() - 380) / 2;
        // The grid's four columns are 95 wide, 4 * 95 = 380. The points lie at the left edge of
        // column one, inside its highlighted call, in columns two and four, and 5 pixels left of
        // the grid, where the auction colour must have ended.
        QCOMPARE(band.pixelColor(x0 + 1, 60), auction);
        QCOMPARE(band.pixelColor(x0 + 8, 60), QColor(255, 255, 255));
        QCOMPARE(band.pixelColor(x0 + 95 + 20, 60), auction);
        QCOMPARE(band.pixelColor(x0 + 3 * 95 + 20, 70), auction);
        QVERIFY(band.pixelColor(x0 - 5, 60) != auction);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    editor.current = editor.root;
    defineWith(window, [&](TemplateDialog& d) {
        const QImage band = d.grab().toImage();
        int dark = 0, auctionPixels = 0;
        // 74 - 22 = 52 pixel rows, the band with one round fewer than the overcall's. Going
        // further down would count the dark text of the controls below it as part of the prompt.
        for (int y = 0; y < 74 - 22; ++y)
            for (int x = 0; x < d.width(); ++x) {
                // A comparison adds 1 when true and 0 when false. Counting dark pixels avoids
                // naming exact colours, since smoothed text has many shades.
                dark += band.pixelColor(x, y).value() < 60;
                auctionPixels += band.pixelColor(x, y) == auction;
            }
        QVERIFY(dark > 500);        // the prompt's black text, between y 10 and 54
        QCOMPARE(auctionPixels, 0); // and no auction
        for (int x = 0; x < d.width(); ++x)
            QVERIFY(band.pixelColor(x, 5).value() >= 60);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QVERIFY(dialogScript().unexpected.empty());
}

void DefineDialogTest::clickingAContinuationDefinesTheNewCall() {
    // The continuation row of `level`/`strain` where the list shows it, no paint needed.
    auto rowOf = [](int level, int strain) -> QPoint {
        // Asks the view's own layout for the rows instead of using fixed coordinates, so the click
        // still hits when row heights or the window's size change.
        const ContinuationPage page = continuationPage(platform().clientRect());
        for (int k = 0; k < static_cast<int>(page.rows.size()); ++k)
            if (page.rows[k].level == level && page.rows[k].strain == strain) {
                const Rect r = page.rowRect(k);
                return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
        // No row of the page has this call. Callers must check for the negative point before they
        // click on it.
        return QPoint(-1, -1);
    };
    for (bool constructive : {false, true}) {
        GuiSession session;
        startAt(session, "00", constructive);
        MainWindow& window = session.window();
        const QPoint row = rowOf(2, kStrainDiamonds);
        QVERIFY(row.x() >= 0);
        CallNode* defined = nullptr;
        driveNextDialog([&](TemplateDialog& d) {
            // Remembered while the dialog is open, because defineNode is null again once it has
            // closed.
            defined = editor.defineNode;
            QTest::keyClicks(description(d), "Weak two");
            QTest::keyClick(&d, Qt::Key_Return);
        });
        // The click makes the call, and Editor mode opens the Define dialog for it; in
        // Constructive mode current is the automatic Pass after it, and the dialog is for the bid.
        QTest::mouseMove(window.view(), row);
        QTest::mouseClick(window.view(), Qt::LeftButton, {}, row);
        QVERIFY(defined);
        QCOMPARE(defined->level, 2);
        QCOMPARE(defined->strain, kStrainDiamonds);
        QCOMPARE(defined->description, std::string("Weak two"));
        // In Constructive mode the bid has the automatic Pass as its first child, and that is the
        // current node; otherwise it is the bid itself.
        QCOMPARE(editor.current, constructive ? defined->firstChild : defined);
        if (constructive) QCOMPARE(editor.current->strain, kCallPass);
        QVERIFY(dialogScript().unexpected.empty());
    }
}

// The encoding is chosen anew only when the text was edited. Opening the dialog and pressing OK
// must not rewrite the bytes of a file that came in UTF-8.
void DefineDialogTest::textKeepsItsBytesUnlessTheUserChangesIt() {
    GuiSession session;
    // A file written on Linux: the description is UTF-8.
    session.startAtBookmark("*00{Utf}=NYYYYYY\r\n001C1N=NYYYYYY0caf\xC3\xA9 cr\xC3\xA8me\r\n", "001C1N");
    MainWindow& window = session.window();
    CallNode* overcall = editor.current;
    defineWith(window, [](TemplateDialog& d) {
        QCOMPARE(description(d)->toPlainText(), QString::fromUtf8("caf\xC3\xA9 cr\xC3\xA8me"));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    QCOMPARE(overcall->description, std::string("caf\xC3\xA9 cr\xC3\xA8me"));
    // Changed, it is stored by the rule: every character fits Windows-1252.
    defineWith(window, [](TemplateDialog& d) {
        // One added character is enough to count as a change. The whole description is then
        // encoded again: é becomes E9 and è becomes E8, a byte each instead of two.
        QTest::keyClick(description(d), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(description(d), "!");
        // A line break pasted into the qualifier would split the call's line in the file.
        QApplication::clipboard()->setText("two\r\nlines");
        // Both characters of the "\r\n" are replaced by a space, which is why two spaces stand
        // between the words.
        QTest::keySequence(qualifier(d), QKeySequence::Paste);
        QCOMPARE(qualifier(d)->text(), QString("two  lines"));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    QCOMPARE(editor.current->description, std::string("caf\xE9 cr\xE8me!"));
    QCOMPARE(std::string(editor.current->qualifier), std::string("two  lines"));
    QVERIFY(dialogScript().unexpected.empty());
}

// Provides main with a QApplication and runs the private slots as tests. The .moc file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(DefineDialogTest)
#include "define_dialog_test.moc"
