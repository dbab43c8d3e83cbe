/*
 * Paints a focus ring and a one-line message on a child widget that takes neither the pointer nor
 * the focus. Only the message text is stored: both rectangles are worked out anew from the
 * editor's mode, the widget's size and the view state. A change to either of those therefore shows
 * at the next repaint, which the caller must ask for.
 */
#include "app/qt/keyboard_overlay.h"

#include "app/keyboard_entry.h"
#include "model/editor_state.h"
#include "platform/qt/resources_qt.h"
#include "view/hit_areas.h"
#include "view/view_state.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kButtonBand = 30; // the command buttons along the bottom of the editor layout
constexpr int kViewerBand = 40; // the viewer's bottom band
constexpr int kLineHeight = 20;

} // namespace

KeyboardOverlay::KeyboardOverlay(QWidget* view) : QWidget(view) {
    setObjectName("keyboardOverlay");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setFont(controlFont());
}

void KeyboardOverlay::setMessage(const QString& text) {
    if (text == m_message) return;
    const QRect old = messageRect();
    m_message = text;
    // The old place is repainted too, or the end of a longer text would stay behind a shorter one.
    update(old.united(messageRect()));
}

QRect KeyboardOverlay::messageRect() const {
    if (m_message.isEmpty()) return {};
    const int band = editor.editorMode ? kButtonBand : kViewerBand;
    const int textWidth = QFontMetrics(font()).boundingRect(m_message).width();
    // A text 100 wide gets a line of 116; in a view 90 wide it is cut to 82 and drawn elided.
    const int width = std::min(textWidth + 16, this->width() - 8);
    return QRect(4, height() - band - kLineHeight - 4, width, kLineHeight);
}

QRect KeyboardOverlay::ringRect() const {
    const int row = ringPageRow();
    if (row < 0 || row >= kOfferedRectLimit) return {};
    const Rect& r = viewState.offeredRects[row];
    return QRect(r.left, r.top, r.width(), r.height() + 1);
}

void KeyboardOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect ring = ringRect();
    if (!ring.isEmpty()) {
        // A ring inside the row's border, clear of the label and the text it frames.
        QPen pen(QColor(0, 0, 160));
        pen.setWidth(2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is two pixels wide, so the frame is drawn inward to stay within the row.
        p.drawRect(ring.adjusted(1, 1, -2, -2));
    }
    const QRect line = messageRect();
    if (!line.isEmpty()) {
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 255, 225));
        p.drawRect(line.adjusted(0, 0, -1, -1));
        p.setFont(font());
        p.drawText(line.adjusted(6, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   QFontMetrics(font()).elidedText(m_message, Qt::ElideRight, line.width() - 8));
    }
}
