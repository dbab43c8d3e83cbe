// The bidding view in the real main window: what the paint pass draws where (pixels of the
// grabbed view, the texts it wrote, the rectangles it recorded), the description pop-up, and
// the pointer driven with simulated mouse events.
#include "support/gui_session.h"
#include "view/continuation_rows.h"

#include "app/ini_file.h"
#include "files/call_path.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/command_ids.h"
#include "platform/qt/device_context.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/qt/call_popup.h"
#include "view/qt/drawing.h"
#include "view/qt/paint_view.h"
#include "view/view_state.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

// Openings (15 defined ones and an undefined 1D) and a long auction after 1C; variants of 1S told apart by
// their qualifiers; lengths and outcomes for the pop-up; a Stayman from an included convention.
const char* const kSystem = "*00{View test}=NYYYYYYThe summary\r\n"
                            "001C=NYYYYYY238One club\r\n"
                            "001CP1D=NYYYYYY548One diamond\r\n"
                            "001CP1DP1H=NYYYYYY248One heart\r\n"
                            "001CP1DP1HP1S=NYYYYYY548One spade\r\n"
                            "001CP1DP1HP1SP1N=NYYYYYY2One notrump\r\n"
                            "001CP1DP1HP1SP1NP2C=NYYYYYY548Two clubs\r\n"
                            "001CP1DP1HP1SP1NP2CP2D=NYYYYYY248Two diamonds\r\n"
                            "001CP1DP1HP1SP1NP2CP2DP2HP2SP2NP3CP3DP3HP3S=NYYYYYY548Three spades\r\n"
                            "001H=NYYYYYY258Five or more hearts\r\n"
                            "001S{Any}=NYYYYYY208Spades of any length\r\n"
                            "001S{Range}=NYYYYYY245Four or five spades\r\n"
                            "002D=NYYYYYY911Exactly one diamond\r\n"
                            "001N=NYYYYYY2Balanced\r\n"
                            "001NPP=NYYYYYY\r\n"
                            "002N=YYYYYYY5Artificial\r\n"
                            "002H=NNNNNNY208\r\n"
                            "002C=NYYYYYY508Two clubs\r\n"
                            "002S=NYYYYYY966Two spades\r\n"
                            "003C=NYYYYYY977Three clubs\r\n"
                            "003D=NYYYYYY977Three diamonds\r\n"
                            "003H=NYYYYYY977Three hearts\r\n"
                            "003S=NYYYYYY977Three spades\r\n"
                            "003N=NYYYYYY1Three notrump\r\n"
                            "+Conv.bss\r\n";
const char* const kConvention = "*00{Conv}=NYYYYYY\r\n"
                                "001NP2C=YYYYYYY508Stayman\r\n";

const QColor kBlack(0, 0, 0);
const QColor kLightGray(192, 192, 192);

QColor entryColor(ColorId id) {
    return toQColor(colorValues[id].background);
}

void startAt(GuiSession& session, const std::string& auction, bool constructive = false,
             const std::string& system = kSystem) {
    session.writeFile("conventions/Conv.bss", kConvention);
    const std::string path = session.writeFile("test.bss", system);
    const std::string ini = (session.dataDir() / "quorlin.ini").string();
    writeIniValue(ini, "SETTINGS", "CONSTRUCTIVE", constructive ? "Y" : "N");
    writeIniValue(ini, "SETTINGS", "TOOLTIPS", "Y");
    writeIniValue(ini, "BOOKMARK", "FILE_NAME", "test.bss");
    writeIniValue(ini, "BOOKMARK", "FILE_PATH", path);
    writeIniValue(ini, "BOOKMARK", "AUCTION", auction);
    session.start("");
}

QImage viewImage(MainWindow& window) {
    return window.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The texts of one full paint of the view.
std::vector<WrittenText> paintedTexts(MainWindow& window) {
    std::vector<WrittenText> texts;
    paintViewTrace = &texts;
    window.view()->grab();
    paintViewTrace = nullptr;
    return texts;
}

const WrittenText* findText(const std::vector<WrittenText>& texts, const QString& text, const QRect& within) {
    for (const WrittenText& t : texts)
        if (t.text == text && within.contains(t.x, t.y)) return &t;
    return nullptr;
}

// The suit symbols written {c} {d} {h} {s} in expected texts.
QString suits(QString text) {
    return text.replace("{c}", QChar(u'\u2663'))
        .replace("{d}", QChar(u'\u2666'))
        .replace("{h}", QChar(u'\u2665'))
        .replace("{s}", QChar(u'\u2660'));
}

QString joined(const std::vector<WrittenText>& texts) {
    QStringList parts;
    for (const WrittenText& t : texts)
        parts << t.text;
    return parts.join(u'|');
}

CallNode* nodeAt(std::string_view path, int weOpen = 1, CallNode* from = nullptr) {
    if (!from) from = editor.root;
    if (callPath(from) == path && from->weOpen == weOpen) return from;
    for (CallNode* c = from->firstChild; c; c = c->nextSibling)
        if (CallNode* found = nodeAt(path, weOpen, c)) return found;
    return nullptr;
}

void moveTo(MainWindow& window, QPoint p) {
    QTest::mouseMove(window.view(), p);
}

void press(MainWindow& window, QPoint p) {
    QTest::mouseMove(window.view(), p);
    QTest::mousePress(window.view(), Qt::LeftButton, Qt::NoModifier, p);
}

void release(MainWindow& window, QPoint p) {
    QTest::mouseMove(window.view(), p);
    QTest::mouseRelease(window.view(), Qt::LeftButton, Qt::NoModifier, p);
}

// Editor layout: the auction grid from x 10, four columns of 95; its first call row at y 70.
QRect auctionCell(int round, int seat) {
    return QRect(10 + 95 * (seat - 1), 70 + 22 * (round - 1), 95, 22);
}

// Editor layout: continuation row k from x 400, 22 high from y 48; `narrow` with the scroll bar.
QRect rowRect(int k, bool narrow = true) {
    return QRect(400, 48 + 22 * k, narrow ? 694 - 400 - kScrollBarWidth : 694 - 400, 22);
}

} // namespace

class BiddingViewTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void editorLayoutAtTheRoot();
    void headingColoursFollowVulnerability_data();
    void headingColoursFollowVulnerability();
    void passesBeforeTheOpeningBid_data();
    void passesBeforeTheOpeningBid();
    void callAtHandAndPathAreHighlighted();
    void auctionBoxGrowsWhenTheNextCallStartsARow();
    void rowsOfIncludedFilesAreLightGrey();
    void variantsOfOneCallAndScrolling();
    void viewerLayoutHeadingsAndPanelBand();
    void viewerInConstructiveModeEndsWithOurCall();
    void viewerHeadingNamesTheRound_data();
    void viewerHeadingNamesTheRound();
    void viewerPopupStaysClearOfTheScrollBar();
    void popupShowsTheDefinition_data();
    void popupShowsTheDefinition();
    void popupLinesStandInTheirPlaces();
    void popupPlacement();
    void popupPlacementLongAuctionAndViewer();
    void hoverLightsLabelCellOrRestOfRow();
    void pressMoveReleaseElsewhereDoesNothing();
    void releaseMakesTheCall_data();
    void releaseMakesTheCall();
    void auctionClicksGoBackOrDefine();
    void childControlClearsTheHover();
    void automaticPassesCannotBeHoveredOrPressed();
    void callAtHandOfAConventionCannotBeDefined();
    void viewerCallAtHandShowsItsPopupButIsNoButton();
    void partialRepaintsMatchAFullPaint();
    void offeredCallsInOrder_data();
    void offeredCallsInOrder();
    void restingPointerFollowsTheView();
    void longestAuctionEndsAtRoundTwelve_data();
    void longestAuctionEndsAtRoundTwelve();
};

void BiddingViewTest::editorLayoutAtTheRoot() {
    GuiSession session;
    startAt(session, "");
    MainWindow& window = session.window();
    const QImage image = viewImage(window);
    // Frame and background.
    QCOMPARE(image.pixelColor(0, 0), kBlack);
    QCOMPARE(image.pixelColor(693, 30), kBlack);
    QCOMPARE(image.pixelColor(693, 0), kBlack);
    QCOMPARE(image.pixelColor(300, 300), entryColor(kColorWindowBackground));
    // The heading row y 48..70 in MAYBE_VUL ("Any"), the call row in AUCTION, "?" in column 3.
    QCOMPARE(image.pixelColor(14, 50), entryColor(kColorMaybeVul));
    QCOMPARE(image.pixelColor(14, 75), entryColor(kColorAuction));
    QCOMPARE(viewState.headerBottom, 92);
    QCOMPARE(viewState.auctionCellRects[auctionCellIndex(1, 4)], (Rect{295, 70, 390, 92}));
    const auto texts = paintedTexts(window);
    QVERIFY(findText(texts, "?", auctionCell(1, 4)));
    QVERIFY(findText(texts, "Opener", QRect(295, 48, 95, 22)));
    QVERIFY(findText(texts, "Responder", QRect(105, 48, 95, 22)));
    QVERIFY(findText(texts, "They", QRect(10, 48, 95, 22)));
    // The system header box at x 75..325 from y 114: the heading band and the summary.
    QCOMPARE(image.pixelColor(80, 118), entryColor(kColorPopupHeading));
    QCOMPARE(image.pixelColor(78, 160), entryColor(kColorPopupBackground));
    QVERIFY(findText(texts, "System name: View test", QRect(85, 116, 1, 1)));
    QVERIFY(findText(texts, "The summary", QRect(85, 144, 1, 1)));
    QCOMPARE(image.pixelColor(200, 114 + 16 + 35 - 1), kBlack); // one line of summary: 35 more
    QCOMPARE(image.pixelColor(200, 114 + 16 + 35), entryColor(kColorWindowBackground));
    // The labels: "Vul:" and "Dealer:" right-aligned to x 55 and 315 from y 14, "Continuations:"
    // from x 400.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    DeviceContext measure(painter);
    measure.selectFont(smallFont);
    const int vulWidth = measure.textExtent(QStringLiteral("Vul:")).width;
    const int dealerWidth = measure.textExtent(QStringLiteral("Dealer:")).width;
    QVERIFY(findText(texts, "Vul:", QRect(55 - vulWidth, 14, 1, 1)));
    QVERIFY(findText(texts, "Dealer:", QRect(315 - dealerWidth, 14, 1, 1)));
    QVERIFY(findText(texts, "Continuations:", QRect(400, 14, 1, 1)));
    // The condition square of the filters at 205..227, 10..32.
    QCOMPARE(image.pixelColor(216, 13), entryColor(kColorMaybeVul));
    QCOMPARE(image.pixelColor(216, 10), kBlack); // its top edge
    // The list: 15 rows from 1 club, each with its condition square; the scroll bar narrows them.
    QCOMPARE(viewState.offeredCount, 14);
    QCOMPARE(viewState.offeredRects[0], (Rect{400, 48, 694 - kScrollBarWidth, 70}));
    QCOMPARE(viewState.offeredLevel[0], 1);
    QCOMPARE(viewState.offeredStrain[0], kStrainClubs);
    QCOMPARE(image.pixelColor(460, 50), entryColor(kColorMaybeVul)); // the row's square at x 449..471
    QVERIFY(findText(texts, "One club", QRect(477, 50, 1, 1)));      // its description from x 477

    // Without a summary the box asks for one; it grows with the lines of its text, all inside.
    editor.root->description.clear();
    const auto prompt = paintedTexts(window);
    const QImage empty = viewImage(window);
    int lastLine = 0;
    QStringList words;
    for (const WrittenText& t : prompt)
        if (t.x >= 85 && t.x < 315 && t.y >= 144 && t.y < 300) {
            lastLine = std::max(lastLine, t.y);
            words << t.text.trimmed();
        }
    QCOMPARE(words.join(u' '),
             "Click the Define button below to enter a name for and summary of your bidding system.");
    QVERIFY(lastLine >= 144 + 32); // three lines at least
    const int bottom = lastLine + 16 + 5;
    QCOMPARE(empty.pixelColor(200, bottom - 1), kBlack);
    QCOMPARE(empty.pixelColor(200, bottom), entryColor(kColorWindowBackground));
}

void BiddingViewTest::headingColoursFollowVulnerability_data() {
    QTest::addColumn<int>("vul");
    QTest::addColumn<bool>("weOpen");
    QTest::addColumn<QList<int>>("entries"); // columns 0..3
    const int V = kColorVul, N = kColorNotVul, M = kColorMaybeVul;
    QTest::newRow("Any") << 0 << true << QList<int>{M, M, M, M};
    QTest::newRow("Only We Vul") << 2 << true << QList<int>{N, V, N, V};
    QTest::newRow("Only They Vul") << 3 << true << QList<int>{V, N, V, N};
    QTest::newRow("Both vul") << 4 << true << QList<int>{V, V, V, V};
    QTest::newRow("We not vul") << 5 << true << QList<int>{M, N, M, N};
    QTest::newRow("They vul") << 8 << true << QList<int>{V, M, V, M};
    QTest::newRow("Only We Vul, they open") << 2 << false << QList<int>{V, N, V, N};
}

void BiddingViewTest::headingColoursFollowVulnerability() {
    QFETCH(int, vul);
    QFETCH(bool, weOpen);
    QFETCH(QList<int>, entries);
    GuiSession session;
    startAt(session, "");
    MainWindow& window = session.window();
    colorValues[kColorNotVul].background = rgb(250, 250, 200); // told apart from MAYBE_VUL's pink
    deleteBrushes();
    createBrushes();
    if (!weOpen) FIRE(window, kCmdWeOpen);
    chooseComboItem(window, kVulBox, vul);
    QCOMPARE(editor.vulFilter, vul);
    const QImage image = viewImage(window);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(image.pixelColor(14 + 95 * i, 51), entryColor(ColorId(entries[i])));
    const auto texts = paintedTexts(window);
    const char* them = weOpen ? "They" : "We";
    QVERIFY(findText(texts, them, QRect(10, 48, 95, 22)));
    QVERIFY(findText(texts, them, QRect(200, 48, 95, 22)));
}

void BiddingViewTest::passesBeforeTheOpeningBid_data() {
    QTest::addColumn<int>("dealer");
    QTest::addColumn<QStringList>("cells"); // columns 0, 1, 2
    QTest::newRow("Any") << 0 << QStringList{"(Pass)", "(Pass)", "(Pass)"};
    QTest::newRow("1") << 1 << QStringList{"", "", ""};
    QTest::newRow("2") << 2 << QStringList{"", "", "Pass"};
    QTest::newRow("3") << 3 << QStringList{"", "Pass", "Pass"};
    QTest::newRow("4") << 4 << QStringList{"Pass", "Pass", "Pass"};
    QTest::newRow("1 or 2") << 5 << QStringList{"", "", "(Pass)"};
    QTest::newRow("3 or 4") << 6 << QStringList{"(Pass)", "Pass", "Pass"};
}

void BiddingViewTest::passesBeforeTheOpeningBid() {
    QFETCH(int, dealer);
    QFETCH(QStringList, cells);
    GuiSession session;
    startAt(session, "");
    MainWindow& window = session.window();
    chooseComboItem(window, kDealerBox, dealer);
    const auto texts = paintedTexts(window);
    for (int column = 0; column < 3; ++column) {
        QStringList found;
        for (const WrittenText& t : texts)
            if (auctionCell(1, column + 1).contains(t.x, t.y)) found << t.text;
        QCOMPARE(found.join(u'|'), cells[column]);
    }
    // The opening bid's place keeps the "?".
    QVERIFY(findText(texts, "?", auctionCell(1, 4)));
}

void BiddingViewTest::callAtHandAndPathAreHighlighted() {
    GuiSession session;
    startAt(session, "001CP1D");
    MainWindow& window = session.window();
    QImage image = viewImage(window);
    // The current call (1D at round 2, seat 2) on BID_DEFINED; the calls before it on AUCTION.
    const QRect current = auctionCell(2, 2);
    QCOMPARE(image.pixelColor(current.left() + 6, current.top() + 3), entryColor(kColorBidDefined));
    QCOMPARE(image.pixelColor(auctionCell(1, 4).left() + 6, auctionCell(1, 4).top() + 3),
             entryColor(kColorAuction));
    const auto texts = paintedTexts(window);
    QVERIFY(findText(texts, "1", auctionCell(1, 4)));
    QVERIFY(findText(texts, "Pass", auctionCell(2, 1)));
    QVERIFY(findText(texts, "?", auctionCell(2, 3)));
    QCOMPARE(viewState.headerBottom, 70 + 22 * 2);

    // Back at the root, the label cell of the call on the remembered path is on AUCTION, other
    // defined calls on BID_DEFINED, undefined ones on CONTINUATION.
    FIRE(window, kCmdTop);
    image = viewImage(window);
    QCOMPARE(image.pixelColor(402, rowRect(0).top() + 3), entryColor(kColorAuction));      // 1C
    QCOMPARE(image.pixelColor(402, rowRect(2).top() + 3), entryColor(kColorBidDefined));   // 1H
    QCOMPARE(image.pixelColor(402, rowRect(1).top() + 3), entryColor(kColorContinuation)); // 1D
    QCOMPARE(image.pixelColor(600, rowRect(1).top() + 11), entryColor(kColorContinuation));
}

void BiddingViewTest::auctionBoxGrowsWhenTheNextCallStartsARow() {
    GuiSession session;
    startAt(session, "001CP1DP1HP1SP1N"); // 1NT at round 3, seat 4
    MainWindow& window = session.window();
    QCOMPARE(callPath(editor.current), "1CP1DP1HP1SP1N");
    QCOMPARE(editor.current->seat, 4);
    const auto texts = paintedTexts(window);
    // The box reaches down to the end of round 4, where the "?" stands in column 0.
    QCOMPARE(viewState.headerBottom, 70 + 22 * 4);
    QVERIFY(findText(texts, "?", auctionCell(4, 1)));
    QCOMPARE(viewState.auctionCellRects[auctionCellIndex(4, 1)], (Rect{10, 136, 105, 158}));
}

void BiddingViewTest::rowsOfIncludedFilesAreLightGrey() {
    GuiSession session;
    startAt(session, "001NP");
    MainWindow& window = session.window();
    // After 1NT Pass: Pass, Double? (no: the last bid was partner's), then 2C (Stayman), ...
    int stayman = -1;
    for (int k = 0; k <= viewState.offeredCount; ++k)
        if (viewState.offeredNode[k] && viewState.offeredNode[k]->description == "Stayman") stayman = k;
    QVERIFY(stayman >= 0);
    QCOMPARE(viewState.offeredNode[stayman]->origin, kOriginIncluded);
    const QRect row = rowRect(stayman);
    QImage image = viewImage(window);
    QCOMPARE(image.pixelColor(row.right() - 3, row.top() + 11), kLightGray);
    QCOMPARE(image.pixelColor(402, row.top() + 3), entryColor(kColorBidDefined)); // its label cell
    // The defined Pass before it has its label cell on PASS.
    QCOMPARE(viewState.offeredLevel[0], 0);
    QCOMPARE(viewState.offeredStrain[0], kCallPass);
    QCOMPARE(image.pixelColor(402, rowRect(0).top() + 3), entryColor(kColorPass));
    // Its tooltip over the description part offers the call without defining it.
    moveTo(window, QPoint(row.right() - 20, row.center().y()));
    QCOMPARE(viewState.offeredHover, stayman);
    auto texts = paintedTexts(window);
    const WrittenText* tip = findText(texts, "Click to make this call", QRect(405, row.top() - 27, 20, 22));
    QVERIFY(tip);
    // A row of our own: "Click to make and define this call", 27 pixels above the row.
    moveTo(window, QPoint(row.right() - 20, rowRect(0).center().y()));
    QCOMPARE(viewState.offeredHover, 0);
    texts = paintedTexts(window);
    QVERIFY(findText(texts, "Click to make and define this call", QRect(405, 21, 20, 22)));
    image = viewImage(window);
    QCOMPARE(image.pixelColor(407, 32), entryColor(kColorTooltip));
}

void BiddingViewTest::variantsOfOneCallAndScrolling() {
    GuiSession session;
    startAt(session, "");
    MainWindow& window = session.window();
    // Two rows for 1S, told apart by their qualifiers in blue.
    QCOMPARE(viewState.offeredLevel[3], 1);
    QCOMPARE(viewState.offeredStrain[3], kStrainSpades);
    QCOMPARE(viewState.offeredStrain[4], kStrainSpades);
    QVERIFY(viewState.offeredNode[3] != viewState.offeredNode[4]);
    auto texts = paintedTexts(window);
    const WrittenText* any = findText(texts, "Any", rowRect(3));
    QVERIFY(any);
    QCOMPARE(any->color, QColor(0, 0, 255));
    QCOMPARE(any->x, 477);
    QVERIFY(findText(texts, "Range", rowRect(4)));
    // The description follows the qualifier, 5 pixels after it, in the row's colour.
    const WrittenText* description = findText(texts, "Spades of any length", rowRect(3));
    QVERIFY(description);
    QVERIFY(description->x > any->x + 20);
    QCOMPARE(description->color, kBlack);
    // Scrolled by one row the former second row is the first: 1D.
    onVerticalScroll(ScrollAction::LineDown);
    QCOMPARE(viewState.scrollOffset, 1);
    QCOMPARE(viewState.offeredLevel[0], 1);
    QCOMPARE(viewState.offeredStrain[0], kStrainDiamonds);
    QCOMPARE(viewState.offeredCount, 14);
}

void BiddingViewTest::viewerLayoutHeadingsAndPanelBand() {
    GuiSession session;
    startAt(session, "001NP");
    MainWindow& window = session.window();
    FIRE(window, kCmdEditor);
    QVERIFY(!editor.editorMode);
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    auto texts = paintedTexts(window);
    // After 1NT and the opponent's Pass: the responses under their heading, the auction on top.
    QVERIFY(findText(texts, "Responses:", QRect(5, viewState.offeredTop - 25, 10, 25)));
    QVERIFY(findText(texts, "1NT", QRect(295, 22, 99, 22)));
    QCOMPARE(viewState.headerBottom, 22 + 22 * 2);
    QCOMPARE(viewState.offeredTop, 450 - 40 - 22 * ((450 - 40 - 66 - 25) / 22) - 1);
    // Only defined calls, Pass and Stayman; the whole row is one key.
    QCOMPARE(viewState.offeredCount, 1);
    for (int k = 0; k <= viewState.offeredCount; ++k) {
        QVERIFY(viewState.offeredNode[k]);
        QCOMPARE(viewState.offeredRects[k].left, 0);
    }
    moveTo(window, QPoint(200, viewState.offeredRects[1].top + 5));
    QCOMPARE(viewState.offeredHover, 1001);
    // A position without defined continuations says so, centred in the large font.
    editor.current = nodeAt("2H");
    requestRefreshView();
    texts = paintedTexts(window);
    const WrittenText* none = nullptr;
    for (const WrittenText& t : texts)
        if (t.text == "All continuations are undefined.") none = &t;
    QVERIFY(none);
    QCOMPARE(none->font, largeFont);
    QCOMPARE(viewState.offeredCount, -1);

    // Tooltips in the viewer: over a call in the first row (top 22) from y 0 to 22; wider than
    // the room right of the cell, ending 5 pixels inside the client's right edge.
    editor.current = nodeAt("1CP1DP1H");
    requestRefreshView();
    window.view()->grab();
    moveTo(window, QPoint(340, 33)); // 1C, round 1, seat 4
    QCOMPARE(viewState.auctionHover, 104);
    texts = paintedTexts(window);
    const QString up = "Click to go up to this call";
    const WrittenText* tip = nullptr;
    for (const WrittenText& t : texts)
        if (t.text == up) tip = &t;
    QVERIFY(tip);
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    DeviceContext dc(painter);
    dc.selectFont(smallFont);
    const int width = dc.textExtent(up).width + 10;
    QCOMPARE(tip->x, 394 - 5 - width + 5);
    QCOMPARE(tip->y, (22 - 16) / 2);

    // The card summary page of a system without a summary.
    moveTo(window, QPoint(200, 300));
    editor.root->description.clear();
    editor.current = editor.root;
    editor.rootPage = RootPage::CardSummary;
    requestRefreshView();
    texts = paintedTexts(window);
    QVERIFY(findText(texts, "System summary:", QRect(10, 34 + 30, 1, 1)));
}

void BiddingViewTest::longestAuctionEndsAtRoundTwelve_data() {
    // Opener and responder bid one step apart while the opponents pass: 1C P 1D P ... 5D P 5H,
    // the 23rd bid at round 12, seat 4; then the opponent's Pass opens round 13.
    const QString roundTwelve = "1CP1DP1HP1SP1NP2CP2DP2HP2SP2NP3CP3DP3HP3SP3NP4CP4DP4HP4SP4NP5CP5DP5H";
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("seat");
    QTest::newRow("the last offered position: round 12, seat 4") << roundTwelve << 12 << 4;
    QTest::newRow("a call of round 13") << roundTwelve + "P" << 13 << 1;
}

void BiddingViewTest::longestAuctionEndsAtRoundTwelve() {
    QFETCH(QString, path);
    QFETCH(int, round);
    QFETCH(int, seat);
    const std::string calls = path.toStdString();
    const std::string roundTwelve = calls.substr(0, calls.find("5H") + 2);
    GuiSession session;
    session.startAtBookmark("*00{Long}=NYYYYYY\r\n"
                            "00" +
                                roundTwelve +
                                "=NYYYYYY258Five hearts\r\n"
                                "00" +
                                roundTwelve + "P=NYYYYYY\r\n",
                            "00" + calls);
    MainWindow& window = session.window();
    QCOMPARE(QString::fromStdString(callPath(editor.current)), path);
    QCOMPARE(editor.current->round, round);
    QCOMPARE(editor.current->seat, seat);
    const auto texts = paintedTexts(window);
    const QImage image = viewImage(window);
    // The auction is drawn up to 5H, the last call of round 12; nothing follows it: no call of
    // round 13 and no "?" of a next call. The box holds 12 rows of calls.
    QVERIFY(findText(texts, "5", auctionCell(12, 4)));
    QVERIFY(findText(texts, "Pass", auctionCell(12, 3)));
    QCOMPARE(viewState.headerBottom, 70 + 22 * 12);
    for (const WrittenText& t : texts) {
        QVERIFY2(t.text != "?", qPrintable(QString("a ? at %1, %2").arg(t.x).arg(t.y)));
        QVERIFY2(t.y < 70 + 22 * 12 || t.x >= 400,
                 qPrintable(QString("%1 below the auction at %2, %3").arg(t.text).arg(t.x).arg(t.y)));
    }
    QCOMPARE(image.pixelColor(200, 70 + 22 * 12 - 1), kBlack); // the box's bottom edge
    QCOMPARE(image.pixelColor(200, 70 + 22 * 12), entryColor(kColorWindowBackground));
    // The continuation list draws nothing, and no row can be hit.
    QCOMPARE(viewState.offeredCount, -1);
    QCOMPARE(image.pixelColor(600, rowRect(0).center().y()), entryColor(kColorWindowBackground));
    QCOMPARE(image.pixelColor(420, rowRect(7).center().y()), entryColor(kColorWindowBackground));
    moveTo(window, QPoint(600, rowRect(0).center().y()));
    QCOMPARE(viewState.offeredHover, -1);
}

void BiddingViewTest::viewerInConstructiveModeEndsWithOurCall() {
    GuiSession session;
    startAt(session, "001NP", true); // 1NT and the opponent's automatic Pass
    MainWindow& window = session.window();
    moveTo(window, QPoint(300, 5));
    FIRE(window, kCmdEditor);
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    QCOMPARE(callPath(editor.current), "1NP");
    const auto texts = paintedTexts(window);
    const QImage image = viewImage(window);
    // The auction ends with 1NT, on BID_DEFINED; the automatic Pass after it is not drawn, and
    // the box holds that one row.
    QVERIFY(findText(texts, "1NT", QRect(294, 22, 100, 22)));
    QCOMPARE(image.pixelColor(300, 25), entryColor(kColorBidDefined));
    QVERIFY(!findText(texts, "Pass", QRect(0, 44, 394, 22)));
    QCOMPARE(viewState.headerBottom, 22 + 22);
    QCOMPARE(image.pixelColor(50, 43), kBlack); // the box's bottom edge
    // Below it the responses, the page as deep as the window allows.
    QCOMPARE(viewState.pageRows, (450 - 87 - 22) / 22);
    QCOMPARE(viewState.offeredTop, 450 - 40 - 22 * viewState.pageRows - 1);
    QVERIFY(findText(texts, "Responses:", QRect(5, viewState.offeredTop - 25, 10, 25)));
    QCOMPARE(viewState.offeredCount, 0); // Stayman: the Pass is not offered in Constructive mode
}

void BiddingViewTest::viewerHeadingNamesTheRound_data() {
    QTest::addColumn<QString>("auction");
    QTest::addColumn<QString>("heading");
    QTest::newRow("root") << ""
                          << "Opening bids:";
    QTest::newRow("after the opening and their Pass") << "001CP"
                                                      << "Responses:";
    QTest::newRow("after the response and their Pass") << "001CP1DP"
                                                       << "Opener's rebids:";
    QTest::newRow("after the rebid and their Pass") << "001CP1DP1HP"
                                                    << "Responder's rebids:";
    QTest::newRow("later") << "001CP1DP1HP1SP"
                           << "Continuations:";
}

void BiddingViewTest::viewerHeadingNamesTheRound() {
    QFETCH(QString, auction);
    QFETCH(QString, heading);
    GuiSession session;
    startAt(session, auction.toStdString());
    MainWindow& window = session.window();
    moveTo(window, QPoint(300, 5));
    FIRE(window, kCmdEditor);
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    const auto texts = paintedTexts(window);
    QVERIFY(viewState.offeredCount >= 0);
    const WrittenText* found = nullptr;
    for (const WrittenText& t : texts)
        if (!found && QRect(5, viewState.offeredTop - 25, 389, 25).contains(t.x, t.y)) found = &t;
    QVERIFY(found);
    QCOMPARE(found->text, heading);
    QCOMPARE(found->font, smallFont);
}

void BiddingViewTest::viewerPopupStaysClearOfTheScrollBar() {
    // Seventeen openings, two more than the viewer's page at the root: the scroll bar shows.
    std::string system = "*00{Many}=NYYYYYY\r\n";
    for (int level = 1; level <= 4; ++level)
        for (const char* strain : {"C", "D", "H", "S", "N"})
            if (level < 4 || std::string(strain) < "E")
                system += "00" + std::to_string(level) + strain + "=NYYYYYY" +
                          (std::string(strain) == "N" ? "2" : "258") + "An opening\r\n";
    GuiSession session;
    session.startAtBookmark(system, "");
    MainWindow& window = session.window();
    moveTo(window, QPoint(300, 5));
    FIRE(window, kCmdEditor);
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    window.view()->grab();
    QCOMPARE(continuationRowCount(), 17);
    QCOMPARE(viewState.pageRows, 15);
    QVERIFY(window.control(kControlScrollBar)->isVisible());
    // Over the first row the pop-up stands at the bottom right, its right edge 5 pixels left of
    // the scroll bar (x 377): x 122..372.
    moveTo(window, QPoint(200, viewState.offeredRects[0].top + 5));
    QCOMPARE(viewState.offeredHover, 1000);
    window.view()->grab();
    QCOMPARE(viewState.popupRect.right, 394 - 17 - 5);
    QCOMPARE(viewState.popupRect.left, 394 - 17 - 5 - 250);
    QCOMPARE(viewState.popupRect.bottom, 450 - 10 - 40);
    // Over the last row, where it would stand, it moves up to just below the filter boxes.
    moveTo(window, QPoint(200, viewState.offeredRects[14].top + 5));
    QCOMPARE(viewState.offeredHover, 1014);
    window.view()->grab();
    QCOMPARE(viewState.popupRect.top, 44 + 10);
    QCOMPARE(viewState.popupRect.right, 394 - 17 - 5);
}

void BiddingViewTest::offeredCallsInOrder_data() {
    QTest::addColumn<QString>("auction");
    QTest::addColumn<QString>("first"); // the first calls of the list
    QTest::newRow("root: bids only, from 1C") << ""
                                              << "1C 1D 1H 1S 1S 1N 2C";
    QTest::newRow("after 1H: Pass, Double, then 1S") << "001H"
                                                     << "P D 1S 1N 2C";
    QTest::newRow("after 1H Pass: no Double") << "001HP"
                                              << "P 1S 1N 2C";
    QTest::newRow("after 1NT Pass Pass: a balancing Double, no final Pass") << "001NPP"
                                                                            << "D 2C 2D";
}

void BiddingViewTest::offeredCallsInOrder() {
    QFETCH(QString, auction);
    QFETCH(QString, first);
    GuiSession session;
    startAt(session, auction.toStdString());
    QCOMPARE(QString::fromStdString(callPath(editor.current)), auction.mid(2));
    QStringList calls;
    const QStringList expected = first.split(u' ');
    const std::vector<ContinuationRow> rows = continuationRows();
    for (int k = 0; k < expected.size() && k < static_cast<int>(rows.size()); ++k) {
        const int level = rows[k].level;
        const int strain = rows[k].strain;
        calls << (level == 0 ? QString(QChar(" PDR"[strain]))
                             : QString::number(level) + QChar("CDHSN"[strain]));
    }
    QCOMPARE(calls.join(u' '), first);
}

void BiddingViewTest::restingPointerFollowsTheView() {
    GuiSession session;
    startAt(session, "001CP1D");
    MainWindow& window = session.window();
    // The pointer rests over the second row; Up changes the list under it.
    const QPoint p(600, rowRect(1).center().y());
    moveTo(window, p);
    QCursor::setPos(window.view()->mapToGlobal(p));
    QCOMPARE(viewState.offeredHover, 1);
    CallNode* before = viewState.offeredNode[1];
    FIRE(window, kCmdUp);
    QCOMPARE(callPath(editor.current), "1CP");
    QCOMPARE(viewState.offeredHover, 1); // the row now under it: lit without a move
    QVERIFY(viewState.offeredNode[1] != before);
    // The wheel scrolls the list three rows a notch, and the hover follows.
    const QPoint global = window.view()->mapToGlobal(p);
    QWheelEvent down(QPointF(p), QPointF(global), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.view(), &down);
    QCOMPARE(viewState.scrollOffset, 3);
    QWheelEvent up(QPointF(p), QPointF(global), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.view(), &up);
    QCOMPARE(viewState.scrollOffset, 0);
}

void BiddingViewTest::popupShowsTheDefinition_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("texts");
    QTest::newRow("5+") << "1H"
                        << "1|{h}|Non-forcing|5+|{h}|s|Def|NT|{s}|{h}|{d}|{c}|Five or more hearts";
    QTest::newRow("Any #, with its qualifier")
        << "1S{Any}"
        << "1|{s}|(Any)|Non-forcing|Any #|{s}|s|Def|NT|{s}|{h}|{d}|{c}|Spades of any length";
    QTest::newRow("4-5") << "1S{Range}"
                         << "1|{s}|(Range)|Non-forcing|4-5|{s}|s|Def|NT|{s}|{h}|{d}|{c}|Four or five spades";
    QTest::newRow("1 without s") << "2D"
                                 << "2|{d}|Preemptive|1|{d}|Def|NT|{s}|{h}|{d}|{c}|Exactly one diamond";
    QTest::newRow("notrump: no length line") << "1N"
                                             << "1NT|Non-forcing|Def|NT|{s}|{h}|{d}|{c}|Balanced";
    QTest::newRow("artificial") << "2N"
                                << "2NT|Forcing|Artificial|Def|NT|{s}|{h}|{d}|{c}|Artificial";
    QTest::newRow("only Def, no description") << "2H"
                                              << "2|{h}|Non-forcing|Any #|{h}|s|Def";
    QTest::newRow("a Pass") << "1NPP"
                            << "Pass|No agreement|Def|NT|{s}|{h}|{d}|{c}";
    QTest::newRow("from an included file")
        << "1NP2C"
        << "2|{c}|(Conv)|Forcing|Artificial|Any #|{c}|s|Def|NT|{s}|{h}|{d}|{c}|Stayman";
}

void BiddingViewTest::popupShowsTheDefinition() {
    QFETCH(QString, path);
    QFETCH(QString, texts);
    GuiSession session;
    startAt(session, "");
    CallNode* node = nodeAt(path.toStdString());
    QVERIFY(node);
    editor.current = node;
    viewState.headerBottom = 400; // no room below the auction: the box stays at x 422
    QImage image(694, 379, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<WrittenText> written;
    {
        QPainter painter(&image);
        DeviceContext dc(painter);
        dc.setTrace(&written);
        drawCallPopup(dc, {0, 0, 694, 379}, node->round, node->seat);
    }
    QCOMPARE(joined(written), suits(texts));
    // Outcomes: hearts and diamonds red, the others black.
    for (const WrittenText& t : written) {
        if (t.text == suits("{h}") || t.text == suits("{d}")) QCOMPARE(t.color, QColor(255, 0, 0));
        if (t.text == suits("{s}") || t.text == suits("{c}")) QCOMPARE(t.color, kBlack);
    }
    // The box: 250 wide at x 422, its bottom 50 above the client's; 70 high without a
    // description, 20 less for a notrump bid that is not artificial.
    int top = 379;
    for (int y = 0; y < 379; ++y)
        if (image.pixelColor(500, y) != QColor(Qt::white) || image.pixelColor(430, y) != QColor(Qt::white)) {
            top = y;
            break;
        }
    QCOMPARE(image.pixelColor(422 + 125, 328), kBlack); // the bottom edge at 329 - 1
    QCOMPARE(image.pixelColor(422 + 125, 329), QColor(Qt::white));
    const bool plainNotrump = path == "1N";
    if (node->description.empty()) QCOMPARE(329 - top, plainNotrump ? 50 : 70);
    if (path == "1N") {
        // The outcomes share the disposition's line.
        const WrittenText* disposition = nullptr;
        const WrittenText* nt = nullptr;
        for (const WrittenText& t : written) {
            if (t.text == "Non-forcing") disposition = &t;
            if (t.text == "NT") nt = &t;
        }
        QVERIFY(disposition && nt);
        QCOMPARE(nt->y, disposition->y);
        QCOMPARE(329 - top, 50 + 16);
    }
}

void BiddingViewTest::popupLinesStandInTheirPlaces() {
    GuiSession session;
    startAt(session, "001H");
    viewState.headerBottom = 400; // no room below the auction: the box stays at x 422
    QImage image(694, 379, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<WrittenText> written;
    QPainter painter(&image);
    DeviceContext dc(painter);
    dc.setTrace(&written);
    drawCallPopup(dc, {0, 0, 694, 379}, 1, 4);
    auto at = [&](const QString& text) -> QPoint {
        for (const WrittenText& t : written)
            if (t.text == text) return QPoint(t.x, t.y);
        return QPoint(-1, -1);
    };
    dc.selectFont(smallFont);
    const int small = dc.textHeight();
    const int plus = dc.textExtent(QStringLiteral("5+")).width;
    const int def = dc.textExtent(QStringLiteral("Def")).width;
    const int nt = dc.textExtent(QStringLiteral("NT")).width;
    dc.selectFont(smallSuitFont);
    const int suitHeight = dc.textHeight();
    int width[4];
    for (int s = 0; s < 4; ++s)
        width[s] = dc.textWidth(QChar(suitGlyphs[s]));
    painter.end();

    // One line of description: 86 high, from y 243 to the bottom at 329; the first fact line
    // from 265, the second from 285, 22 high each, text centred in them.
    const int top = 329 - 86;
    const int first = top + 22 + (22 - small) / 2;
    const int second = top + 42 + (22 - small) / 2;
    QCOMPARE(at("Non-forcing"), QPoint(427, first));
    // The length: "5+", the heart two pixels higher, "s" one pixel after the symbol's width less 2.
    QCOMPARE(at("5+"), QPoint(427, second));
    const QPoint heart = written[4].text == suits("{h}") ? QPoint(written[4].x, written[4].y) : QPoint();
    QCOMPARE(heart, QPoint(427 + plus, top + 40 + (22 - suitHeight) / 2));
    QCOMPARE(at("s"), QPoint(427 + plus + width[kStrainHearts] - 2 + 1, second));
    // The outcomes from the right edge at 667 leftwards: "Def", 5 pixels, "NT", then the suits
    // from spades to clubs three pixels higher, diamonds and clubs one pixel lower again.
    QCOMPARE(at("Def"), QPoint(667 - def, second));
    int right = 667 - def - 5;
    QCOMPARE(at("NT"), QPoint(right - nt, second));
    right -= nt;
    const int raised = top + 39 + (22 - suitHeight) / 2;
    const int lifts[4] = {1, 1, 0, 0}; // by strain
    for (int s = kStrainSpades; s >= kStrainClubs; --s) {
        right -= width[s];
        const QString glyph(QChar(suitGlyphs[s]));
        const WrittenText* found = nullptr;
        for (std::size_t i = 6; i < written.size(); ++i)
            if (written[i].text == glyph) found = &written[i];
        QVERIFY(found);
        QCOMPARE(QPoint(found->x, found->y), QPoint(right, raised + lifts[s]));
    }
    // The description 25 below the outcomes' line, under a black line across the box.
    const int block = top + 42 - 3 + 1 + 2 + 25;
    QCOMPARE(at("Five or more hearts"), QPoint(427, block));
    QCOMPARE(image.pixelColor(422, block - 2), kBlack);
    QCOMPARE(image.pixelColor(547, block - 2), kBlack);
    QCOMPARE(image.pixelColor(547, block - 3), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(547, block - 1), QColor(255, 255, 255));
}

void BiddingViewTest::popupPlacement() {
    GuiSession session;
    startAt(session, "001CP1D");
    MainWindow& window = session.window();
    // Hovering a call of a short auction: the pop-up stands below it, at x 5..255.
    moveTo(window, auctionCell(1, 4).center());
    QCOMPARE(viewState.auctionHover, 104);
    QImage image = viewImage(window);
    QCOMPARE(image.pixelColor(130, 320), entryColor(kColorPopupBackground));
    QCOMPARE(image.pixelColor(500, 320), entryColor(kColorContinuation));
    // The tooltip above the cell: "Click to go up to this call".
    auto texts = paintedTexts(window);
    QVERIFY(findText(texts, "Click to go up to this call", QRect(295, 43, 20, 22)));
    // Over the call at hand: "Click to define this call".
    moveTo(window, auctionCell(2, 2).center());
    QCOMPARE(viewState.auctionHover, 202);
    texts = paintedTexts(window);
    QVERIFY(findText(texts, "Click to define this call", QRect(105, 65, 20, 22)));
}

void BiddingViewTest::popupPlacementLongAuctionAndViewer() {
    // A long auction leaves no room below it: the pop-up stays at x 422..672, over the list.
    GuiSession session;
    startAt(session, "001CP1DP1HP1SP1NP2CP2DP2HP2SP2NP3CP3DP3HP3S");
    MainWindow& window = session.window();
    QCOMPARE(editor.current->round, 8);
    moveTo(window, auctionCell(1, 4).center());
    QCOMPARE(viewState.auctionHover, 104);
    QImage image = viewImage(window);
    QCOMPARE(image.pixelColor(660, 320), entryColor(kColorPopupBackground));
    QCOMPARE(image.pixelColor(130, 320), entryColor(kColorWindowBackground));

    // Viewer, at the root: a hovered row where the pop-up would stand (at the bottom right)
    // moves the pop-up just below what is drawn above the list.
    moveTo(window, QPoint(600, 10));
    FIRE(window, kCmdEditor);
    editor.current = editor.root;
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    window.view()->grab();
    QCOMPARE(viewState.offeredCount, 14);
    QCOMPARE(viewState.headerBottom, 44);
    const Rect last = viewState.offeredRects[14];
    moveTo(window, QPoint(300, last.top + 5));
    QCOMPARE(viewState.offeredHover, 1014);
    image = viewImage(window);
    QCOMPARE(image.pixelColor(300, 44 + 10 + 5), entryColor(kColorPopupHeading));
    QCOMPARE(image.pixelColor(130, 44 + 10 + 5), entryColor(kColorWindowBackground));
    // Over a row higher up the pop-up keeps its place above the bottom band.
    moveTo(window, QPoint(300, viewState.offeredRects[0].top + 5));
    QCOMPARE(viewState.offeredHover, 1000);
    image = viewImage(window);
    QCOMPARE(image.pixelColor(300, 398), entryColor(kColorPopupBackground));
}

void BiddingViewTest::hoverLightsLabelCellOrRestOfRow() {
    GuiSession session;
    startAt(session, "001NP");
    MainWindow& window = session.window();
    const QRect row = rowRect(3); // 2H, undefined
    moveTo(window, QPoint(420, row.center().y()));
    QCOMPARE(viewState.offeredHover, 1003);
    QImage image = viewImage(window);
    QCOMPARE(image.pixelColor(402, row.top() + 3), entryColor(kColorMouseOver));
    QCOMPARE(image.pixelColor(row.right() - 3, row.top() + 11), entryColor(kColorContinuation));
    moveTo(window, QPoint(row.right() - 30, row.center().y()));
    QCOMPARE(viewState.offeredHover, 3);
    image = viewImage(window);
    QCOMPARE(image.pixelColor(402, row.top() + 3), entryColor(kColorContinuation));
    QCOMPARE(image.pixelColor(row.right() - 3, row.top() + 11), entryColor(kColorMouseOver));
    // The pointer's position decides: x 449 is still the label cell, 450 the rest of the row.
    moveTo(window, QPoint(449, row.center().y()));
    QCOMPARE(viewState.offeredHover, 1003);
    moveTo(window, QPoint(450, row.center().y()));
    QCOMPARE(viewState.offeredHover, 3);
    // Pressed and hovered: MOUSE_DOWN.
    colorValues[kColorMouseDown].background = rgb(10, 120, 10);
    deleteBrushes();
    createBrushes();
    press(window, QPoint(450, row.center().y()));
    QCOMPARE(viewState.offeredPressed, 3);
    image = viewImage(window);
    QCOMPARE(image.pixelColor(row.right() - 3, row.top() + 11), QColor(10, 120, 10));
    release(window, QPoint(600, 10));
}

void BiddingViewTest::pressMoveReleaseElsewhereDoesNothing() {
    GuiSession session;
    startAt(session, "001NP");
    MainWindow& window = session.window();
    std::vector<int> commands;
    window.commandRan = [&commands](int c) { commands.push_back(c); };
    CallNode* before = editor.current;
    const QRect row = rowRect(3);
    press(window, QPoint(500, row.center().y()));
    QCOMPARE(viewState.offeredPressed, 3);
    // Off the row the row loses its hover look; nothing else lights up meanwhile.
    moveTo(window, QPoint(500, rowRect(5).center().y()));
    QCOMPARE(viewState.offeredHover, -1);
    moveTo(window, auctionCell(1, 4).center());
    QCOMPARE(viewState.offeredHover, -1);
    QCOMPARE(viewState.auctionHover, -1);
    moveTo(window, QPoint(500, row.center().y()));
    QCOMPARE(viewState.offeredHover, 3);
    // Outside the view the press keeps the capture, so that the release is seen.
    moveTo(window, QPoint(800, row.center().y()));
    QCOMPARE(viewState.offeredHover, -1);
    QCOMPARE(viewState.captureCount, 1);
    release(window, QPoint(500, rowRect(5).center().y()));
    QCOMPARE(viewState.offeredPressed, -1);
    QCOMPARE(editor.current, before);
    QVERIFY(commands.empty());
}

void BiddingViewTest::releaseMakesTheCall_data() {
    QTest::addColumn<int>("pressX");
    QTest::addColumn<int>("releaseX");
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("defined");
    QTest::newRow("label cell: made, not defined") << 420 << 420 << true << false;
    QTest::newRow("rest of the row: made and defined") << 600 << 600 << true << true;
    QTest::newRow("rest, released on the label cell: made and defined") << 600 << 420 << true << true;
    QTest::newRow("label cell, released on the rest: nothing") << 420 << 600 << false << false;
}

void BiddingViewTest::releaseMakesTheCall() {
    QFETCH(int, pressX);
    QFETCH(int, releaseX);
    QFETCH(bool, made);
    QFETCH(bool, defined);
    GuiSession session;
    startAt(session, "001NP");
    MainWindow& window = session.window();
    std::vector<int> commands;
    window.commandRan = [&commands](int c) { commands.push_back(c); };
    CallNode* before = editor.current;
    const int level = viewState.offeredLevel[3];
    const int strain = viewState.offeredStrain[3];
    const int y = rowRect(3).center().y();
    press(window, QPoint(pressX, y));
    release(window, QPoint(releaseX, y));
    if (made) {
        QVERIFY(editor.current != before);
        QCOMPARE(editor.current->parent, before);
        QCOMPARE(editor.current->level, level);
        QCOMPARE(editor.current->strain, strain);
    } else {
        QCOMPARE(editor.current, before);
    }
    QCOMPARE(std::count(commands.begin(), commands.end(), kCmdDefine), defined ? 1 : 0);
}

void BiddingViewTest::auctionClicksGoBackOrDefine() {
    GuiSession session;
    startAt(session, "001CP1DP1H");
    MainWindow& window = session.window();
    std::vector<int> commands;
    window.commandRan = [&commands](int c) { commands.push_back(c); };
    // The last call of the auction: Define, the position stays.
    const QRect last = auctionCell(2, 4);
    press(window, last.center());
    QCOMPARE(viewState.auctionPressed, 204);
    release(window, last.center());
    QCOMPARE(callPath(editor.current), "1CP1DP1H");
    QCOMPARE(std::count(commands.begin(), commands.end(), kCmdDefine), 1);
    // An earlier call: back to it, without Define.
    commands.clear();
    press(window, auctionCell(2, 2).center());
    release(window, auctionCell(2, 2).center());
    QCOMPARE(callPath(editor.current), "1CP1D");
    QVERIFY(commands.empty());
    // Released elsewhere: nothing. While the call is pressed no row lights up under the pointer.
    press(window, auctionCell(1, 4).center());
    moveTo(window, QPoint(600, rowRect(0).center().y()));
    QCOMPARE(viewState.offeredHover, -1);
    QCOMPARE(viewState.auctionHover, -1);
    release(window, QPoint(600, 10));
    QCOMPARE(callPath(editor.current), "1CP1D");
}

void BiddingViewTest::childControlClearsTheHover() {
    GuiSession session;
    startAt(session, "001NP");
    MainWindow& window = session.window();
    moveTo(window, QPoint(500, rowRect(2).center().y()));
    QCOMPARE(viewState.offeredHover, 2);
    QCOMPARE(viewState.captureCount, 1);
    QWidget* define = window.control(kCmdDefine);
    QTest::mouseMove(define, QPoint(10, 10));
    QCOMPARE(viewState.offeredHover, -1);
    QCOMPARE(viewState.captureCount, 0);
    // The same for a filter box, coming from a call of the auction.
    moveTo(window, auctionCell(1, 4).center());
    QCOMPARE(viewState.auctionHover, 104);
    QTest::mouseMove(window.control(kDealerBox), QPoint(5, 5));
    QCOMPARE(viewState.auctionHover, -1);
}

void BiddingViewTest::automaticPassesCannotBeHoveredOrPressed() {
    GuiSession session;
    startAt(session, "001CP1DP", true);
    MainWindow& window = session.window();
    QCOMPARE(callPath(editor.current), "1CP1DP"); // the opponent's automatic Pass
    const QRect pass = auctionCell(2, 1);
    moveTo(window, pass.center());
    QCOMPARE(viewState.auctionHover, -1);
    press(window, pass.center());
    QCOMPARE(viewState.auctionPressed, -1);
    release(window, pass.center());
    QCOMPARE(callPath(editor.current), "1CP1DP");
    // Our own calls can.
    moveTo(window, auctionCell(1, 4).center());
    QCOMPARE(viewState.auctionHover, 104);
}

void BiddingViewTest::callAtHandOfAConventionCannotBeDefined() {
    GuiSession session;
    startAt(session, "001NP2C"); // Stayman, from the included convention
    MainWindow& window = session.window();
    std::vector<int> commands;
    window.commandRan = [&commands](int c) { commands.push_back(c); };
    QCOMPARE(editor.current->origin, kOriginIncluded);
    // Inside a convention's material the list offers only what the convention defines: nothing.
    QCOMPARE(viewState.offeredCount, -1);
    // The call is lit and shows its pop-up, but offers no definition: no tooltip, no press.
    const QRect stayman = auctionCell(2, 2);
    moveTo(window, stayman.center());
    QCOMPARE(viewState.auctionHover, 202);
    const auto texts = paintedTexts(window);
    QVERIFY(findText(texts, "(Conv)", QRect(0, 0, 694, 379)));
    for (const WrittenText& t : texts)
        QVERIFY2(!t.text.startsWith("Click to"), qPrintable(t.text));
    press(window, stayman.center());
    QCOMPARE(viewState.auctionPressed, -1);
    release(window, stayman.center());
    QCOMPARE(callPath(editor.current), "1NP2C");
    QVERIFY(commands.empty());
    // An earlier call still goes back; while it is pressed no other call lights up.
    press(window, auctionCell(1, 4).center());
    QCOMPARE(viewState.auctionPressed, 104);
    moveTo(window, stayman.center());
    QCOMPARE(viewState.auctionHover, -1);
    moveTo(window, auctionCell(1, 4).center());
    QCOMPARE(viewState.auctionHover, 104);
    release(window, auctionCell(1, 4).center());
    QCOMPARE(callPath(editor.current), "1N");
}

void BiddingViewTest::viewerCallAtHandShowsItsPopupButIsNoButton() {
    GuiSession session;
    startAt(session, "001CP1D");
    MainWindow& window = session.window();
    std::vector<int> commands;
    window.commandRan = [&commands](int c) { commands.push_back(c); };
    moveTo(window, QPoint(300, 5));
    FIRE(window, kCmdEditor);
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    window.view()->grab();
    commands.clear();
    // The viewer's grid: x 0, columns of 98, the first call row at y 22. 1D is at round 2, seat 2.
    const QRect oneDiamond(98, 44, 98, 22);
    QCOMPARE(viewState.auctionCellRects[auctionCellIndex(2, 2)], (Rect{98, 44, 196, 66}));
    moveTo(window, oneDiamond.center());
    QCOMPARE(viewState.auctionHover, 202);
    window.view()->grab();
    QVERIFY(viewState.popupRect.width() == 250);
    press(window, oneDiamond.center());
    QCOMPARE(viewState.auctionPressed, -1);
    release(window, oneDiamond.center());
    QCOMPARE(callPath(editor.current), "1CP1D");
    QVERIFY(commands.empty());
    // The opening bid before it goes back.
    press(window, QPoint(340, 33));
    QCOMPARE(viewState.auctionPressed, 104);
    release(window, QPoint(340, 33));
    QCOMPARE(callPath(editor.current), "1C");
}

// Calls whose pop-ups differ in height, short and long descriptions in turn: six openings,
// and a long auction after 1C whose calls of ours alternate the same way.
std::string popupHeightsSystem() {
    std::string longText;
    for (int i = 0; longText.size() < 360; ++i)
        longText += "A long description, line after line " + std::to_string(i) + ". ";
    std::string s = "*00{Pop-ups}=NYYYYYYThe summary\r\n";
    const char* const openings[] = {"1C", "1D", "1H", "1S", "1N", "2C"};
    // A notrump bid has no lengths in its line.
    auto meaning = [](std::string_view call) { return call[1] == 'N' ? "=NYYYYYY2" : "=NYYYYYY238"; };
    for (int i = 0; i < 6; ++i)
        s += std::string("00") + openings[i] + meaning(openings[i]) + (i % 2 ? longText : "Short") + "\r\n";
    std::string auction = "001C";
    const char* const ours[] = {"1D", "1H", "1S", "1N", "2C", "2D"};
    for (int i = 0; i < 6; ++i) {
        auction += std::string("P") + ours[i];
        s += auction + meaning(ours[i]) + (i % 2 ? "Short" : longText) + "\r\n";
    }
    return s;
}

void BiddingViewTest::partialRepaintsMatchAFullPaint() {
    // A change of the hover repaints only what it changes; after every move the image on the
    // screen must be the one a full paint gives. From every element to every other one: a
    // taller pop-up that comes up over the part repainted must still be drawn whole.
    GuiSession session;
    startAt(session, "001CP1DP1HP1SP1NP2CP2D", false, popupHeightsSystem());
    MainWindow& window = session.window();
    BiddingView* view = window.view();
    FIRE(window, kCmdTop);
    auto settle = [&] {
        QApplication::processEvents();
        QTRY_VERIFY(view->pendingRegion().isEmpty());
    };
    auto compare = [&](const QString& where) {
        settle();
        const QImage shown = view->backBuffer().convertToFormat(QImage::Format_RGB32);
        QImage full;
        paintView(full, {0, 0, view->width(), view->height()}, view->devicePixelRatioF());
        QVERIFY2(shown == full.convertToFormat(QImage::Format_RGB32), qPrintable(where));
    };
    // Visits a then b for every pair of the points, both ways.
    auto walkEveryPair = [&](const QString& layout, const QList<QPoint>& points) {
        QList<int> order;
        for (int i = 0; i < points.size(); ++i) {
            for (int j = i + 1; j < points.size(); ++j)
                order << i << j;
            order << i;
        }
        int from = -1;
        for (int k : order) {
            moveTo(window, points[k]);
            compare(QString("%1: from point %2 to point %3 (%4, %5)")
                        .arg(layout)
                        .arg(from)
                        .arg(k)
                        .arg(points[k].x())
                        .arg(points[k].y()));
            if (QTest::currentTestFailed()) return;
            from = k;
        }
    };
    settle();
    const QPoint nothing(300, 330);

    // The editor's list at the root: the label cells and the rest of the rows.
    QList<QPoint> rows;
    for (int k = 0; k < 6; ++k)
        rows << QPoint(600, rowRect(k).center().y());
    walkEveryPair("editor rows", rows + QList<QPoint>{{420, rowRect(1).center().y()}, nothing});
    if (QTest::currentTestFailed()) return;

    // At the end of the long auction: its calls, whose pop-ups stand right of the auction or
    // below it, and rows of the list.
    moveTo(window, QPoint(5, 5));
    FIRE(window, kCmdBottom);
    settle();
    QCOMPARE(editor.current->round, 4);
    QCOMPARE(editor.current->seat, 4);
    QList<QPoint> calls;
    for (int round = 2; round <= 4; ++round)
        calls << auctionCell(round, 2).center() << auctionCell(round, 4).center();
    calls << auctionCell(3, 1).center(); // an opponents' Pass, without a description
    walkEveryPair("editor auction",
                  calls +
                      QList<QPoint>{{600, rowRect(0).center().y()}, {600, rowRect(4).center().y()}, nothing});
    if (QTest::currentTestFailed()) return;

    // The viewer at the root: whole rows, the pop-up at the right, the card panel's button at
    // the bottom, which lies over everything else.
    moveTo(window, QPoint(300, 5));
    FIRE(window, kCmdTop);
    FIRE(window, kCmdEditor);
    editor.rootPage = RootPage::Bidding;
    requestRefreshView();
    requestInvalidateView(false);
    settle();
    view->grab();
    QCOMPARE(viewState.offeredCount, 5);
    QVERIFY(viewState.panelButtonRects[0].bottom > viewState.panelButtonRects[0].top);
    const Rect button = viewState.panelButtonRects[0];
    const QPoint onButton((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    QList<QPoint> viewerRows;
    for (int k = 0; k <= viewState.offeredCount; ++k)
        viewerRows << QPoint(200, viewState.offeredRects[k].top + 5);
    walkEveryPair("viewer", viewerRows + QList<QPoint>{onButton, {150, 5}});
    if (QTest::currentTestFailed()) return;
    moveTo(window, onButton);
    QCOMPARE(viewState.cardButtonHover, 0);
}

QTEST_MAIN(BiddingViewTest)
#include "bidding_view_test.moc"
