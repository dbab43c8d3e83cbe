// The window's message boxes and file dialogs as real Qt dialogs, their test seams, and the
// builder of dialogs from templates in dialog units.
#include "support/gui_session.h"

#include "platform/qt/dialog_builder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

// Tests the window's boxes and dialogs against real Qt widgets. Because a modal call blocks, three
// of the tests queue a zero-delay timer first; its lambda runs inside the dialog's own event loop,
// checks the widget and closes it, and only then can the test compare what the call returned. The
// mode in dialogScript() decides whether a box appears or is answered without being shown, so the
// tests that change it end by setting Scripted again. The metatype declarations let both enums
// travel through QTest data columns.
Q_DECLARE_METATYPE(BoxButtons)
Q_DECLARE_METATYPE(BoxIcon)

class DialogsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void messageBoxAnswersWithTheButtonChosen_data();
    void messageBoxAnswersWithTheButtonChosen();
    void scriptedBoxWithoutAnAnswerIsRecordedNotShown();
    void fileDialogsOfferBiddingSystems();
    void dialogUnitsBecomePixels();
    void templateDialogEndsWithOkOrCancelAndHandsOnOtherButtons();
};

void DialogsTest::messageBoxAnswersWithTheButtonChosen_data() {
    QTest::addColumn<BoxButtons>("buttons");
    QTest::addColumn<BoxIcon>("icon");
    QTest::addColumn<int>("click"); // a QMessageBox::StandardButton, or 0 for Escape
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("shownButtons");
    const int yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QTest::newRow("Yes") << BoxButtons::YesNoCancel << BoxIcon::Question << int(QMessageBox::Yes)
                         << kAnswerYes << yesNoCancel;
    QTest::newRow("No") << BoxButtons::YesNoCancel << BoxIcon::Question << int(QMessageBox::No) << kAnswerNo
                        << yesNoCancel;
    QTest::newRow("Cancel") << BoxButtons::YesNoCancel << BoxIcon::Question << int(QMessageBox::Cancel)
                            << kAnswerCancel << yesNoCancel;
    QTest::newRow("Escape cancels") << BoxButtons::YesNoCancel << BoxIcon::Question << 0 << kAnswerCancel
                                    << yesNoCancel;
    QTest::newRow("Yes of two") << BoxButtons::YesNo << BoxIcon::Question << int(QMessageBox::Yes)
                                << kAnswerYes << int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("No of two") << BoxButtons::YesNo << BoxIcon::Question << int(QMessageBox::No) << kAnswerNo
                               << int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("OK") << BoxButtons::Ok << BoxIcon::Warning << int(QMessageBox::Ok) << kAnswerOk
                        << int(QMessageBox::Ok);
    // Overwrite is the standard Save button under another label, and choosing it yields kAnswerOk,
    // not kAnswerYes.
    const int overwriteCancel = QMessageBox::Save | QMessageBox::Cancel;
    QTest::newRow("Overwrite") << BoxButtons::OverwriteCancel << BoxIcon::Warning << int(QMessageBox::Save)
                               << kAnswerOk << overwriteCancel;
    QTest::newRow("Cancel, not Overwrite") << BoxButtons::OverwriteCancel << BoxIcon::Warning
                                           << int(QMessageBox::Cancel) << kAnswerCancel << overwriteCancel;
    QTest::newRow("Escape does not overwrite")
        << BoxButtons::OverwriteCancel << BoxIcon::Warning << 0 << kAnswerCancel << overwriteCancel;
}

void DialogsTest::messageBoxAnswersWithTheButtonChosen() {
    QFETCH(BoxButtons, buttons);
    QFETCH(BoxIcon, icon);
    QFETCH(int, click);
    QFETCH(int, answer);
    QFETCH(int, shownButtons);
    GuiSession session;
    session.start();
    // Without Interactive mode no real box would open for the timer's lambda to find.
    dialogScript().mode = DialogScript::Mode::Interactive;
    bool seen = false;
    // Queued before messageBox is called, since that call returns only once the box is closed. The
    // locals captured by reference are still alive while it blocks.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), QString("Error"));
        // The same letter is passed below as the single byte 0xE4, so a match proves the text was
        // converted and not merely copied.
        QCOMPARE(box->text(), QString("File not found: /x/ä.bss"));
        // Anything but Warning is expected to be Question, so a row with another icon needs this
        // line extended.
        QCOMPARE(box->icon(), icon == BoxIcon::Warning ? QMessageBox::Warning : QMessageBox::Question);
        QCOMPARE(int(box->standardButtons()), shownButtons);
        // Cancel is the default, so pressing Enter by reflex does not overwrite a file.
        if (buttons == BoxButtons::OverwriteCancel) {
            QCOMPARE(box->button(QMessageBox::Save)->text(), QString("Overwrite"));
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        }
        QCOMPARE(box->parentWidget(), &session.window());
        // Zero is QMessageBox::NoButton, so it cannot be mistaken for a real button and can stand
        // for Escape.
        if (click)
            QTest::mouseClick(box->button(QMessageBox::StandardButton(click)), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // The text's bytes are Windows-1252 here: 0xE4 is a-umlaut.
    const int result = session.window().messageBox("File not found: /x/\xE4.bss", "Error", icon, buttons);
    // A failed check inside the lambda leaves only the lambda, so the flag tells this function
    // whether the box was really found.
    QVERIFY(seen);
    QCOMPARE(result, answer);
    dialogScript().mode = DialogScript::Mode::Scripted;
}

// Relies on the mode being Scripted on entry. With no answer queued, a Yes/No box comes back as No
// and a file dialog as not chosen, and both leave a note in the unexpected list.
void DialogsTest::scriptedBoxWithoutAnAnswerIsRecordedNotShown() {
    GuiSession session;
    session.start();
    const int result =
        session.window().messageBox("Delete?", "Confirm", BoxIcon::Question, BoxButtons::YesNo);
    QCOMPARE(result, kAnswerNo);
    // The note puts the caption first, although messageBox takes the text first.
    QCOMPARE(dialogScript().unexpected, std::vector<std::string>{"Confirm: Delete?"});
    ChosenFile chosen;
    QVERIFY(!session.window().chooseOpenFile("", chosen));
    QCOMPARE(dialogScript().unexpected.back(), std::string("open dialog"));
    dialogScript().unexpected.clear();
    // Unattended, a box is answered as if dismissed.
    dialogScript().mode = DialogScript::Mode::Unattended;
    // Dismissal means Cancel where the box has that button, and OK where OK is the only one.
    QCOMPARE(session.window().messageBox("Save?", "Message", BoxIcon::Question, BoxButtons::YesNoCancel),
             kAnswerCancel);
    QCOMPARE(session.window().messageBox("Done.", "Message", BoxIcon::Information, BoxButtons::Ok),
             kAnswerOk);
    QVERIFY(!session.window().chooseSaveFile("", chosen));
    dialogScript().mode = DialogScript::Mode::Scripted;
}

void DialogsTest::fileDialogsOfferBiddingSystems() {
    GuiSession session;
    session.start();
    // The open pass picks this file. The save pass picks "new", which the test never creates, so
    // there is no existing file to ask about.
    const std::string path = session.writeFile("sub/mine.bss", "*00=NYYYYYY\r\n");
    const QString dir = QString::fromStdString((session.dataDir() / "sub").string());
    dialogScript().mode = DialogScript::Mode::Interactive;
    for (bool save : {false, true}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            QCOMPARE(dialog->nameFilters(), QStringList{"Bidding system (*.bss)"});
            QCOMPARE(dialog->directory().absolutePath(), dir);
            QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            // With no default suffix the typed name stays as it is: "new" must come back as "new",
            // not "new.bss".
            QVERIFY(dialog->defaultSuffix().isEmpty());
            dialog->selectFile(save ? dir + "/new" : QString::fromStdString(path));
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        ChosenFile chosen;
        const bool ok = save ? session.window().chooseSaveFile(dir.toStdString(), chosen)
                             : session.window().chooseOpenFile(dir.toStdString(), chosen);
        QVERIFY(seen);
        QVERIFY(ok);
        QCOMPARE(chosen.path, save ? dir.toStdString() + "/new" : path);
        QCOMPARE(chosen.name, std::string(save ? "new" : "mine.bss"));
    }
    dialogScript().mode = DialogScript::Mode::Scripted;
}

// Four horizontal units make 6 pixels and eight vertical ones 13, each value rounded to the
// nearest pixel: height 62 gives 100.75, so 101. Sizes are rounded by themselves, not as the
// difference of rounded edges: x 1 and width 1 both become 2.
void DialogsTest::dialogUnitsBecomePixels() {
    struct Case {
        QRect units;
        QRect pixels;
    };
    const Case cases[] = {
        {{0, 0, 4, 8}, {0, 0, 6, 13}}, // the base units
        {{1, 1, 1, 1}, {2, 2, 2, 2}},  // 1.5 and 1.625 round up
        {{10, 10, 180, 62}, {15, 16, 270, 101}},
        {{124, 40, 46, 14}, {186, 65, 69, 23}},
    };
    for (const Case& c : cases)
        QCOMPARE(dialogUnitsToPixels(c.units.x(), c.units.y(), c.units.width(), c.units.height()), c.pixels);
}

void DialogsTest::templateDialogEndsWithOkOrCancelAndHandsOnOtherButtons() {
    DialogResource resource;
    resource.caption = "Sample";
    resource.width = 100;
    resource.height = 50;
    // Ids 1 and 2 close the dialog and become its result; 1001 is an ordinary button that is only
    // reported.
    resource.controls = {{"ltext", -1, "Some text", 5, 5, 90, 8},
                         {"defpushbutton", 1, "OK", 5, 30, 40, 14},
                         {"pushbutton", 2, "Cancel", 50, 30, 40, 14},
                         {"pushbutton", 1001, "More", 5, 15, 40, 12}};
    struct Case {
        int button; // 0: Escape
        int result;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{0, 2}}) {
        TemplateDialog dialog(resource, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Sample"));
        // 100 by 50 units: 150 pixels, and 81.25 rounded down to 81.
        QCOMPARE(dialog.size(), QSize(150, 81));
        // From 5, 15, 40, 12 units: 7.5 becomes 8, 24.375 becomes 24, 40 becomes 60 and 19.5
        // becomes 20.
        QCOMPARE(dialog.control(1001)->geometry(), QRect(8, 24, 60, 20));
        int other = 0;
        dialog.onCommand = [&other](int id) { other = id; };
        QTimer::singleShot(0, [&] {
            // More is clicked first and must leave the dialog open, or the second click or Escape
            // would have nothing to end.
            QTest::mouseClick(static_cast<QPushButton*>(dialog.control(1001)), Qt::LeftButton);
            if (c.button)
                QTest::mouseClick(static_cast<QPushButton*>(dialog.control(c.button)), Qt::LeftButton);
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), c.result);
        // Still 1001 after the dialog has closed, so OK and Cancel did not reach onCommand; they
        // would have overwritten it with 1 or 2.
        QCOMPARE(other, 1001);
    }
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
