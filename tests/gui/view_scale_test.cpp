// The bidding view on a screen scaled by 2: the back buffer has twice the pixels each way, text
// and symbols are drawn at that resolution, and every position stays in logical pixels.
#include "support/gui_session.h"

#include "app/ini_file.h"
#include "model/editor_state.h"
#include "view/hit_areas.h"
#include "view/qt/drawing.h"
#include "view/view_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

const char* const kSystem = "*00{Scale}=NYYYYYY\r\n"
                            "001N=NYYYYYY2Balanced, 15 to 17 points\r\n"
                            "001NP2C=YYYYYYY508Stayman: asks for a major\r\n";

QColor entryColor(ColorId id) {
    return toQColor(colorValues[id].background);
}

// How many of the 2 x 2 blocks of device pixels in `area` (logical pixels) hold more than one
// colour: none when the image was drawn at one pixel per logical pixel and scaled up.
int detailedBlocks(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = image.pixel(2 * x, 2 * y);
            if (image.pixel(2 * x + 1, 2 * y) != a || image.pixel(2 * x, 2 * y + 1) != a ||
                image.pixel(2 * x + 1, 2 * y + 1) != a)
                ++count;
        }
    return count;
}

} // namespace

class ViewScaleTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void sharpAtTwiceTheResolutionInLogicalPositions();
};

void ViewScaleTest::sharpAtTwiceTheResolutionInLogicalPositions() {
    GuiSession session;
    const std::string path = session.writeFile("scale.bss", kSystem);
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    writeIniValue(ini, "SETTINGS", "CONSTRUCTIVE", "Y");
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "scale.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", path);
    writeIniValue(ini, "BOOKMARK", "AUCTION", "001NP");
    session.start("");
    MainWindow& window = session.window();
    BiddingView* view = window.view();
    QCOMPARE(view->devicePixelRatioF(), 2.0);
    QCOMPARE(view->size(), QSize(694, 379));
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(1388, 758));
    QCOMPARE(view->backBuffer().size(), QSize(1388, 758));

    // The frame is one logical pixel: two device pixels.
    QCOMPARE(image.pixelColor(1, 200), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(2, 200), entryColor(kColorWindowBackground));
    // The auction and the list where they stand at scale 1.
    QCOMPARE(viewState.auctionCellRects[auctionCellIndex(1, 4)], (Rect{295, 70, 390, 92}));
    QCOMPARE(viewState.offeredRects[0], (Rect{400, 48, 694 - 17, 70}));
    QCOMPARE(viewState.headerBottom, 70 + 22 * 2);
    QCOMPARE(image.pixelColor(2 * 301, 2 * 73), entryColor(kColorBidDefined)); // 1NT, the call at hand
    QCOMPARE(image.pixelColor(2 * 20, 2 * 75), entryColor(kColorAuction));
    QCOMPARE(image.pixelColor(2 * 660, 2 * 60), entryColor(kColorContinuation)); // Stayman's row

    // The label "1NT", the "2" and club of Stayman's row and its description have detail finer
    // than a logical pixel.
    QVERIFY(detailedBlocks(image, QRect(300, 70, 85, 22)) > 40);
    QVERIFY(detailedBlocks(image, QRect(400, 48, 50, 22)) > 40);
    QVERIFY(detailedBlocks(image, QRect(455, 48, 150, 22)) > 100);

    // The pointer works in logical pixels too.
    QTest::mouseMove(view, QPoint(420, 59));
    QCOMPARE(viewState.offeredHover, 1000);
    QTest::mouseMove(view, QPoint(450, 59));
    QCOMPARE(viewState.offeredHover, 0);
    QTest::mouseMove(view, QPoint(340, 81));
    QCOMPARE(viewState.auctionHover, 104);
}

int main(int argc, char** argv) {
    // Before the application exists: it reads the scale when it starts. The offscreen screen
    // must hold the whole window at that scale, or the pointer cannot reach all of it.
    setenv("QT_SCALE_FACTOR", "2", 1);
    const QString config = QDir::temp().filePath("vantrel-scale-screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(
            R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": 2400, "height": 1600, "logicalDpi": 96}]})") <=
            0)
        return 2;
    file.close();
    const QByteArray platform = "offscreen:configfile=" + QFile::encodeName(config);
    setenv("QT_QPA_PLATFORM", platform.constData(), 1);
    QApplication app(argc, argv);
    ViewScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "view_scale_test.moc"
