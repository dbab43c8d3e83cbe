#include "view/qt/bidding_view.h"

#include "view/pointer.h"
#include "view/qt/drawing.h"
#include "view/qt/paint_view.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// A pointer position as the pixel it lies in (at a pixel ratio above 1 positions can fall
// between logical pixels).
QPoint pixelOf(const QPointF& p) {
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

constexpr int kWheelNotch = 120;

} // namespace

BiddingView::BiddingView(QWidget* parent) : QWidget(parent) {
    setObjectName("view");
    // Every paint covers what it repaints: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void BiddingView::setZoom(qreal zoom) {
    if (zoom <= 0 || zoom == m_zoom) return;
    m_zoom = zoom;
    discardBackBuffer();
    m_pending = QRegion();
    update();
}

QSize BiddingView::clientSize() const {
    if (m_zoom == 1.0) return size();
    return QSize(static_cast<int>(width() / m_zoom), static_cast<int>(height() / m_zoom));
}

QRect BiddingView::toWidget(const QRect& client) const {
    if (m_zoom == 1.0) return client;
    const int left = static_cast<int>(std::floor(client.left() * m_zoom));
    const int top = static_cast<int>(std::floor(client.top() * m_zoom));
    const int right = static_cast<int>(std::ceil((client.right() + 1) * m_zoom));
    const int bottom = static_cast<int>(std::ceil((client.bottom() + 1) * m_zoom));
    return QRect(left, top, right - left, bottom - top);
}

QRect BiddingView::toClient(const QRect& widget) const {
    if (m_zoom == 1.0) return widget;
    const int left = static_cast<int>(std::floor(widget.left() / m_zoom));
    const int top = static_cast<int>(std::floor(widget.top() / m_zoom));
    const int right = static_cast<int>(std::ceil((widget.right() + 1) / m_zoom));
    const int bottom = static_cast<int>(std::ceil((widget.bottom() + 1) / m_zoom));
    return QRect(left, top, right - left, bottom - top);
}

void BiddingView::invalidate(const QRect& region) {
    // Only what lies in the view can be painted (a layout change may have made it smaller).
    const QRect part = region.intersected(QRect(QPoint(0, 0), clientSize()));
    if (part.isEmpty()) return;
    m_pending += part;
    update(toWidget(part));
}

void BiddingView::invalidateAll() {
    m_pending += QRect(QPoint(0, 0), clientSize());
    update();
}

void BiddingView::paintPending() {
    if (m_pending.isEmpty() || !isVisible()) return;
    QRegion widgetPart;
    for (const QRect& r : m_pending)
        widgetPart += toWidget(r);
    repaint(widgetPart);
}

bool BiddingView::isChildAt(const QPoint& point) const {
    return childAt(toWidget(QRect(point, QSize(1, 1))).topLeft()) != nullptr;
}

void BiddingView::paintEvent(QPaintEvent* event) {
    const QRect client(QPoint(0, 0), clientSize());
    QRegion dirty;
    for (const QRect& r : event->region())
        dirty += toClient(r);
    dirty &= client;
    paintView(m_backBuffer, {0, 0, client.width(), client.height()}, devicePixelRatioF() * m_zoom,
              dirty == QRegion(client) ? QRegion() : dirty);
    m_pending -= dirty;
    QPainter painter(this);
    if (m_zoom == 1.0) {
        painter.drawImage(QPoint(0, 0), m_backBuffer);
        return;
    }
    // The picture covers the view but for less than a pixel of zoom at its right and bottom.
    const QRectF picture(0, 0, client.width() * m_zoom, client.height() * m_zoom);
    painter.drawImage(picture, m_backBuffer);
    const QRegion rest = QRegion(rect()) - QRegion(picture.toAlignedRect());
    for (const QRect& r : rest)
        painter.fillRect(r, toQColor(colorValues[kColorWindowBackground].background));
}

void BiddingView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = pixelOf(event->position() / m_zoom);
    onPointerMove(p.x(), p.y());
}

void BiddingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = pixelOf(event->position() / m_zoom);
    onButtonDown(p.x(), p.y());
}

void BiddingView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = pixelOf(event->position() / m_zoom);
    onButtonUp(p.x(), p.y());
}

void BiddingView::wheelEvent(QWheelEvent* event) {
    // Touchpads turn in small steps: whole notches scroll, the rest waits for more.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= steps * kWheelNotch;
    if (steps != 0) onWheel(steps);
    event->accept();
}

void BiddingView::leaveEvent(QEvent*) {
    onPointerLeave();
}

void BiddingView::resizeEvent(QResizeEvent*) {
    discardBackBuffer();
    m_pending &= QRegion(QRect(QPoint(0, 0), clientSize()));
}

void BiddingView::childEvent(QChildEvent* event) {
    // The pointer entering a control leaves the view, though the view is told nothing of it.
    if (event->added()) event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

bool BiddingView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && watched->parent() == this) onPointerLeave();
    return QWidget::eventFilter(watched, event);
}
