#include "view/qt/bidding_view.h"

#include "view/pointer.h"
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

void BiddingView::invalidate(const QRect& region) {
    // Only what lies in the view can be painted (a layout change may have made it smaller).
    const QRect part = region.intersected(rect());
    if (part.isEmpty()) return;
    m_pending += part;
    update(part);
}

void BiddingView::invalidateAll() {
    m_pending += rect();
    update();
}

void BiddingView::paintPending() {
    if (!m_pending.isEmpty() && isVisible()) repaint(m_pending);
}

bool BiddingView::isChildAt(const QPoint& point) const {
    return childAt(point) != nullptr;
}

void BiddingView::paintEvent(QPaintEvent* event) {
    const QRegion dirty = event->region().intersected(rect());
    paintView(m_backBuffer, {0, 0, width(), height()}, devicePixelRatioF(),
              dirty == QRegion(rect()) ? QRegion() : dirty);
    m_pending -= event->region();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_backBuffer);
}

void BiddingView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = pixelOf(event->position());
    onPointerMove(p.x(), p.y());
}

void BiddingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = pixelOf(event->position());
    onButtonDown(p.x(), p.y());
}

void BiddingView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = pixelOf(event->position());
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
    m_pending &= QRegion(rect());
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
