// The Colours dialog as the user meets it: Settings > Colors... over the real main window, its
// list and buttons, the colour chooser, the sample box as painted, the settings file.
#include "support/gui_session.h"

#include "app/ini_file.h"
#include "dialogs/colors_dialog.h"
#include "dialogs/dialog_state.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"

#include <QApplication>
#include <QColorDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// The dialog hands out its controls by id. The cast gives null when the id belongs to another kind
// of widget, and the callers use the result without checking, so kColorsList has to name a
// QListWidget.
QListWidget* entryList(TemplateDialog& d) {
    return qobject_cast<QListWidget*>(d.control(kColorsList));
}
QPushButton* button(TemplateDialog& d, int id) {
    return qobject_cast<QPushButton*>(d.control(id));
}

// Selects a row with a real mouse click, so the dialog's own selection handling runs as it does
// for a user. The click goes to the viewport because visualItemRect() is in viewport coordinates.
// The row has to exist: item() gives null past the end.
void pickEntry(TemplateDialog& d, int row) {
    QListWidget* list = entryList(d);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The sample box: 140 x 90 pixels, 10 below the list, at the list's left edge.
QRect sampleBox(TemplateDialog& d) {
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a list at top 10
    // and height 100, bottom() is 109 and a gap of 10 puts the box at 120. geometry() is relative
    // to the list's parent, so the result fits a grab of the dialog as long as the list is its
    // direct child.
    const QRect list = d.control(kColorsList)->geometry();
    return QRect(list.left(), list.bottom() + 1 + kSampleGap, kSampleWidth, kSampleHeight);
}

// Renders the whole widget anew on each call, so it shows the present state. A test that reads
// many pixels should grab once and keep the image. The point is in image pixels, which match
// widget coordinates at a device pixel ratio of 1.
QColor pixel(QWidget& w, QPoint at) {
    return w.grab().toImage().pixelColor(at);
}

QColor qcolor(ColorRef c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

// Loads the file from disk on each call, so a test sees what has been written so far and not what
// the program holds in memory.
IniFile settings(GuiSession& session) {
    IniFile ini;
    ini.load((session.dataDir() / "quorlin.ini").string());
    return ini;
}

// The driver is registered before the command that opens the dialog, so that it is in place when
// the dialog appears. Each driver ends by closing the dialog itself, and the checks after this
// call count on the driver having run.
void openColors(MainWindow& window, std::function<void(TemplateDialog&)> driver) {
    driveNextDialog(std::move(driver));
    triggerCommand(window, kCmdColors);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and each one starts its own GuiSession. A
// QCOMPARE or QVERIFY that fails inside a driver lambda marks the test as failed but returns from
// the lambda only.
class ColorsDialogTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensWithAWhiteEmptySampleAndNoEditButtons();
    void theEditButtonsFollowWhatTheEntryHas();
    void aChosenBackgroundRepaintsTheViewAndWritesItsKeys();
    void defaultsShowTheDefaultColoursAndWriteNothing();
    void customColoursAreKeptBetweenOpenings();
    void keyboardUse();
};

void ColorsDialogTest::opensWithAWhiteEmptySampleAndNoEditButtons() {
    GuiSession session;
    session.start();
    openColors(session.window(), [](TemplateDialog& d) {
        saveShot(d, "colors_opened");
        QCOMPARE(d.windowTitle(), QString("Colors"));
        QListWidget* list = entryList(d);
        QCOMPARE(list->count(), kColorCount);
        for (int i = 0; i < kColorCount; ++i)
            QCOMPARE(list->item(i)->text(), QString(kColorDefaults[i].name));
        // With no entry selected there is nothing to edit, which is why both edit buttons are
        // expected to be off below.
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(!button(d, kColorsEditBackground)->isEnabled());
        QVERIFY(!button(d, kColorsEditForeground)->isEnabled());
        QVERIFY(!button(d, kColorsHelp)->isEnabled());
        // White inside, a black frame, nothing written in it.
        const QRect box = sampleBox(d);
        // One grab serves all the pixel checks. The loop reads 138 x 88 = 12144 pixels, and
        // rendering the dialog for each would be very slow.
        const QImage image = d.grab().toImage();
        QCOMPARE(image.pixelColor(box.topLeft()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(box.bottomRight()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(box.left() - 1, box.center().y()), d.palette().color(QPalette::Window));
        // Starting one past the edge and stopping before right() and bottom() leaves out the
        // one-pixel frame on all four sides.
        for (int y = box.top() + 1; y < box.bottom(); ++y)
            for (int x = box.left() + 1; x < box.right(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    QFAIL(qPrintable(QString("sample pixel %1,%2 is not white").arg(x).arg(y)));
        QTest::mouseClick(button(d, kColorsClose), Qt::LeftButton);
    });
    QVERIFY(dialogScript().unexpected.empty());
}

void ColorsDialogTest::theEditButtonsFollowWhatTheEntryHas() {
    GuiSession session;
    session.start();
    // An entry with only a background colour, beside the table's own.
    ColorRef only = rgb(30, 60, 90);
    // Added before the dialog opens, so that it is in the list when the driver runs. The null
    // stands for the missing foreground.
    addColorEntry("ONLY_BACKGROUND", &only, nullptr);
    openColors(session.window(), [](TemplateDialog& d) {
        pickEntry(d, kColorButton);
        saveShot(d, "colors_button");
        QVERIFY(button(d, kColorsEditBackground)->isEnabled());
        QVERIFY(button(d, kColorsEditForeground)->isEnabled());
        // The sample: the entry's background inside, "Testing 123" and the name in its text
        // colour, red diamonds and hearts, all inside the frame.
        const QRect box = sampleBox(d);
        const QImage image = d.grab().toImage();
        // The centre lies within the band of card symbols, rows 30 to 55 of the box, so this check
        // needs the symbols to leave that pixel free.
        QCOMPARE(image.pixelColor(box.center()), QColor(0, 0, 128));
        // Counts exact matches only, so the blended pixels at smoothed glyph edges don't count.
        // The thresholds below therefore ask for some pixels of the colour, not for a precise
        // shape. The bounds are inclusive because right() and bottom() belong to the rectangle.
        auto count = [&](QRect area, QColor color) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += image.pixelColor(x, y) == color;
            return n;
        };
        const QColor text(224, 224, 64);
        QVERIFY(count(QRect(box.left() + 1, box.top() + 10, kSampleWidth - 2, 22), text) >
                30); // "Testing 123"
        QVERIFY(count(QRect(box.left() + 1, box.bottom() - 20, kSampleWidth - 2, 20), text) > 10); // "BUTTON"
        QVERIFY(count(QRect(box.left() + 1, box.top() + 30, kSampleWidth - 2, 26), QColor(255, 0, 0)) > 30);
        // The ten rows directly under the frame must hold no text colour, which shows that the
        // name isn't drawn past the box.
        QCOMPARE(count(QRect(box.left(), box.bottom() + 1, kSampleWidth, 10), text), 0);
        // Built-in entries take rows 0 to kColorCount - 1, so this row is the added one.
        pickEntry(d, kColorCount);
        QVERIFY(button(d, kColorsEditBackground)->isEnabled());
        QVERIFY(!button(d, kColorsEditForeground)->isEnabled());
        QCOMPARE(dialogState.sampleForeground, rgb(0, 0, 0)); // the text stays black
        QCOMPARE(pixel(d, sampleBox(d).center()), QColor(30, 60, 90));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QVERIFY(dialogScript().unexpected.empty());
}

void ColorsDialogTest::aChosenBackgroundRepaintsTheViewAndWritesItsKeys() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    // Below the auction, left of the continuations: the window's background.
    const QPoint inView(200, 300);
    saveShot(window, "main_before_colour");
    // Proves first that the chosen point shows plain window background. Without this, the later
    // comparison could be looking at something drawn on top.
    QCOMPARE(pixel(*window.view(), inView), qcolor(kColorDefaults[kColorWindowBackground].background));
    dialogScript().colorAnswers = {int(rgb(200, 40, 10))};
    openColors(window, [&](TemplateDialog& d) {
        pickEntry(d, kColorWindowBackground);
        QTest::mouseClick(button(d, kColorsEditBackground), Qt::LeftButton);
        // The chooser started at the colour in use; the sample and the view show the new one.
        QCOMPARE(dialogScript().colorChoosers.back().initial,
                 kColorDefaults[kColorWindowBackground].background);
        QCOMPARE(pixel(d, sampleBox(d).center()), QColor(200, 40, 10));
        // The sample has to be right as soon as the click returns, while the view is given time:
        // QTRY_COMPARE runs the event loop and tries again until the colour matches or its timeout
        // ends.
        QTRY_COMPARE(pixel(*window.view(), inView), QColor(200, 40, 10));
        // Written at once, while the dialog is still open.
        IniFile ini = settings(session);
        QCOMPARE(ini.get("BACKGROUND_COLORS", "WINDOW_BACKGROUND_RED"), std::string("200"));
        QCOMPARE(ini.get("BACKGROUND_COLORS", "WINDOW_BACKGROUND_GREEN"), std::string("40"));
        QCOMPARE(ini.get("BACKGROUND_COLORS", "WINDOW_BACKGROUND_BLUE"), std::string("10"));
        QCOMPARE(ini.get("FOREGROUND_COLORS", "WINDOW_BACKGROUND_RED"), std::string());
        QTest::mouseClick(button(d, kColorsClose), Qt::LeftButton);
    });
    QCOMPARE(colorValues[kColorWindowBackground].background, rgb(200, 40, 10));
    QVERIFY(dialogScript().unexpected.empty());
}

void ColorsDialogTest::defaultsShowTheDefaultColoursAndWriteNothing() {
    GuiSession session;
    session.start();
    dialogScript().colorAnswers = {int(rgb(1, 2, 3))};
    openColors(session.window(), [&](TemplateDialog& d) {
        pickEntry(d, kColorPass);
        QTest::mouseClick(button(d, kColorsEditBackground), Qt::LeftButton);
        QCOMPARE(pixel(d, sampleBox(d).center()), QColor(1, 2, 3));
        // Taken after the edit, so the comparison below covers the whole file and would notice any
        // key that Defaults touched.
        const std::string written = settings(session).text();
        QTest::mouseClick(button(d, kColorsDefaults), Qt::LeftButton);
        QCOMPARE(colorValues[kColorPass].background, kColorDefaults[kColorPass].background);
        QCOMPARE(pixel(d, sampleBox(d).center()), qcolor(kColorDefaults[kColorPass].background));
        // The file keeps the colour chosen before; the save at shutdown writes the defaults.
        QCOMPARE(settings(session).text(), written);
        QCOMPARE(settings(session).get("BACKGROUND_COLORS", "PASS_GREEN"), std::string("2"));
        QTest::mouseClick(button(d, kColorsClose), Qt::LeftButton);
    });
    // The save happens on this call, so it must come before the file is read again. PASS_GREEN
    // then goes from the 2 of rgb(1, 2, 3) to the default 224.
    session.window().destroyMainWindow();
    QCOMPARE(settings(session).get("BACKGROUND_COLORS", "PASS_GREEN"), std::string("224"));
    QVERIFY(dialogScript().unexpected.empty());
}

void ColorsDialogTest::customColoursAreKeptBetweenOpenings() {
    GuiSession session;
    session.start();
    MainWindow& window = session.window();
    // The real colour chooser this time.
    dialogScript().mode = DialogScript::Mode::Interactive;
    const QColor mine(12, 200, 99);
    for (int opening = 0; opening < 2; ++opening) {
        bool chooserSeen = false;
        openColors(window, [&](TemplateDialog& d) {
            pickEntry(d, kColorTooltip);
            // Queued before the click because the click doesn't return until the chooser is
            // closed. The timer fires in the chooser's own event loop, when the chooser is the
            // active modal widget.
            QTimer::singleShot(0, [&] {
                auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                QVERIFY(chooser);
                chooserSeen = true;
                if (opening == 0) {
                    // Black at start-up, whatever the toolkit remembered; the user adds one.
                    for (int i = 0; i < 16; ++i)
                        QCOMPARE(QColorDialog::customColor(i), QColor(Qt::black));
                    // The colour is set before the button is pressed, since the button stores the
                    // current colour. It is found by its caption.
                    chooser->setCurrentColor(mine);
                    for (QPushButton* b : chooser->findChildren<QPushButton*>())
                        if (b->text().contains("Custom")) QTest::mouseClick(b, Qt::LeftButton);
                    QMetaObject::invokeMethod(chooser, "accept");
                } else {
                    QCOMPARE(QColorDialog::customColor(0), mine);
                    QMetaObject::invokeMethod(chooser, "reject");
                }
            });
            QTest::mouseClick(button(d, kColorsEditBackground), Qt::LeftButton);
            QTest::mouseClick(button(d, kColorsClose), Qt::LeftButton);
        });
        // Fails the test if the timer function never got hold of a chooser, in which case none of
        // its checks would have run.
        QVERIFY(chooserSeen);
        if (opening == 0) QCOMPARE(colorValues[kColorTooltip].background, rgb(12, 200, 99));
    }
    QCOMPARE(dialogState.customColors[0], rgb(12, 200, 99));
    // Later tests, such as keyboardUse, take their colour from colorAnswers and need the scripted
    // mode.
    dialogScript().mode = DialogScript::Mode::Scripted;
}

void ColorsDialogTest::keyboardUse() {
    GuiSession session;
    session.start();
    dialogScript().colorAnswers = {int(rgb(0, 0, 255))};
    openColors(session.window(), [](TemplateDialog& d) {
        QListWidget* list = entryList(d);
        QCOMPARE(QApplication::focusWidget(), list);
        // Type-ahead reaches an entry and selects it; the arrows move on.
        QTest::keyClick(list, Qt::Key_P);
        QCOMPARE(list->currentRow(), int(kColorPopupBackground));
        QCOMPARE(dialogState.selectedEntry->name, std::string("POPUP_BACKGROUND"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(dialogState.selectedEntry->name, std::string("POPUP_HEADING"));
        // Tab to Edit background color and press it with Space.
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.control(kColorsEditBackground));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The colour goes to the entry the arrow key reached, not to the one found by typing, so
        // keyboard selection drives editing as a click does.
        QCOMPARE(colorValues[kColorPopupHeading].background, rgb(0, 0, 255));
        // Escape closes the dialog like Close.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QVERIFY(dialogScript().unexpected.empty());
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(ColorsDialogTest)
#include "colors_dialog_test.moc"
