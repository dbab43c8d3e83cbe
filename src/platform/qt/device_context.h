// DeviceContext: drawing with the meaning of a Windows device context, over a QPainter.
// Every painter of the program (the bidding view, the card panel and pages, the dialogs'
// auction band and colour samples) draws through it, so that the off-by-one rules of the
// window system's graphics live here once:
//
//   - One font, one brush and one text colour are selected at a time. selectFont and
//     selectBrush return what was selected before; selecting nullptr changes nothing, as
//     selecting a null handle does. A new context has the white stock brush, the painter's
//     font and black text selected.
//   - rectangle(l, t, r, b) fills with the selected brush and outlines with a 1-pixel black
//     pen; it covers x l..r-1 and y t..b-1: the right and bottom edges are exclusive.
//     roundRect does the same with rounded corners (corner ellipses ew x eh).
//   - polygon(points) is filled with the brush and outlined 1 pixel black through the points
//     themselves: a triangle from x 0 to x 22 covers 23 pixels.
//   - moveTo/lineTo draw with the 1-pixel black pen; the end point itself is not drawn.
//   - Text is drawn without a background, in the text colour. textOut(x, y) places the top
//     of the text cell at y. drawText(rect, flags) aligns it in rect by the Dt flags and clips
//     to rect unless Dt::NoClip. textExtent measures in the selected font. Texts given as bytes
//     are shown by the display rule (UTF-8 when valid and multi-byte, else Windows-1252).
//   - Every coordinate is in logical pixels. The device may have a pixel ratio above 1 (the
//     back buffer is made at the window's ratio): shapes and text are then drawn at the finer
//     resolution while every position stays where it is at ratio 1. Text is measured at ratio
//     1, so that layouts do not move with the screen.
//   - setDirtyRegion limits the drawing to a part of the device: primitives that lie wholly
//     outside it are skipped, which is what makes a repaint of a few rows cheap.
//   - The widths of characters and the layouts of the texts drawn are kept per font (by its
//     value, for the life of the program), since a view draws the same texts at every paint.
//     A font may stand in for another with a different cell (setStandInCell).
//   - setTrace records every text written with its place, colour and font (for tests).
#pragma once

#include "platform/platform.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

// Flags of drawText, as the window system's DT_ values.
namespace Dt {
constexpr unsigned Left = 0x000;
constexpr unsigned Center = 0x001;
constexpr unsigned Right = 0x002;
constexpr unsigned VCenter = 0x004;
constexpr unsigned Bottom = 0x008;
constexpr unsigned WordBreak = 0x010;
constexpr unsigned SingleLine = 0x020;
constexpr unsigned NoClip = 0x100;
} // namespace Dt

enum class StockBrush { White, LightGray, Gray, Black, Hollow };

struct FontInfo;

// One text as written: where its first line's cell starts (after alignment), in which colour
// and font. Tests read what a painter wrote where through DeviceContext::setTrace.
struct WrittenText {
    QString text;
    int x = 0;
    int y = 0;
    QColor color;
    const QFont* font = nullptr;
};

class DeviceContext {
  public:
    // Draws with `painter`, which stays owned by the caller and must outlive the context.
    explicit DeviceContext(QPainter& painter);

    QPainter& painter() { return m_painter; }

    const QFont* selectFont(const QFont* font);
    const QFont* font() const { return m_font; }
    const QBrush* selectBrush(const QBrush* brush);
    static const QBrush* stockBrush(StockBrush which);
    // Returns the previous text colour.
    QColor setTextColor(const QColor& color);
    QColor textColor() const { return m_textColor; }

    void rectangle(int left, int top, int right, int bottom);
    void roundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    void polygon(const Point* points, int count);
    void moveTo(int x, int y);
    void lineTo(int x, int y);

    void textOut(int x, int y, const QString& text);
    void textOut(int x, int y, std::string_view bytes);
    // Returns the height of the text drawn, as the window system's DrawText does.
    int drawText(const QString& text, const Rect& rect, unsigned flags);
    int drawText(std::string_view bytes, const Rect& rect, unsigned flags);
    Size textExtent(const QString& text);
    Size textExtent(std::string_view bytes);
    int textWidth(QChar c);
    // The selected font's cell height (ascent + descent) and ascent.
    int textHeight();
    int textAscent();

    // Gives `font` the text cell (ascent and descent in pixels) of the font it stands in for,
    // so that text placed by its cell stands where that font's would; a descent below 0
    // forgets the font again (do so before it is freed).
    static void setStandInCell(const QFont* font, int ascent, int descent);

    // Appends every text written from now on to `trace` (nullptr: none); lines of a text
    // drawn on several lines are recorded one by one.
    void setTrace(std::vector<WrittenText>* trace) { m_trace = trace; }

    // Only `dirty` needs drawing from now on (an empty region: everything does).
    void setDirtyRegion(const QRegion& dirty) { m_dirty = dirty; }
    // Whether anything of `area` (logical pixels, right and bottom exclusive) needs drawing.
    bool needsDrawing(int left, int top, int right, int bottom) const;

    // The width of `text` within a pixel, without laying it out: for the many pieces of a text
    // being wrapped.
    int measureQuickly(QStringView text);

  private:
    FontInfo& info();
    void drawRun(int x, int top, const QString& text);

    QPainter& m_painter;
    const QFont* m_font = nullptr;
    const QBrush* m_brush = nullptr;
    QColor m_textColor{0, 0, 0};
    FontInfo* m_info = nullptr; // of the selected font, found when first needed
    Point m_position;
    QRegion m_dirty;
    QFont m_defaultFont;
    std::vector<WrittenText>* m_trace = nullptr;
};

// The display form of a byte text: UTF-8 when the bytes are valid UTF-8 with a multi-byte
// sequence, otherwise Windows-1252.
QString displayString(std::string_view bytes);
