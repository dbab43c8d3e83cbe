// The view's zoom and four-colour suits. At 200 % the view is the 100 % picture painted at
// twice the resolution (not scaled up), its controls stand at twice their places with text
// twice as large, and the pointer works in the view's own coordinates. The zoom keys step
// through 75..300 % and back to 100 %, which is today's picture again; both options are kept in
// the settings file.
#include "support/gui_session.h"

#include "app/ini_file.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "view/hit_areas.h"
#include "view/qt/drawing.h"
#include "view/qt/paint_view.h"
#include "view/view_options.h"
#include "view/view_state.h"

#include "platform/qt/dialog_builder.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

#include <set>

namespace {

const char* const kSystem = "*00{Zoom}=NYYYYYY\r\n"
                            "001C=NYYYYYY338Three or more clubs\r\n"
                            "001D=NYYYYYY338Three or more diamonds\r\n"
                            "001N=NYYYYYY2Balanced, 15 to 17 points\r\n"
                            "001NP2C=YYYYYYY508Stayman: asks for a major\r\n";

QImage viewPicture(MainWindow& window) {
    return window.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int pixelsOf(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

void startZoomed(GuiSession& session, const char* zoom, const std::string& auction) {
    writeIniValue((session.dataDir() / "quorlin.ini").string(), "VIEW", "ZOOM", zoom);
    session.startAtBookmark(kSystem, auction);
}

// What a template dialog looked like: its size, font, every control's place, and the box
// around what its own painting drew above its first control.
struct DialogLook {
    QSize size;
    int fontPixels = 0;
    std::map<QString, QRect> controls;
    std::set<QString> lists; // lists fit whole rows of their zoomed font: their height is their own
    QRect painted;
};

DialogLook lookOf(TemplateDialog& d) {
    DialogLook look;
    look.size = d.size();
    look.fontPixels = d.font().pixelSize();
    int firstTop = d.height();
    for (QWidget* c : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->objectName().startsWith("control_")) {
            look.controls[c->objectName()] = c->geometry();
            if (qobject_cast<QListWidget*>(c)) look.lists.insert(c->objectName());
            if (c->isVisible()) firstTop = std::min(firstTop, c->geometry().top());
        }
    const QImage image = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = image.pixelColor(0, 0);
    for (int y = 0; y < firstTop; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) look.painted |= QRect(x, y, 1, 1);
    return look;
}

// `big` is `small` at twice the size, within a pixel of rounding (two for what anti-aliased
// text reaches).
bool twiceAsLarge(const QRect& small, const QRect& big, int slack, QString& why) {
    const bool ok = std::abs(big.left() - 2 * small.left()) <= slack &&
                    std::abs(big.top() - 2 * small.top()) <= slack &&
                    std::abs(big.width() - 2 * small.width()) <= slack &&
                    std::abs(big.height() - 2 * small.height()) <= slack;
    if (!ok)
        why = QString("%1,%2 %3x%4 is not twice %5,%6 %7x%8")
                  .arg(big.left())
                  .arg(big.top())
                  .arg(big.width())
                  .arg(big.height())
                  .arg(small.left())
                  .arg(small.top())
                  .arg(small.width())
                  .arg(small.height());
    return ok;
}

// The dialog that `open` brings up, looked at and cancelled, with the view at `zoom`.
DialogLook dialogAt(const char* zoom, const std::function<void(MainWindow&)>& open) {
    GuiSession session;
    startZoomed(session, zoom, "001N");
    DialogLook look;
    bool seen = false;
    driveNextDialog([&](TemplateDialog& d) {
        look = lookOf(d);
        saveShot(d, d.windowTitle() + "-" + zoom);
        seen = true;
        d.done(2);
    });
    open(session.window());
    if (!seen) qWarning("no dialog came up");
    return look;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void twiceTheZoomIsThePicturePaintedAtTwiceTheResolution();
    void zoomStepsThroughItsRangeAndIsRemembered();
    void fourColorSuitsPaintClubsGreenAndDiamondsOrange();
    void templateDialogsGrowWithTheZoom();
};

void ZoomTest::twiceTheZoomIsThePicturePaintedAtTwiceTheResolution() {
    GuiSession session;
    startZoomed(session, "200", "001N");
    MainWindow& window = session.window();
    BiddingView* view = window.view();
    QCOMPARE(view->size(), QSize(1388, 758));
    QCOMPARE(view->minimumSize(), QSize(1388, 758));
    QCOMPARE(window.clientRect(), (Rect{0, 0, 694, 379}));

    // What the screen shows is the 100 % picture drawn at a device pixel ratio of 2.
    const QImage shown = viewPicture(window);
    saveShot(window, "zoom_200");
    QImage reference;
    paintView(reference, {0, 0, 694, 379}, 2.0);
    QCOMPARE(reference.size(), QSize(1388, 758));
    // The auction and the list, where no control stands over the picture.
    for (const QRect& part : {QRect(800, 96, 1388 - 800 - 34, 600), QRect(20, 96, 760, 200)})
        QVERIFY(shown.copy(part) == reference.convertToFormat(QImage::Format_RGB32).copy(part));
    QCOMPARE(viewState.offeredRects[0], (Rect{400, 48, 694 - 17, 70}));

    // The controls at twice their places, their text twice as large.
    auto* define = qobject_cast<QPushButton*>(window.control(kCmdDefine));
    QCOMPARE(define->geometry(), QRect(0, 758 - 60, 114, 60));
    QCOMPARE(define->font().pixelSize(), 28);
    QCOMPARE(window.control(kVulBox)->geometry(), QRect(120, 20, 280, 44));

    // The pointer in the view's coordinates: the label cell and the rest of Stayman's row.
    QTest::mouseMove(view, QPoint(2 * 420, 2 * 59));
    QCOMPARE(viewState.offeredHover, 1000);
    QTest::mouseMove(view, QPoint(2 * 450 + 1, 2 * 59 + 1));
    QCOMPARE(viewState.offeredHover, 0);
    // The pop-up it shows is part of the same picture.
    QVERIFY(viewState.popupRect.width() > 0);
    QImage withPopup;
    paintView(withPopup, {0, 0, 694, 379}, 2.0);
    const QRect popup(2 * viewState.popupRect.left, 2 * viewState.popupRect.top,
                      2 * viewState.popupRect.width(), 2 * viewState.popupRect.height());
    QVERIFY(viewPicture(window).copy(popup) == withPopup.convertToFormat(QImage::Format_RGB32).copy(popup));
}

void ZoomTest::zoomStepsThroughItsRangeAndIsRemembered() {
    GuiSession session;
    session.startAtBookmark(kSystem, "001N");
    MainWindow& window = session.window();
    const QImage actual = viewPicture(window);

    FIRE(window, kCmdZoomIn);
    QCOMPARE(viewOptions.zoom, 110);
    QCOMPARE(window.view()->size(), QSize(764, 417)); // 694 x 379 at 110 %, to whole pixels
    QCOMPARE(window.clientRect(), (Rect{0, 0, 694, 379}));
    for (int i = 0; i < 12; ++i)
        FIRE(window, kCmdZoomIn);
    QCOMPARE(viewOptions.zoom, 300);
    QCOMPARE(window.view()->size(), QSize(2082, 1137));
    for (int i = 0; i < 12; ++i)
        FIRE(window, kCmdZoomOut);
    QCOMPARE(viewOptions.zoom, 75);
    // At 75 % the least window is smaller, around the same client area.
    QCOMPARE(window.view()->size(), QSize(521, 285));
    QCOMPARE(window.clientRect().right, 694);
    QVERIFY(window.clientRect().bottom >= 379);

    // Actual size is today's picture again, and the zoom last chosen is kept.
    FIRE(window, kCmdZoomIn);
    FIRE(window, kCmdZoomReset);
    QCOMPARE(viewOptions.zoom, 100);
    QCOMPARE(window.view()->size(), QSize(694, 379));
    QVERIFY(viewPicture(window) == actual);
    FIRE(window, kCmdZoomIn);
    window.close();
    QCOMPARE(readIniValue((session.dataDir() / "quorlin.ini").string(), "VIEW", "ZOOM", ""),
             std::string("110"));
}

void ZoomTest::fourColorSuitsPaintClubsGreenAndDiamondsOrange() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    // The labels of 1C and 1D in the list, and the 1D pop-up's outcomes.
    const QRect clubs(400, 48, 50, 22);
    const QRect diamonds(400, 70, 50, 22);
    const QImage plain = viewPicture(window);
    QCOMPARE(pixelsOf(plain, clubs, kFourColorClubs), 0);
    QCOMPARE(pixelsOf(plain, diamonds, kFourColorDiamonds), 0);
    QVERIFY(pixelsOf(plain, diamonds, QColor(255, 0, 0)) > 10);

    FIRE(window, kCmdFourColorSuits);
    QVERIFY(window.action(kCmdFourColorSuits)->isChecked());
    const QImage four = viewPicture(window);
    saveShot(window, "four_color_suits");
    QVERIFY(pixelsOf(four, clubs, kFourColorClubs) > 10);
    QVERIFY(pixelsOf(four, diamonds, kFourColorDiamonds) > 10);
    QCOMPARE(pixelsOf(four, diamonds, QColor(255, 0, 0)), 0);
    // Everything but the symbols is as before.
    QVERIFY(four.copy(450, 0, 694 - 450, 379) == plain.copy(450, 0, 694 - 450, 379));

    FIRE(window, kCmdFourColorSuits);
    QVERIFY(viewPicture(window) == plain);
    FIRE(window, kCmdFourColorSuits);
    window.close();
    QCOMPARE(readIniValue((session.dataDir() / "quorlin.ini").string(), "VIEW", "FOUR_COLOR_SUITS", ""),
             std::string("Y"));
}

void ZoomTest::templateDialogsGrowWithTheZoom() {
    // Define paints the auction above its controls; Colours its sample beside the list.
    const std::pair<const char*, std::function<void(MainWindow&)>> dialogs[] = {
        {"Define", [](MainWindow& w) { clickControl(w, kCmdDefine); }},
        {"Colours", [](MainWindow& w) { triggerCommand(w, kCmdColors); }},
    };
    for (const auto& [name, open] : dialogs) {
        const DialogLook normal = dialogAt("100", open);
        const DialogLook zoomed = dialogAt("200", open);
        QVERIFY2(!normal.controls.empty(), name);
        QCOMPARE(normal.fontPixels, 11);
        QCOMPARE(zoomed.fontPixels, 22);
        QString why;
        QVERIFY2(twiceAsLarge(QRect(QPoint(), normal.size), QRect(QPoint(), zoomed.size), 1, why),
                 qPrintable(why));
        QCOMPARE(zoomed.controls.size(), normal.controls.size());
        for (const auto& [control, place] : normal.controls) {
            QRect big = zoomed.controls.at(control);
            if (normal.lists.count(control)) {
                QVERIFY(big.height() >= 2 * place.height() - 30 && big.height() <= 2 * place.height() + 30);
                big.setHeight(2 * place.height());
            }
            QVERIFY2(twiceAsLarge(place, big, 1, why), qPrintable(name + (" " + control) + ": " + why));
        }
        if (QString(name) == "Define") {
            QVERIFY(!normal.painted.isEmpty());
            QVERIFY2(twiceAsLarge(normal.painted, zoomed.painted, 3, why), qPrintable(why));
        }
    }
    // Back at 100 % a dialog is as it always was.
    const DialogLook again = dialogAt("100", dialogs[0].second);
    QCOMPARE(again.size, dialogAt("100", dialogs[0].second).size);
}

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
