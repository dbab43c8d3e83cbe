// The drawing primitives on an image of their own: the device context's rectangles, lines and
// text flags, the marked text's wrapping, measuring and suit markers, call labels, condition
// squares and tooltips.
#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/qt/device_context.h"
#include "view/qt/drawing.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

QColor background(ColorId id) {
    return toQColor(colorValues[id].background);
}

// A white image with a painter and a device context over it that records the texts written.
struct Canvas {
    explicit Canvas(int width = 200, int height = 100, qreal ratio = 1.0)
        : image(QSize(qRound(width * ratio), qRound(height * ratio)), QImage::Format_RGB32) {
        image.setDevicePixelRatio(ratio);
        image.fill(kWhite);
        painter = std::make_unique<QPainter>(&image);
        dc = std::make_unique<DeviceContext>(*painter);
        dc->setTrace(&texts);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // The bounding box of the pixels that are not white, in device pixels.
    QRect ink(const QRect& area) const {
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) != kWhite) box |= QRect(x, y, 1, 1);
        return box;
    }
    bool hasColor(const QRect& area, const QColor& color) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y) == color) return true;
        return false;
    }
    void finish() { painter->end(); }

    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<DeviceContext> dc;
    std::vector<WrittenText> texts;
};

QString joined(const std::vector<WrittenText>& texts) {
    QStringList parts;
    for (const WrittenText& t : texts)
        parts << t.text;
    return parts.join(u'|');
}

const QString kSpade(QChar(u'\u2660'));
const QString kHeart(QChar(u'\u2665'));
const QString kDiamond(QChar(u'\u2666'));

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rectanglesLeaveTheirRightAndBottomEdgesOut();
    void nullFontAndBrushChangeNothing();
    void textFlagsPlaceTheText_data();
    void textFlagsPlaceTheText();
    void markedTextMeasures_data();
    void markedTextMeasures();
    void markedTextWraps_data();
    void markedTextWraps();
    void suitMarkersBecomeColouredSymbols();
    void callLabels_data();
    void callLabels();
    void conditionSquareShowsSidesAndDealer();
    void tooltipBoxAroundItsText();
    void brushesFollowTheColoursWhenMadeAgain();
};

void DrawingTest::initTestCase() {
    setDefaultColors();
    createFonts();
    createBrushes();
}

void DrawingTest::cleanupTestCase() {
    deleteBrushes();
    deleteFonts();
}

void DrawingTest::rectanglesLeaveTheirRightAndBottomEdgesOut() {
    for (qreal ratio : {1.0, 2.0}) {
        Canvas c(40, 40, ratio);
        const QBrush green(QColor(0, 200, 0));
        c.dc->selectBrush(&green);
        c.dc->rectangle(5, 5, 15, 12);
        // Shape from x 5 to 14 and y 5 to 11: outline black, inside the brush, outside untouched.
        const int r = static_cast<int>(ratio);
        QCOMPARE(c.at(5 * r, 5 * r), kBlack);
        QCOMPARE(c.at(14 * r + r - 1, 11 * r + r - 1), kBlack);
        QCOMPARE(c.at(15 * r, 8 * r), kWhite);
        QCOMPARE(c.at(10 * r, 12 * r), kWhite);
        QCOMPARE(c.at(6 * r, 6 * r), QColor(0, 200, 0));
        QCOMPARE(c.ink(QRect(0, 0, 40 * r, 40 * r)), QRect(5 * r, 5 * r, 10 * r, 7 * r));

        // A rounded rectangle covers the same box; its corners are cut.
        Canvas rc(40, 40, ratio);
        rc.dc->selectBrush(&green);
        rc.dc->roundRect(5, 5, 25, 20, 8, 8);
        rc.finish();
        QCOMPARE(rc.ink(QRect(0, 0, 40 * r, 40 * r)), QRect(5 * r, 5 * r, 20 * r, 15 * r));
        QCOMPARE(rc.at(5 * r, 5 * r), kWhite);
        QCOMPARE(rc.at(15 * r, 12 * r), QColor(0, 200, 0));

        // A line leaves its end point out; a triangle reaches its points.
        Canvas lc(40, 40, ratio);
        lc.dc->moveTo(2, 3);
        lc.dc->lineTo(12, 3);
        QCOMPARE(lc.ink(QRect(0, 0, 40 * r, 40 * r)), QRect(2 * r, 3 * r, 10 * r, r));
        const Point triangle[3] = {{0, 20}, {22, 20}, {11, 31}};
        lc.dc->selectBrush(&green);
        lc.dc->polygon(triangle, 3);
        lc.finish();
        const QRect box = lc.ink(QRect(0, 15 * r, 40 * r, 25 * r));
        QCOMPARE(box.left(), 0);
        QCOMPARE(box.right(), 22 * r + r - 1);
    }
}

void DrawingTest::nullFontAndBrushChangeNothing() {
    Canvas c;
    const QBrush blue(QColor(0, 0, 200));
    c.dc->selectBrush(&blue);
    QCOMPARE(c.dc->selectBrush(nullptr), &blue);
    c.dc->selectFont(smallFont);
    QCOMPARE(c.dc->selectFont(nullptr), smallFont);
    QCOMPARE(c.dc->font(), smallFont);
    c.dc->rectangle(0, 0, 10, 10);
    QCOMPARE(c.at(5, 5), QColor(0, 0, 200));
    QCOMPARE(c.dc->setTextColor(kRed), kBlack);
    QCOMPARE(c.dc->textColor(), kRed);
}

void DrawingTest::textFlagsPlaceTheText_data() {
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QString>("where"); // L C R for x; T M for y
    QTest::newRow("left, top") << unsigned(Dt::SingleLine) << "LT";
    QTest::newRow("centre, middle") << unsigned(Dt::Center | Dt::VCenter | Dt::SingleLine) << "CM";
    QTest::newRow("right, middle") << unsigned(Dt::Right | Dt::VCenter | Dt::SingleLine) << "RM";
}

void DrawingTest::textFlagsPlaceTheText() {
    QFETCH(unsigned, flags);
    QFETCH(QString, where);
    Canvas c;
    c.dc->selectFont(smallFont);
    const Size size = c.dc->textExtent(QStringLiteral("Opener"));
    c.dc->drawText(QStringLiteral("Opener"), {10, 20, 110, 42}, flags);
    QCOMPARE(c.texts.size(), std::size_t(1));
    const int x = where[0] == u'L' ? 10 : where[0] == u'C' ? 10 + (100 - size.width) / 2 : 110 - size.width;
    const int y = where[1] == u'T' ? 20 : 20 + (22 - size.height) / 2;
    QCOMPARE(c.texts[0].x, x);
    QCOMPARE(c.texts[0].y, y);
    // Text is clipped to its rectangle.
    Canvas narrow;
    narrow.dc->selectFont(largeFont);
    narrow.dc->drawText(QStringLiteral("Responder"), {10, 10, 30, 40}, flags);
    narrow.finish();
    const QRect ink = narrow.ink(QRect(0, 0, 200, 100));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() >= 10 && ink.right() < 30,
             qPrintable(QString("ink %1..%2").arg(ink.left()).arg(ink.right())));
}

void DrawingTest::markedTextMeasures_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("small");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("empty") << QByteArray() << true << 300 << 0;
    QTest::newRow("one small line") << QByteArray("Five or more !h") << true << 300 << 16;
    QTest::newRow("three small lines") << QByteArray("one\r\ntwo\r\nthree") << true << 300 << 48;
    QTest::newRow("one large line") << QByteArray("1NT") << false << 300 << 20;
    QTest::newRow("wrapped to two lines") << QByteArray("Balanced, 15 to 17 points") << true << 120 << 32;
    QTest::newRow("a suit symbol alone") << QByteArray("!s") << true << 300 << 16;
}

void DrawingTest::markedTextMeasures() {
    QFETCH(QByteArray, text);
    QFETCH(bool, small);
    QFETCH(int, width);
    QFETCH(int, height);
    Canvas c(400, 200);
    c.dc->selectFont(small ? smallFont : largeFont);
    QCOMPARE(drawMarkedText(*c.dc, 10, 10, 10 + width, 190, text.toStdString(), small, true), height);
    // Measuring writes nothing.
    c.finish();
    QVERIFY(c.texts.empty());
    QVERIFY(c.ink(QRect(0, 0, 400, 200)).isEmpty());
}

void DrawingTest::markedTextWraps_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("words");    // the texts written, '|' between them
    QTest::addColumn<QList<int>>("lines"); // the line of each, from 0
    QTest::newRow("line break, room for two lines")
        << QByteArray("first\r\nsecond") << 200 << 40 << "first|second" << QList<int>{0, 1};
    QTest::newRow("line break, room for one line")
        << QByteArray("first\r\nsecond") << 200 << 20 << "first" << QList<int>{0};
    QTest::newRow("the first line is written in a low box")
        << QByteArray("first second") << 200 << 5 << "first second" << QList<int>{0};
    QTest::newRow("a word that does not fit moves to the next line")
        << QByteArray("spades hearts") << 70 << 60 << "spades |hearts" << QList<int>{0, 1};
    QTest::newRow("a word wrapped below the box ends the text")
        << QByteArray("spades hearts") << 70 << 20 << "spades " << QList<int>{0};
    QTest::newRow("a word too long for any line is cut, its first line stays empty")
        << QByteArray("Supercalifragilistic") << 60 << 100 << "" << QList<int>{};
}

void DrawingTest::markedTextWraps() {
    QFETCH(QByteArray, text);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, words);
    QFETCH(QList<int>, lines);
    Canvas c(400, 200);
    c.dc->selectFont(smallFont);
    QCOMPARE(drawMarkedText(*c.dc, 10, 20, 10 + width, 20 + height, text.toStdString(), true, false), 0);
    if (lines.isEmpty()) {
        // Cut before the character that overflows: the line where the word began stays empty,
        // and the pieces stand on later lines from the left edge, each within the box; together
        // they are the word.
        QVERIFY(c.texts.size() >= 2);
        QCOMPARE(c.texts[0].y, 20 + 16);
        QString all;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const WrittenText& t = c.texts[i];
            if (i > 0) QVERIFY(t.y > c.texts[i - 1].y);
            QCOMPARE(t.x, 10);
            QVERIFY(c.dc->textExtent(t.text.trimmed()).width <= width);
            all += t.text.trimmed();
        }
        QCOMPARE(all, QString::fromLatin1(text));
        return;
    }
    QCOMPARE(joined(c.texts), words);
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(c.texts[i].y, 20 + 16 * lines[i]);
        if (i > 0 && lines[i] != lines[i - 1]) QCOMPARE(c.texts[i].x, 10);
    }
}

void DrawingTest::suitMarkersBecomeColouredSymbols() {
    Canvas c(400, 100);
    c.dc->selectFont(smallFont);
    c.dc->setTextColor(QColor(0, 0, 255));
    drawMarkedText(*c.dc, 10, 20, 390, 80, "5!s 4!H !x end!", true, false);
    QCOMPARE(joined(c.texts), "5|" + kSpade + "| 4|" + kHeart + "| !x end!");
    // The symbols in the suit font, raised by 4 and one pixel to the left of where they stand;
    // spades black, hearts red; the text around them keeps its colour.
    const WrittenText& spade = c.texts[1];
    QCOMPARE(spade.font, smallSuitFont);
    QCOMPARE(spade.color, kBlack);
    QCOMPARE(spade.y, 16);
    QCOMPARE(spade.x, 10 + c.dc->textExtent(QStringLiteral("5")).width - 1);
    QCOMPARE(c.texts[3].color, kRed);
    QCOMPARE(c.texts[2].color, QColor(0, 0, 255));
    QCOMPARE(c.texts[2].font, smallFont);
    // After a symbol the text goes on two pixels closer than the symbol's width.
    c.dc->selectFont(smallSuitFont);
    const int spadeWidth = c.dc->textWidth(QChar(u'\u2660'));
    QCOMPARE(c.texts[2].x, spade.x + spadeWidth - 1);
    QCOMPARE(c.dc->textColor(), QColor(0, 0, 255));

    // Large text lifts by 5.
    Canvas large(400, 100);
    large.dc->selectFont(largeFont);
    drawMarkedText(*large.dc, 10, 20, 390, 80, "!d", false, false);
    QCOMPARE(joined(large.texts), kDiamond);
    QCOMPARE(large.texts[0].y, 15);
    QCOMPARE(large.texts[0].font, largeSuitFont);
}

void DrawingTest::callLabels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("strain");
    QTest::addColumn<QString>("texts");
    QTest::addColumn<bool>("red");
    QTest::newRow("3NT") << 3 << 4 << "3NT" << false;
    QTest::newRow("Dbl") << 0 << 2 << "Dbl" << false;
    QTest::newRow("Rdbl") << 0 << 3 << "Rdbl" << false;
    QTest::newRow("Pass") << 0 << 1 << "Pass" << false;
    QTest::newRow("placeholder") << 0 << 0 << "?" << false;
    QTest::newRow("1 diamond") << 1 << 1 << "1|" + kDiamond << true;
    QTest::newRow("7 spades") << 7 << 3 << "7|" + kSpade << false;
    QTest::newRow("level 0, strain 4: nothing") << 0 << 4 << "" << false;
    QTest::newRow("level 8: nothing") << 8 << 0 << "" << false;
}

void DrawingTest::callLabels() {
    QFETCH(int, level);
    QFETCH(int, strain);
    QFETCH(QString, texts);
    QFETCH(bool, red);
    Canvas c(120, 60);
    drawCallLabel(*c.dc, 10, 10, 60, 32, level, strain);
    c.finish();
    QCOMPARE(joined(c.texts), texts);
    const QRect ink = c.ink(QRect(0, 0, 120, 60));
    if (texts.isEmpty()) {
        QVERIFY(ink.isEmpty());
        return;
    }
    // Centred in the cell both ways, by the characters' widths (a symbol's ink is narrower
    // than its width).
    QVERIFY2(qAbs(ink.center().x() - 35) <= 4, qPrintable(QString("centre x %1").arg(ink.center().x())));
    QVERIFY2(qAbs(ink.center().y() - 21) <= 3, qPrintable(QString("centre y %1").arg(ink.center().y())));
    QCOMPARE(c.hasColor(ink, kRed), red);
    QCOMPARE(c.texts[0].font, largeFont);
    QCOMPARE(c.texts[0].color, kBlack);
    // A suit's symbol follows the level and is centred in the cell raised by 3 pixels.
    if (c.texts.size() == 2) {
        Canvas m;
        m.dc->selectFont(largeFont);
        const int levelWidth = m.dc->textExtent(c.texts[0].text).width;
        m.dc->selectFont(largeSuitFont);
        QCOMPARE(c.texts[1].font, largeSuitFont);
        QCOMPARE(c.texts[1].x, c.texts[0].x + levelWidth);
        QCOMPARE(c.texts[1].y, 10 - 3 + (22 - m.dc->textHeight()) / 2);
    }
}

void DrawingTest::conditionSquareShowsSidesAndDealer() {
    // Vulnerability 2 ("Only We Vul"), dealer 5 ("1 or 2"): our triangles (top, bottom) in
    // VUL, theirs (left, right) in NOT_VUL; marks at the bottom and at the right.
    colorValues[kColorNotVul].background = rgb(240, 240, 160); // told apart from the white page
    deleteBrushes();
    createBrushes();
    Canvas c(60, 60);
    drawConditionSquare(*c.dc, 2, 5, 10, 10, 32, 32);
    c.finish();
    const QColor vul = background(kColorVul);
    const QColor notVul = background(kColorNotVul);
    QCOMPARE(c.at(21, 13), vul);     // top
    QCOMPARE(c.at(15, 29), vul);     // bottom, beside its mark
    QCOMPARE(c.at(13, 21), notVul);  // left
    QCOMPARE(c.at(29, 15), notVul);  // right, above its mark
    QCOMPARE(c.at(21, 28), kBlack);  // bottom mark: x 20..23, y 26..29
    QCOMPARE(c.at(28, 21), kBlack);  // right mark: x 26..29, y 19..22
    QVERIFY(c.at(21, 14) != kBlack); // no top mark
    QVERIFY(c.at(14, 21) != kBlack); // no left mark
    QCOMPARE(c.ink(QRect(0, 0, 60, 60)), QRect(10, 10, 23, 23));

    // "Any" dealer draws no mark; "Any" vulnerability is MAYBE_VUL on all four sides.
    Canvas any(60, 60);
    drawConditionSquare(*any.dc, 0, 0, 10, 10, 32, 32);
    any.finish();
    for (QPoint p : {QPoint(21, 13), QPoint(21, 29), QPoint(13, 21), QPoint(29, 21), QPoint(21, 28)})
        QCOMPARE(any.at(p.x(), p.y()), background(kColorMaybeVul));
    setDefaultColors();
    deleteBrushes();
    createBrushes();
}

void DrawingTest::tooltipBoxAroundItsText() {
    Canvas c(300, 60);
    c.dc->selectFont(smallFont);
    const int width = c.dc->textExtent(QStringLiteral("Click to make this call")).width + 10;
    drawTooltip(*c.dc, {20, 10, 20 + width, 32}, "Click to make this call");
    c.finish();
    QCOMPARE(c.ink(QRect(0, 0, 300, 60)), QRect(20, 10, width, 22));
    QCOMPARE(c.at(24, 20), background(kColorTooltip));
    QCOMPARE(c.texts.size(), std::size_t(1));
    QCOMPARE(c.texts[0].x, 25);
    QCOMPARE(c.texts[0].font, smallFont);
}

void DrawingTest::brushesFollowTheColoursWhenMadeAgain() {
    const QBrush* before = brushOf(kColorAuction);
    QVERIFY(before);
    colorValues[kColorAuction].background = rgb(10, 20, 30);
    QCOMPARE(brushOf(kColorAuction)->color(), QColor(224, 224, 64)); // until made again
    deleteBrushes();
    QVERIFY(!brushOf(kColorAuction));
    createBrushes();
    QCOMPARE(brushOf(kColorAuction)->color(), QColor(10, 20, 30));
    setDefaultColors();
    deleteBrushes();
    createBrushes();
}

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
