// The main window at more than its least size: the continuation list takes the extra height
// (more rows) and width (longer descriptions, cut with an ellipsis), the auction keeps its
// place, and the size each layout was left at comes back with the settings file.
#include "support/gui_session.h"

#include "app/ini_file.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "platform/qt/device_context.h"
#include "view/hit_areas.h"
#include "view/qt/paint_view.h"
#include "view/view_options.h"
#include "view/view_state.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

#include <vector>

namespace {

const QString kEllipsis = QString(QChar(0x2026));

// Openings with descriptions of several lengths; 1H's fits the least window's row.
const char* const kSystem =
    "*00{Size}=NYYYYYY\r\n"
    "001C=NYYYYYY328Strong, artificial and forcing: 16 or more points in any shape, partner answers by "
    "steps: 1D negative, 1H positive with hearts, 1S positive with spades, 1NT balanced\r\n"
    "001D=NYYYYYY238Natural, three or more diamonds, 11 to 15 points, may be a three-card suit when 4-4-3-2, "
    "and then opener rebids 1NT or raises a major to show the four-card support\r\n"
    "001H=NYYYYYY258Five hearts\r\n"
    "001N=NYYYYYY2Balanced, 15 to 17 points\r\n";

std::vector<WrittenText> paintedTexts(MainWindow& window) {
    std::vector<WrittenText> texts;
    paintViewTrace = &texts;
    window.view()->grab();
    paintViewTrace = nullptr;
    return texts;
}

// The texts written in the row that starts at y `rowTop`, right of its label cell.
QString rowText(const std::vector<WrittenText>& texts, int rowTop) {
    QString line;
    for (const WrittenText& t : texts)
        if (t.y >= rowTop && t.y < rowTop + 22 && t.x > 450) line += t.text;
    return line;
}

void resizeClient(MainWindow& window, QSize client) {
    const int extra = window.height() - window.view()->height();
    window.resize(client.width(), client.height() + extra);
    QApplication::processEvents();
}

QImage viewPicture(MainWindow& window) {
    return window.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class WindowSizeTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void leastSizeIsTheFixedLayoutAndComesBackAfterGrowing();
    void largerWindowShowsMoreRowsAndLongerDescriptions();
    void sizeOfEachLayoutIsRememberedInTheSettingsFile();
    void defaultRunWritesNoSizeKeys();
};

void WindowSizeTest::leastSizeIsTheFixedLayoutAndComesBackAfterGrowing() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    QCOMPARE(window.view()->size(), QSize(694, 379));
    QCOMPARE(window.view()->minimumSize(), QSize(694, 379));
    const QImage before = viewPicture(window);
    const std::vector<WrittenText> texts = paintedTexts(window);
    QCOMPARE(viewState.offeredCount, 14);
    QCOMPARE(viewState.offeredRects[14], (Rect{400, 48 + 14 * 22, 694 - 17, 48 + 15 * 22}));
    // At the least size a description is cut where its words stop, without an ellipsis.
    for (const WrittenText& t : texts)
        QVERIFY2(!t.text.contains(kEllipsis), qPrintable(t.text));

    // Smaller than the least size is refused.
    resizeClient(window, QSize(500, 300));
    QCOMPARE(window.view()->size(), QSize(694, 379));

    // Grown and shrunk back, the window shows what it showed.
    resizeClient(window, QSize(1200, 900));
    QCOMPARE(window.view()->size(), QSize(1200, 900));
    resizeClient(window, QSize(694, 379));
    QCOMPARE(window.view()->size(), QSize(694, 379));
    QCOMPARE(window.control(kControlScrollBar)->geometry(), QRect(694 - 17, 48, 17, 379 - 48));
    QCOMPARE(window.control(kCmdDefine)->geometry().bottom(), 378);
    QVERIFY(viewPicture(window) == before);
}

void WindowSizeTest::largerWindowShowsMoreRowsAndLongerDescriptions() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    MainWindow& window = session.window();
    const std::vector<WrittenText> least = paintedTexts(window);
    resizeClient(window, QSize(1200, 900));
    const std::vector<WrittenText> large = paintedTexts(window);
    saveShot(window, "window_1200x900");

    // 15 rows and one more for each 22 pixels: 38 rows, of which the root offers 35 (1C..7NT),
    // so that no scroll bar is needed and the rows reach the right edge.
    QCOMPARE(viewState.offeredCount, 34);
    QCOMPARE(viewState.offeredRects[0], (Rect{400, 48, 1200, 70}));
    QCOMPARE(viewState.offeredRects[34], (Rect{400, 48 + 34 * 22, 1200, 48 + 35 * 22}));
    QVERIFY(window.control(kControlScrollBar)->isHidden());
    // The auction side and the buttons keep their places; the buttons stay at the bottom.
    QCOMPARE(window.control(kVulBox)->geometry().topLeft(), QPoint(60, 10));
    QCOMPARE(window.control(kCmdDefine)->geometry(), QRect(0, 900 - 30, 57, 30));

    struct Case {
        int row;
        bool cut;
    } cases[] = {{0, true}, {1, true}, {2, false}, {4, false}};
    for (const Case& c : cases) {
        const int top = 48 + c.row * 22;
        const QString small = rowText(least, top);
        const QString wide = rowText(large, top);
        QVERIFY2(!wide.isEmpty(), qPrintable(QString("row %1").arg(c.row)));
        QCOMPARE(wide.endsWith(kEllipsis), c.cut);
        if (c.cut) {
            // More of the text, and it still fits the row.
            QVERIFY2(wide.size() > small.size() + 20, qPrintable(wide));
            for (const WrittenText& t : large)
                if (t.text == kEllipsis && t.y >= top && t.y < top + 22)
                    QVERIFY(t.x + QFontMetrics(*t.font).horizontalAdvance(kEllipsis) <= 1200);
        } else {
            QCOMPARE(wide, small);
        }
    }

    // The scroll bar comes back for a list longer than the page: 20 rows at a height of 539.
    resizeClient(window, QSize(1000, 379 + 5 * 22));
    QCOMPARE(viewState.offeredCount, 19);
    auto* bar = qobject_cast<QScrollBar*>(window.control(kControlScrollBar));
    QVERIFY(bar && !bar->isHidden());
    QCOMPARE(bar->geometry(), QRect(1000 - 17, 48, 17, 379 + 110 - 48));
    QCOMPARE(bar->maximum(), 35 - 20);
    QCOMPARE(viewState.offeredRects[0].right, 1000 - 17);
}

void WindowSizeTest::sizeOfEachLayoutIsRememberedInTheSettingsFile() {
    std::string ini;
    {
        GuiSession session;
        session.startAtBookmark(kSystem, "00");
        MainWindow& window = session.window();
        ini = (session.dataDir() / "quorlin.ini").string();
        resizeClient(window, QSize(1000, 700));
        FIRE(window, kCmdEditor); // to the viewer
        QCOMPARE(window.view()->size(), QSize(394, 450));
        resizeClient(window, QSize(500, 800));
        FIRE(window, kCmdEditor); // back to the editor
        QCOMPARE(window.view()->size(), QSize(1000, 700));
        window.close();
        QCOMPARE(readIniValue(ini, "SETTINGS", "WINDOW_WIDTH", ""), std::string("1000"));
        QCOMPARE(readIniValue(ini, "SETTINGS", "WINDOW_HEIGHT", ""), std::string("700"));
        QCOMPARE(readIniValue(ini, "SETTINGS", "VIEWER_WIDTH", ""), std::string("500"));
        QCOMPARE(readIniValue(ini, "SETTINGS", "VIEWER_HEIGHT", ""), std::string("800"));
    }
    // The next start opens at that size, kept within the display; a negative one is none.
    GuiSession next;
    const std::string nextIni = (next.dataDir() / "quorlin.ini").string();
    const QSize display = QGuiApplication::primaryScreen()->availableSize();
    writeIniValue(nextIni, "SETTINGS", "WINDOW_WIDTH", "750");
    writeIniValue(nextIni, "SETTINGS", "WINDOW_HEIGHT", "99999");
    writeIniValue(nextIni, "SETTINGS", "VIEWER_WIDTH", "-5");
    next.startAtBookmark(kSystem, "00");
    QCOMPARE(next.window().view()->size(), QSize(750, display.height()));
    FIRE(next.window(), kCmdEditor);
    QCOMPARE(next.window().view()->size(), QSize(394, 450));
}

void WindowSizeTest::defaultRunWritesNoSizeKeys() {
    GuiSession session;
    session.startAtBookmark(kSystem, "00");
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    session.window().close();
    IniFile file;
    QVERIFY(file.load(ini));
    for (const char* key : {"WINDOW_WIDTH", "WINDOW_HEIGHT", "VIEWER_WIDTH", "VIEWER_HEIGHT"})
        QCOMPARE(file.get("SETTINGS", key), std::string());
    QCOMPARE(file.get("VIEW", "ZOOM"), std::string());
    QVERIFY(file.text().find("[VIEW]") == std::string::npos);
}

QTEST_MAIN(WindowSizeTest)
#include "window_size_test.moc"
