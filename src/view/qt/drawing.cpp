#include "view/qt/drawing.h"

#include "model/domains.h"
#include "model/editor_state.h"
#include "view/view_options.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <utility>
#include <vector>

QFont* largeFont = nullptr;
QFont* smallFont = nullptr;
QFont* largeSuitFont = nullptr;
QFont* smallSuitFont = nullptr;

QBrush* entryBrushes[kColorCount] = {};

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

QFont* makeFont(const char* family, int pixels, QFont::Weight weight) {
    auto* font = new QFont(QString::fromLatin1(family));
    font->setPixelSize(pixels);
    font->setWeight(weight);
    // Characters stand at the sum of their own widths, as the marked text measures them.
    font->setKerning(false);
    return font;
}

void freeFont(QFont*& font) {
    DeviceContext::setStandInCell(font, 0, -1);
    delete font;
    font = nullptr;
}

// A suit marker's letter: the strain, or -1.
int suitOfLetter(QChar c) {
    switch (c.toUpper().unicode()) {
    case u'C':
        return kStrainClubs;
    case u'D':
        return kStrainDiamonds;
    case u'H':
        return kStrainHearts;
    case u'S':
        return kStrainSpades;
    default:
        return -1;
    }
}

// One character of a text: a UTF-16 unit, or a surrogate pair.
qsizetype charLength(const QString& text, qsizetype i) {
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
}

const QBrush* vulBrush(VulPart part) {
    switch (part) {
    case VulPart::NotVulnerable:
        return brushOf(kColorNotVul);
    case VulPart::Vulnerable:
        return brushOf(kColorVul);
    case VulPart::Either:
        break;
    }
    return brushOf(kColorMaybeVul);
}

} // namespace

QColor suitColor(int strain) {
    if (viewOptions.fourColorSuits) {
        switch (strain) {
        case kStrainClubs:
            return kFourColorClubs;
        case kStrainDiamonds:
            return kFourColorDiamonds;
        case kStrainHearts:
            return kRed;
        default:
            return kBlack;
        }
    }
    return strain == kStrainDiamonds || strain == kStrainHearts ? kRed : kBlack;
}

void createFonts() {
    deleteFonts();
    largeFont = makeFont("Liberation Sans", 20, QFont::DemiBold);
    smallFont = makeFont("Liberation Sans", 14, QFont::DemiBold);
    largeSuitFont = makeFont("DejaVu Sans", 24, QFont::Normal);
    smallSuitFont = makeFont("DejaVu Sans", 16, QFont::Normal);
    // The suit fonts stand in for one whose text cell is taller (ascent 1.005 em, descent 0.22
    // em): with its cell the symbols sit on the same baseline as the text beside them.
    DeviceContext::setStandInCell(largeSuitFont, 24, 5);
    DeviceContext::setStandInCell(smallSuitFont, 16, 4);
}

void deleteFonts() {
    freeFont(largeFont);
    freeFont(smallFont);
    freeFont(largeSuitFont);
    freeFont(smallSuitFont);
}

void createBrushes() {
    for (int id = 0; id < kColorCount; ++id)
        entryBrushes[id] = new QBrush(toQColor(colorValues[id].background));
}

void deleteBrushes() {
    for (QBrush*& brush : entryBrushes) {
        delete brush;
        brush = nullptr;
    }
}

QColor toQColor(ColorRef color) {
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

QColor foregroundOf(ColorId id) {
    return toQColor(colorValues[id].foreground);
}

const QBrush* brushOf(ColorId id) {
    return entryBrushes[id];
}

namespace {

// Writes (or measures) one marked text into its box, word by word: drawMarkedText's state, so
// that collecting a word, drawing it and breaking a line are steps of their own.
class MarkedTextWriter {
  public:
    MarkedTextWriter(DeviceContext& dc, int left, int top, int right, int bottom, bool small,
                     bool measureOnly, MarkedLine* firstLine)
        : m_dc(dc), m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_lineHeight(small ? 16 : 20),
          m_lift(small ? 4 : 5), m_textFont(small ? smallFont : largeFont),
          m_suitFont(small ? smallSuitFont : largeSuitFont), m_measureOnly(measureOnly),
          m_firstLine(firstLine), m_x(left), m_y(top), m_lastBottom(top), m_runX(left) {}

    // Whether any of the box lies in the part being repainted (a measure always needs the work).
    bool needed() const {
        return m_measureOnly || m_dc.needsDrawing(m_left - 2, m_top - m_lift - 2, m_right + 40,
                                                  std::max(m_bottom, m_top + m_lineHeight) + 4);
    }

    int write(std::string_view bytes) {
        m_text = displayString(bytes);
        m_all = QStringView(m_text);
        for (;;) {
            const Word word = collectWord();
            if (word.full) return result();
            if (word.end == End::LineBreak) m_pos += m_pos + 1 < m_text.size() ? 2 : 1; // the CR and the next
            drawWord(word);
            if (word.end == End::Text) break;
            if (word.end == End::LineBreak) {
                // A line break that ends the text cuts nothing off.
                endFirstLine(m_pos < m_text.size());
                advanceLine();
                if (m_y + m_lineHeight > m_bottom) break;
            }
        }
        endFirstLine(false);
        flushRun();
        return result();
    }

  private:
    enum class End { Blank, LineBreak, Text };
    struct Word {
        qsizetype start = 0;
        QStringView text;
        End end = End::Text;
        bool cutBlank = false; // a word cut for being too long for a line ends in a blank of its own
        bool full = false;     // the box has no room for the next line: the text ends here
    };

    int result() const { return m_measureOnly ? m_lastBottom - m_top : 0; }

    // Plain characters are written in runs that go on over the words of a line, so that a line
    // is one piece of text; x follows the words' widths.
    void flushRun() {
        if (!m_run.isEmpty() && !m_measureOnly) m_dc.textOut(m_runX, m_y, m_run);
        m_run.clear();
    }

    void endFirstLine(bool cut) {
        if (!m_firstLine || m_firstLineDone) return;
        m_firstLineDone = true;
        m_firstLine->end = m_x - (m_trailingBlank ? m_dc.textWidth(u' ') : 0);
        m_firstLine->cut = cut;
    }

    void advanceLine() {
        endFirstLine(true);
        flushRun();
        m_y += m_lineHeight;
        m_x = m_left;
    }

    // Collects one word, text[start, pos): up to and with a blank, or up to a CR or the end of
    // the text, breaking the line before a word that does not fit on it.
    Word collectWord() {
        Word word;
        word.start = m_pos;
        const qsizetype n = m_text.size();
        int wordWidth = 0;
        for (;;) {
            if (m_pos >= n) {
                word.end = End::Text;
                break;
            }
            if (m_text[m_pos] == u'\r') {
                word.end = End::LineBreak;
                break;
            }
            const qsizetype len = charLength(m_text, m_pos);
            m_pos += len;
            // The word so far as it will be drawn; the characters' rounded widths add up to
            // within half a pixel each of that, so it is measured only near the edge.
            wordWidth += len == 1 ? m_dc.textWidth(m_text[m_pos - 1])
                                  : m_dc.measureQuickly(m_all.sliced(m_pos - len, len));
            if (m_x + wordWidth + static_cast<int>(m_pos - word.start) / 2 + 2 > m_right)
                wordWidth = m_dc.measureQuickly(m_all.sliced(word.start, m_pos - word.start));
            if (m_x + wordWidth > m_right) {
                bool cut = false;
                if (m_x == m_left) {
                    // The word does not fit on a line by itself: it is cut before this character,
                    // which starts the next word.
                    m_pos -= len;
                    word.cutBlank = true;
                    cut = true;
                }
                advanceLine();
                if (m_y + m_lineHeight > m_bottom) {
                    word.full = true;
                    return word;
                }
                if (cut) {
                    word.end = End::Blank;
                    break;
                }
            }
            if (m_text[m_pos - 1] == u' ') {
                word.end = End::Blank;
                break;
            }
        }
        word.text = m_all.sliced(word.start, m_pos - word.start);
        return word;
    }

    // Draws a word. A suit marker becomes its symbol, lifted and drawn one pixel to the left,
    // and takes two pixels less than its width.
    void drawWord(const Word& w) {
        const QStringView word = w.text;
        qsizetype segment = 0; // where the plain characters since the start or a symbol begin
        auto endSegment = [&](qsizetype to) {
            if (to > segment) m_x += m_dc.measureQuickly(word.sliced(segment, to - segment));
            segment = to;
        };
        for (qsizetype i = 0; i < word.size();) {
            const int suit = (word[i] == u'!' && i + 1 < word.size()) ? suitOfLetter(word[i + 1]) : -1;
            if (suit >= 0) {
                endSegment(i);
                drawSuit(suit);
                i += 2;
                segment = i;
                continue;
            }
            if (m_run.isEmpty())
                m_runX = m_x + (i > segment ? m_dc.measureQuickly(word.sliced(segment, i - segment)) : 0);
            const qsizetype len = charLength(m_text, w.start + i);
            m_run += word.sliced(i, len);
            if (m_measureOnly) m_lastBottom = m_y + m_lineHeight;
            i += len;
        }
        endSegment(word.size());
        if (w.cutBlank) {
            m_run += u' ';
            m_x += m_dc.textWidth(u' ');
        }
        m_trailingBlank = !word.isEmpty() && (w.cutBlank || word.back() == u' ');
    }

    void drawSuit(int suit) {
        flushRun();
        m_dc.selectFont(m_suitFont);
        const QChar glyph(suitGlyphs[suit]);
        m_y -= m_lift;
        m_x -= 1;
        const QColor previous = m_dc.setTextColor(suitColor(suit));
        if (!m_measureOnly) m_dc.textOut(m_x, m_y, QString(glyph));
        const int width = m_dc.textWidth(glyph);
        m_y += m_lift;
        m_dc.selectFont(m_textFont);
        m_dc.setTextColor(previous);
        m_x -= 1;
        if (m_measureOnly) m_lastBottom = m_y + m_lineHeight;
        m_x += width;
    }

    DeviceContext& m_dc;
    const int m_left, m_top, m_right, m_bottom;
    const int m_lineHeight;
    const int m_lift;
    const QFont* m_textFont;
    const QFont* m_suitFont;
    const bool m_measureOnly;
    MarkedLine* m_firstLine;

    QString m_text;
    QStringView m_all;
    qsizetype m_pos = 0;
    int m_x, m_y;
    int m_lastBottom;
    QString m_run;
    int m_runX;
    bool m_trailingBlank = false; // whether the words so far end in a blank, which a line's end does not show
    bool m_firstLineDone = false;
};

} // namespace

int drawMarkedText(DeviceContext& dc, int left, int top, int right, int bottom, std::string_view bytes,
                   bool small, bool measureOnly, MarkedLine* firstLine) {
    MarkedTextWriter writer(dc, left, top, right, bottom, small, measureOnly, firstLine);
    // Nothing of a box outside the part being repainted needs the work of laying it out.
    if (!writer.needed()) return 0;
    return writer.write(bytes);
}

void drawMarkedLine(DeviceContext& dc, int left, int top, int right, int bottom, std::string_view text,
                    bool small) {
    MarkedLine whole;
    drawMarkedText(dc, left, top, right, bottom, text, small, true, &whole);
    if (!whole.cut) {
        drawMarkedText(dc, left, top, right, bottom, text, small, false);
        return;
    }
    const QString ellipsis(QChar(u'\u2026'));
    MarkedLine shown;
    shown.end = -1; // stays so when the box lies outside the part being repainted
    drawMarkedText(dc, left, top, right - dc.textExtent(ellipsis).width, bottom, text, small, false, &shown);
    if (shown.end >= 0) dc.textOut(shown.end, top, ellipsis);
}

void drawCallLabel(DeviceContext& dc, int left, int top, int right, int bottom, int level, int strain) {
    QString text;
    int glyph = -1;
    if (level == 0) {
        static const char* const kLevelZero[] = {"?", "Pass", "Dbl", "Rdbl"};
        if (strain < 0 || strain > 3) return;
        text = QString::fromLatin1(kLevelZero[strain]);
    } else if (level >= 1 && level <= kMaxLevel && strain >= kStrainClubs && strain <= kStrainNotrump) {
        text = QString::number(level);
        if (strain == kStrainNotrump)
            text += QStringLiteral("NT");
        else
            glyph = strain;
    } else {
        return;
    }
    dc.selectFont(largeFont);
    const int w1 = dc.textExtent(text).width;
    int w2 = 0;
    if (glyph >= 0) {
        dc.selectFont(largeSuitFont);
        w2 = dc.textWidth(QChar(suitGlyphs[glyph]));
    }
    const int x = left + (right - left - w1 - w2) / 2;
    dc.selectFont(largeFont);
    dc.setTextColor(kBlack);
    dc.drawText(text, {x, top, right, bottom}, Dt::SingleLine | Dt::VCenter);
    if (glyph >= 0) {
        dc.selectFont(largeSuitFont);
        dc.setTextColor(suitColor(glyph));
        dc.drawText(QString(QChar(suitGlyphs[glyph])), {x + w1, top - 3, right, bottom - 3},
                    Dt::SingleLine | Dt::VCenter);
    }
}

namespace {

// Draws the square's triangles and marks from (left, top), 23 pixels wide and high.
void paintConditionSquare(DeviceContext& dc, int vulCondition, int dealerCondition, int left, int top,
                          int right, int bottom) {
    const VulSplit split = splitVulnerability(vulCondition);
    const int cx = left + 11;
    const int cy = top + 11;
    struct Side {
        Point points[3];
        bool ours;
        int dealerA, dealerB; // the dealer conditions that mark this side
        Rect mark;
    };
    const Side sides[4] = {
        {{{left, top}, {right, top}, {cx, cy}}, true, 3, 6, {left + 10, top + 2, right - 8, top + 6}},
        {{{left, bottom}, {right, bottom}, {cx, bottom - 11}},
         true,
         1,
         5,
         {left + 10, bottom - 6, right - 8, bottom - 2}},
        {{{left, top}, {left, bottom}, {cx, cy}}, false, 4, 6, {left + 2, top + 9, left + 6, bottom - 9}},
        {{{right, top}, {right, bottom}, {right - 11, cy}},
         false,
         2,
         5,
         {right - 6, top + 9, right - 2, bottom - 9}},
    };
    for (const Side& side : sides) {
        dc.selectBrush(vulBrush(side.ours ? split.ours : split.theirs));
        dc.polygon(side.points, 3);
        if (dealerCondition == side.dealerA || dealerCondition == side.dealerB) {
            dc.selectBrush(DeviceContext::stockBrush(StockBrush::Black));
            dc.rectangle(side.mark.left, side.mark.top, side.mark.right, side.mark.bottom);
        }
    }
}

// The squares drawn so far, by condition, colours and pixel ratio: a list shows one per row, and
// an image is much quicker to copy than four smooth triangles are to fill.
struct SquareKey {
    int vul, dealer;
    QRgb colors[3];
    qreal ratio;
    bool operator==(const SquareKey& o) const {
        return vul == o.vul && dealer == o.dealer && ratio == o.ratio && colors[0] == o.colors[0] &&
               colors[1] == o.colors[1] && colors[2] == o.colors[2];
    }
};

} // namespace

void drawConditionSquare(DeviceContext& dc, int vulCondition, int dealerCondition, int left, int top,
                         int right, int bottom) {
    if (!dc.needsDrawing(left, top, right + 1, bottom + 1)) return;
    const qreal ratio = dc.painter().device() ? dc.painter().device()->devicePixelRatioF() : 1.0;
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    const QBrush* brushes[3] = {brushOf(kColorVul), brushOf(kColorNotVul), brushOf(kColorMaybeVul)};
    if (width != 23 || height != 23 || !brushes[0] || !brushes[1] || !brushes[2]) {
        paintConditionSquare(dc, vulCondition, dealerCondition, left, top, right, bottom);
        return;
    }
    static std::vector<std::pair<SquareKey, QImage>> squares;
    const SquareKey key{vulCondition,
                        dealerCondition,
                        {brushes[0]->color().rgb(), brushes[1]->color().rgb(), brushes[2]->color().rgb()},
                        ratio};
    const QImage* image = nullptr;
    for (const auto& [k, img] : squares)
        if (k == key) image = &img;
    if (!image) {
        if (squares.size() > 200) squares.clear();
        QImage img(QSize(qCeil(width * ratio), qCeil(height * ratio)), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        {
            QPainter painter(&img);
            DeviceContext square(painter);
            paintConditionSquare(square, vulCondition, dealerCondition, 0, 0, width - 1, height - 1);
        }
        squares.emplace_back(key, img);
        image = &squares.back().second;
    }
    dc.painter().drawImage(QPoint(left, top), *image);
}

void drawTooltip(DeviceContext& dc, const Rect& rect, std::string_view text) {
    dc.selectFont(smallFont);
    dc.setTextColor(foregroundOf(kColorTooltip));
    dc.selectBrush(brushOf(kColorTooltip));
    dc.roundRect(rect.left, rect.top, rect.right, rect.bottom, 8, 8);
    dc.drawText(text, rect, Dt::Center | Dt::VCenter | Dt::SingleLine);
}
