// How the Define and Colours dialogs look: their templates hold their controls in order, with
// their texts and sizes in dialog units; and on the real widgets every text stands
// whole in its control, no control runs into another or out of the dialog, and what the
// dialogs paint themselves (the auction band, the root's prompt, the sample box) keeps clear
// of the controls. With VANTREL_SCREENSHOTS naming a directory each dialog is also saved there
// as a picture, to be looked at.
#include "support/gui_session.h"

#include "dialogs/colors_dialog.h"
#include "dialogs/define_dialog.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/resources_qt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// A strong notrump system: 1NT, the opponents' Pass and Stayman are defined.
const char* const kSystem = "00{Five-card majors}=NYYYYYYStrong notrump, five-card majors\\\\"
                            "Two over one game forcing\r\n"
                            "001N=NYYYYYY215-17, balanced\r\n"
                            "001NP=NYYYYYY\r\n"
                            "001NP2C=YNNYYYND08Stayman: asks for a four-card major\\\\"
                            "At least invitational values\r\n";

QString plain(QString text) {
    return text.replace("&&", "&");
}

// The controls whose text does not fit them, as "number: text".
QStringList cutTexts(TemplateDialog& d) {
    QStringList cut;
    for (QWidget* w : d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString id = w->objectName().mid(8);
        const QFontMetrics metrics(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty()) continue;
            if (metrics.horizontalAdvance(label->text()) > label->contentsRect().width() ||
                metrics.height() > label->contentsRect().height())
                cut << id + ": " + label->text();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            if (metrics.horizontalAdvance(box->text()) > text.width()) cut << id + ": " + box->text();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            const int frame =
                2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 4;
            if (metrics.horizontalAdvance(plain(button->text())) + frame > button->width() ||
                metrics.height() + 4 > button->height())
                cut << id + ": " + plain(button->text());
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            // The viewport is what the scroll bar leaves of the list.
            const int room = list->viewport()->width();
            for (int i = 0; i < list->count(); ++i)
                if (metrics.horizontalAdvance(list->item(i)->text()) + 4 > room)
                    cut << id + ": " + list->item(i)->text();
        }
    }
    return cut;
}

// Pairs of controls that overlap, and controls that leave the dialog.
QStringList crowdedControls(TemplateDialog& d) {
    QStringList crowded;
    const QList<QWidget*> controls = d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < controls.size(); ++i) {
        if (!d.rect().contains(controls[i]->geometry()))
            crowded << controls[i]->objectName() + " leaves the dialog";
        for (int j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                crowded << controls[i]->objectName() + " and " + controls[j]->objectName();
    }
    return crowded;
}

// The list boxes that show part of a row at their bottom: as the system's list boxes do,
// a list shows whole rows only.
QStringList partRows(TemplateDialog& d) {
    QStringList part;
    for (QListWidget* list : d.findChildren<QListWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int row = list->sizeHintForRow(0);
        if (row > 0 && list->viewport()->height() % row != 0)
            part << QString("%1 (%2 of %3 pixels a row)")
                        .arg(list->objectName())
                        .arg(list->viewport()->height())
                        .arg(row);
    }
    return part;
}

// The top of the highest control: what the dialog paints itself stays above it.
int controlsTop(TemplateDialog& d) {
    int top = d.height();
    for (QWidget* w : d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        top = std::min(top, w->geometry().top());
    return top;
}

// The box around the pixels of `image` above `bottom` that are not the dialog's own ground.
QRect paintedArea(const QImage& image, const QColor& ground, int bottom) {
    QRect area;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != ground) area |= QRect(x, y, 1, 1);
    return area;
}

void checkLook(TemplateDialog& d, const QString& shot) {
    saveShot(d, shot);
    const QStringList cut = cutTexts(d);
    QVERIFY2(cut.isEmpty(), qPrintable("cut texts: " + cut.join("; ")));
    const QStringList crowded = crowdedControls(d);
    QVERIFY2(crowded.isEmpty(), qPrintable("crowded: " + crowded.join("; ")));
    const QStringList part = partRows(d);
    QVERIFY2(part.isEmpty(), qPrintable("part of a row shown: " + part.join("; ")));
}

} // namespace

class DialogLookTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void templatesHoldTheirControls_data();
    void templatesHoldTheirControls();
    void defineAtTheRoot();
    void defineInAnAuction();
    void colors();
};

void DialogLookTest::templatesHoldTheirControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size"); // dialog units
    // Every control in the template's order (which is the Tab order): number, kind, text, styles.
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("Define") << "DESCRIBEBID"
                            << "Define" << QSize(413, 131)
                            << QStringList{"1004 ltext Disposition",
                                           "1001 listbox",
                                           "1005 ltext Min length",
                                           "1002 listbox",
                                           "1006 ltext Max length",
                                           "1003 listbox",
                                           "1013 ltext Possible outcomes",
                                           "1008 listbox multiple",
                                           "1012 checkbox Artificial",
                                           "1007 ltext Description",
                                           "1000 edittext multiline",
                                           "1009 rtext Qualify",
                                           "1010 edittext",
                                           "1 defpushbutton OK",
                                           "1011 pushbutton OK && Up",
                                           "1016 pushbutton OK && Next",
                                           "2 pushbutton Cancel",
                                           "1014 pushbutton Cancel && Up",
                                           "1015 pushbutton Cancel && Next",
                                           "9 pushbutton Help"};
    QTest::newRow("Colors") << "COLORS"
                            << "Colors" << QSize(266, 140)
                            << QStringList{"1521 listbox",
                                           "6 pushbutton Edit background color",
                                           "7 pushbutton Edit foreground color",
                                           "1 defpushbutton Close",
                                           "1072 pushbutton Defaults",
                                           "9 pushbutton Help disabled"};
}

void DialogLookTest::templatesHoldTheirControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(QStringList, controls);
    DialogResource resource;
    QVERIFY(loadDialogResource(name, resource));
    QCOMPARE(resource.caption, caption);
    QCOMPARE(QSize(resource.width, resource.height), size);
    QStringList found;
    for (const DialogControlResource& c : resource.controls) {
        QStringList words{QString::number(c.id), c.type};
        if (!c.text.isEmpty()) words << c.text;
        found << (words + c.styles).join(' ');
        QVERIFY2(QRect(0, 0, size.width(), size.height()).contains(QRect(c.x, c.y, c.width, c.height)),
                 qPrintable(found.back()));
    }
    QCOMPARE(found, controls);
}

void DialogLookTest::defineAtTheRoot() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    QCOMPARE(editor.current, editor.root);
    bool seen = false;
    driveNextDialog([&](TemplateDialog& d) {
        seen = true;
        checkLook(d, "define-root");
        // The prompt stands whole in its band, clear of the frame's sides and of the controls.
        const QImage image = d.grab().toImage();
        const QRect prompt = paintedArea(image, d.palette().color(QPalette::Window), controlsTop(d));
        QVERIFY(!prompt.isEmpty());
        QVERIFY2(prompt.left() > 0 && prompt.right() < d.width() - 1,
                 qPrintable(QString("prompt from x %1 to %2").arg(prompt.left()).arg(prompt.right())));
        QVERIFY(prompt.top() >= 10 && prompt.bottom() < 54);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    clickControl(session.window(), kCmdDefine);
    QVERIFY(seen);
    QVERIFY(dialogScript().unexpected.empty());
}

void DialogLookTest::defineInAnAuction() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001NP2C");
    QCOMPARE(editor.current->level, 2);
    QCOMPARE(editor.current->round, 2);
    bool seen = false;
    driveNextDialog([&](TemplateDialog& d) {
        seen = true;
        checkLook(d, "define-auction");
        // The auction grid, centred, ends above the first control.
        const QImage image = d.grab().toImage();
        const QColor ground = d.palette().color(QPalette::Window);
        const int top = controlsTop(d);
        for (int x = 0; x < d.width(); ++x)
            QCOMPARE(image.pixelColor(x, top - 1), ground);
        const QRect grid = paintedArea(image, ground, top);
        QCOMPARE(grid.left() + grid.right(), d.width() - 1);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    clickControl(session.window(), kCmdDefine);
    QVERIFY(seen);
    QVERIFY(dialogScript().unexpected.empty());
}

void DialogLookTest::colors() {
    GuiSession session;
    session.start();
    bool seen = false;
    driveNextDialog([&](TemplateDialog& d) {
        seen = true;
        auto* list = qobject_cast<QListWidget*>(d.control(kColorsList));
        QVERIFY(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(kColorButton)).center());
        checkLook(d, "colors");
        // The sample box lies inside the dialog and beside the buttons, not under them.
        const QRect box(list->x(), list->geometry().bottom() + 1 + kSampleGap, kSampleWidth, kSampleHeight);
        QVERIFY(d.rect().contains(box));
        for (QWidget* w : d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(!w->geometry().intersects(box), qPrintable(w->objectName()));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    triggerCommand(session.window(), kCmdColors);
    QVERIFY(seen);
    QVERIFY(dialogScript().unexpected.empty());
}

QTEST_MAIN(DialogLookTest)
#include "dialog_look_test.moc"
