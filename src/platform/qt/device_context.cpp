#include "platform/qt/device_context.h"

#include "platform/text.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <climits>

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
template <typename Measure>
QStringList wrapWords(const QString& text, int width, Measure measure) {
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
        m_metrics.reset();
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
    return left < m_dirty.x() + m_dirty.width() && right > m_dirty.x() && top < m_dirty.y() + m_dirty.height() &&
           bottom > m_dirty.y();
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
    // The outline runs through the centres of the outermost pixels, so that it covers
    // x left..right-1 and y top..bottom-1 as the rectangle does.
    const QRectF box(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(QPen(kBlack, 1.0));
    m_painter.setBrush(*m_brush);
    m_painter.drawRoundedRect(box, ellipseWidth / 2.0, ellipseHeight / 2.0);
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

const QFontMetrics& DeviceContext::metrics() {
    // Measured without the device: the same widths at every pixel ratio.
    if (!m_metrics) {
        m_metrics.emplace(*m_font);
        m_ascent = m_metrics->ascent();
        m_height = m_metrics->height();
        for (const StandInCell& c : standInCells())
            if (c.font == m_font) {
                m_ascent = c.ascent;
                m_height = c.ascent + c.descent;
            }
    }
    return *m_metrics;
}

int DeviceContext::textHeight() {
    metrics();
    return m_height;
}

int DeviceContext::textAscent() {
    metrics();
    return m_ascent;
}

int DeviceContext::textWidth(QChar c) {
    return metrics().horizontalAdvance(c);
}

Size DeviceContext::textExtent(const QString& text) {
    // The sum of the characters' own widths, as the window system measures a string.
    const QFontMetrics& fm = metrics();
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            width += fm.horizontalAdvance(text.mid(i, 2));
            ++i;
        } else {
            width += fm.horizontalAdvance(text[i]);
        }
    }
    return {width, textHeight()};
}

Size DeviceContext::textExtent(std::string_view bytes) {
    return textExtent(displayString(bytes));
}

void DeviceContext::textOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    if (m_trace) m_trace->push_back({text, x, y, m_textColor, m_font});
    if (!needsDrawing(x, y, INT_MAX / 2, y + textHeight())) return;
    m_painter.setFont(*m_font);
    m_painter.setPen(m_textColor);
    m_painter.drawText(QPoint(x, y + textAscent()), text);
}

void DeviceContext::textOut(int x, int y, std::string_view bytes) {
    textOut(x, y, displayString(bytes));
}

int DeviceContext::drawText(const QString& text, const Rect& rect, unsigned flags) {
    const int lineHeight = textHeight();
    const int ascent = textAscent();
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

    m_painter.setFont(*m_font);
    m_painter.setPen(m_textColor);
    bool clipped = false;
    for (const QString& line : lines) {
        const int width = textExtent(line).width;
        int x = rect.left;
        if (flags & Dt::Center)
            x = rect.left + (rect.width() - width) / 2;
        else if (flags & Dt::Right)
            x = rect.right - width;
        // Clip only when the line reaches out of the rectangle: most lines fit.
        const bool outside = x < rect.left || x + width > rect.right || y < rect.top || y + lineHeight > rect.bottom;
        if (clip && outside && !clipped) {
            m_painter.save();
            m_painter.setClipRect(QRect(rect.left, rect.top, rect.width(), rect.height()), Qt::IntersectClip);
            clipped = true;
        }
        if (!line.isEmpty()) m_painter.drawText(QPoint(x, y + ascent), line);
        y += lineHeight;
    }
    if (clipped) m_painter.restore();
    return total;
}

int DeviceContext::drawText(std::string_view bytes, const Rect& rect, unsigned flags) {
    return drawText(displayString(bytes), rect, flags);
}
