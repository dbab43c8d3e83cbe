#include "platform/qt/device_context.h"

#include "platform/text.h"

#include <QHash>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace {

const QColor kBlack(0, 0, 0);

struct StandInCell {
    const QFont* font;
    int ascent;
    int descent;
};
std::vector<StandInCell>& standInCells() {
    static std::vector<StandInCell> cells;
    return cells;
}

struct LaidOutText {
    QStaticText text;
    int width = 0;
};

} // namespace

// What the context knows of one font: its metrics, its characters' widths and the texts laid
// out in it. A view draws the same few hundred texts in a handful of fonts at every paint, and
// measuring or laying a text out costs more than drawing it. Kept for the life of the program;
// the laid-out texts are dropped when there are too many.
struct FontInfo {
    FontInfo(const QFont& f, int standInAscent, int standInDescent)
        : font(f), metrics(f), exact(f), standInAscent(standInAscent), standInDescent(standInDescent) {
        ascent = metrics.ascent();
        height = metrics.height();
        if (standInDescent >= 0) {
            ascent = standInAscent;
            height = standInAscent + standInDescent;
        }
        widths.fill(-1);
        fractions.fill(-1);
    }

    // The width of a text as the sum of its characters' exact widths, rounded: what drawing it
    // in one piece takes, within a pixel, without laying it out.
    int sumWidth(QStringView text) {
        qreal sum = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u < fractions.size()) {
                if (fractions[u] < 0) fractions[u] = exact.horizontalAdvance(c);
                sum += fractions[u];
            } else {
                sum += exact.horizontalAdvance(c);
            }
        }
        return qRound(sum);
    }

    int width(QChar c) {
        const char16_t u = c.unicode();
        if (u < widths.size()) {
            if (widths[u] < 0) widths[u] = metrics.horizontalAdvance(c);
            return widths[u];
        }
        auto it = otherWidths.find(u);
        if (it == otherWidths.end()) it = otherWidths.insert(u, metrics.horizontalAdvance(c));
        return *it;
    }

    const LaidOutText& laidOut(const QString& text) {
        auto it = texts.find(text);
        if (it != texts.end()) return *it;
        if (texts.size() >= kTextLimit) texts.clear();
        LaidOutText entry;
        entry.text.setText(text);
        entry.text.setTextFormat(Qt::PlainText);
        entry.text.setPerformanceHint(QStaticText::AggressiveCaching);
        entry.width = metrics.horizontalAdvance(text);
        return *texts.insert(text, entry);
    }

    static constexpr qsizetype kTextLimit = 2000;
    QFont font;
    QFontMetrics metrics;
    QFontMetricsF exact;
    int standInAscent;
    int standInDescent;
    int ascent = 0;
    int height = 0;
    std::array<int, 0x250> widths; // Latin characters; the rest below
    std::array<qreal, 0x250> fractions;
    QHash<char16_t, int> otherWidths;
    QHash<QString, LaidOutText> texts;
};

namespace {

FontInfo& fontInfoFor(const QFont& font, const QFont* handle) {
    static std::vector<std::unique_ptr<FontInfo>> infos;
    int ascent = 0, descent = -1;
    for (const StandInCell& c : standInCells())
        if (c.font == handle) {
            ascent = c.ascent;
            descent = c.descent;
        }
    for (auto& info : infos)
        if (info->standInDescent == descent && info->standInAscent == ascent && info->font == font)
            return *info;
    infos.push_back(std::make_unique<FontInfo>(font, ascent, descent));
    return *infos.back();
}

// Lines of a text drawn without Dt::SingleLine: CR LF, CR and LF each end a line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line += c;
        }
    }
    lines.append(line);
    return lines;
}

// Greedy word wrap at blanks into lines of at most `width` pixels; a word wider than a
// line stands on a line of its own.
template <typename Measure> QStringList wrapWords(const QString& text, int width, Measure measure) {
    QStringList out;
    for (const QString& paragraph : splitLines(text)) {
        QString line;
        bool first = true;
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = first ? word : line + u' ' + word;
            if (!first && measure(candidate) > width) {
                out.append(line);
                line = word;
            } else {
                line = candidate;
            }
            first = false;
        }
        out.append(line);
    }
    return out;
}

} // namespace

QString displayString(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string utf8 = toDisplayText(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

DeviceContext::DeviceContext(QPainter& painter) : m_painter(painter), m_defaultFont(painter.font()) {
    m_font = &m_defaultFont;
    m_brush = stockBrush(StockBrush::White);
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

const QFont* DeviceContext::selectFont(const QFont* font) {
    const QFont* previous = m_font;
    if (font && font != m_font) {
        m_font = font;
        m_info = nullptr;
    }
    return previous;
}

const QBrush* DeviceContext::selectBrush(const QBrush* brush) {
    const QBrush* previous = m_brush;
    if (brush) m_brush = brush;
    return previous;
}

const QBrush* DeviceContext::stockBrush(StockBrush which) {
    static const QBrush white(QColor(255, 255, 255));
    static const QBrush lightGray(QColor(192, 192, 192));
    static const QBrush gray(QColor(128, 128, 128));
    static const QBrush black(QColor(0, 0, 0));
    static const QBrush hollow(Qt::NoBrush);
    switch (which) {
    case StockBrush::White:
        return &white;
    case StockBrush::LightGray:
        return &lightGray;
    case StockBrush::Gray:
        return &gray;
    case StockBrush::Black:
        return &black;
    case StockBrush::Hollow:
        break;
    }
    return &hollow;
}

QColor DeviceContext::setTextColor(const QColor& color) {
    QColor previous = m_textColor;
    m_textColor = color;
    return previous;
}

bool DeviceContext::needsDrawing(int left, int top, int right, int bottom) const {
    if (m_dirty.isEmpty()) return true;
    if (right <= left || bottom <= top) return false;
    return m_dirty.intersects(QRect(left, top, right - left, bottom - top));
}

void DeviceContext::rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top || !needsDrawing(left, top, right, bottom)) return;
    const int w = right - left;
    const int h = bottom - top;
    // Integer rectangles fall on whole device pixels at any pixel ratio: the fill and the
    // four one-pixel edges are exact.
    if (m_brush->style() != Qt::NoBrush) m_painter.fillRect(QRect(left, top, w, h), *m_brush);
    m_painter.fillRect(QRect(left, top, w, 1), kBlack);
    m_painter.fillRect(QRect(left, bottom - 1, w, 1), kBlack);
    m_painter.fillRect(QRect(left, top, 1, h), kBlack);
    m_painter.fillRect(QRect(right - 1, top, 1, h), kBlack);
}

void DeviceContext::roundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    if (right <= left || bottom <= top || !needsDrawing(left, top, right, bottom)) return;
    // The shape covers x left..right-1 and y top..bottom-1 as the rectangle does. The one-pixel
    // outline is the shape less the shape one pixel inside it: two fills cost far less than a
    // stroke.
    const qreal rx = ellipseWidth / 2.0;
    const qreal ry = ellipseHeight / 2.0;
    const QRectF outer(left, top, right - left, bottom - top);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(Qt::NoPen);
    if (inner.isEmpty()) {
        m_painter.setBrush(kBlack);
        m_painter.drawRoundedRect(outer, rx, ry);
    } else {
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRoundedRect(outer, rx, ry);
        ring.addRoundedRect(inner, std::max(rx - 1, 0.0), std::max(ry - 1, 0.0));
        if (m_brush->style() != Qt::NoBrush) {
            m_painter.setBrush(*m_brush);
            m_painter.drawRoundedRect(inner, std::max(rx - 1, 0.0), std::max(ry - 1, 0.0));
        }
        m_painter.setBrush(kBlack);
        m_painter.drawPath(ring);
    }
    m_painter.restore();
}

void DeviceContext::polygon(const Point* points, int count) {
    if (count < 2) return;
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    QPolygonF shape;
    for (int i = 0; i < count; ++i) {
        shape << QPointF(points[i].x + 0.5, points[i].y + 0.5);
        l = std::min(l, points[i].x);
        t = std::min(t, points[i].y);
        r = std::max(r, points[i].x + 1);
        b = std::max(b, points[i].y + 1);
    }
    if (!needsDrawing(l, t, r, b)) return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(QPen(kBlack, 1.0));
    m_painter.setBrush(*m_brush);
    m_painter.drawPolygon(shape);
    m_painter.restore();
}

void DeviceContext::moveTo(int x, int y) {
    m_position = {x, y};
}

void DeviceContext::lineTo(int x, int y) {
    const Point from = m_position;
    m_position = {x, y};
    if (from.y == y) {
        // The end point is not part of the line.
        const int l = std::min(from.x, x + (x < from.x ? 1 : 0));
        const int r = std::max(from.x + 1, x + (x < from.x ? 1 : 0));
        if (x != from.x && needsDrawing(l, y, r, y + 1)) m_painter.fillRect(QRect(l, y, r - l, 1), kBlack);
        return;
    }
    if (from.x == x) {
        const int t = std::min(from.y, y + (y < from.y ? 1 : 0));
        const int b = std::max(from.y + 1, y + (y < from.y ? 1 : 0));
        if (needsDrawing(x, t, x + 1, b)) m_painter.fillRect(QRect(x, t, 1, b - t), kBlack);
        return;
    }
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(QPen(kBlack, 1.0));
    m_painter.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(x + 0.5, y + 0.5));
    m_painter.restore();
}

void DeviceContext::setStandInCell(const QFont* font, int ascent, int descent) {
    auto& cells = standInCells();
    std::erase_if(cells, [font](const StandInCell& c) { return c.font == font; });
    if (font && descent >= 0) cells.push_back({font, ascent, descent});
}

FontInfo& DeviceContext::info() {
    // Measured without the device: the same widths at every pixel ratio.
    if (!m_info) m_info = &fontInfoFor(*m_font, m_font);
    return *m_info;
}

int DeviceContext::textHeight() {
    return info().height;
}

int DeviceContext::textAscent() {
    return info().ascent;
}

int DeviceContext::textWidth(QChar c) {
    return info().width(c);
}

Size DeviceContext::textExtent(const QString& text) {
    // As the text is drawn in one piece: the width of a word is that of its run of glyphs,
    // which at fractional advances is not the sum of its characters' rounded widths.
    FontInfo& font = info();
    if (text.size() <= 1) return {text.isEmpty() ? 0 : font.width(text[0]), font.height};
    return {font.laidOut(text).width, font.height};
}

Size DeviceContext::textExtent(std::string_view bytes) {
    return textExtent(displayString(bytes));
}

void DeviceContext::drawRun(int x, int top, const QString& text) {
    FontInfo& font = info();
    const LaidOutText& run = font.laidOut(text);
    // Another painter of the same device may have changed the font; a font that is the same
    // shares its data, which makes the test cheap.
    if (m_painter.font() != *m_font) m_painter.setFont(*m_font);
    m_painter.setPen(m_textColor);
    // A static text is placed by the top of the font's own cell.
    m_painter.drawStaticText(QPointF(x, top + font.ascent - font.metrics.ascent()), run.text);
}

void DeviceContext::textOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    if (m_trace) m_trace->push_back({text, x, y, m_textColor, m_font});
    if (!needsDrawing(x, y, INT_MAX / 2, y + textHeight())) return;
    drawRun(x, y, text);
}

void DeviceContext::textOut(int x, int y, std::string_view bytes) {
    textOut(x, y, displayString(bytes));
}

int DeviceContext::drawText(const QString& text, const Rect& rect, unsigned flags) {
    const int lineHeight = textHeight();
    QStringList lines;
    if (flags & Dt::SingleLine)
        lines.append(text);
    else if (flags & Dt::WordBreak)
        lines = wrapWords(text, rect.width(), [this](const QString& s) { return textExtent(s).width; });
    else
        lines = splitLines(text);
    const int total = lineHeight * static_cast<int>(lines.size());
    if (text.isEmpty()) return lineHeight;

    int y = rect.top;
    if (flags & Dt::SingleLine) {
        if (flags & Dt::VCenter)
            y = rect.top + (rect.height() - lineHeight) / 2;
        else if (flags & Dt::Bottom)
            y = rect.bottom - lineHeight;
    }
    if (m_trace) {
        int lineY = y;
        for (const QString& line : lines) {
            const int width = textExtent(line).width;
            const int x = (flags & Dt::Center)  ? rect.left + (rect.width() - width) / 2
                          : (flags & Dt::Right) ? rect.right - width
                                                : rect.left;
            if (!line.isEmpty()) m_trace->push_back({line, x, lineY, m_textColor, m_font});
            lineY += lineHeight;
        }
    }
    const bool clip = !(flags & Dt::NoClip);
    if (clip && !needsDrawing(rect.left, rect.top, rect.right, rect.bottom)) return total;
    if (!clip && !needsDrawing(INT_MIN / 2, y, INT_MAX / 2, y + total)) return total;

    bool clipped = false;
    for (const QString& line : lines) {
        const int width = textExtent(line).width;
        int x = rect.left;
        if (flags & Dt::Center)
            x = rect.left + (rect.width() - width) / 2;
        else if (flags & Dt::Right)
            x = rect.right - width;
        // Clip only when the line reaches out of the rectangle: most lines fit.
        const bool outside =
            x < rect.left || x + width > rect.right || y < rect.top || y + lineHeight > rect.bottom;
        if (clip && outside && !clipped) {
            m_painter.save();
            m_painter.setClipRect(QRect(rect.left, rect.top, rect.width(), rect.height()), Qt::IntersectClip);
            clipped = true;
        }
        if (!line.isEmpty()) drawRun(x, y, line);
        y += lineHeight;
    }
    if (clipped) m_painter.restore();
    return total;
}

int DeviceContext::drawText(std::string_view bytes, const Rect& rect, unsigned flags) {
    return drawText(displayString(bytes), rect, flags);
}

int DeviceContext::measureQuickly(QStringView text) {
    return info().sumWidth(text);
}
