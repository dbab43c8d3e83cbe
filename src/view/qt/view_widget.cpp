#include "view/qt/view_widget.h"

#include "view/pointer.h"
#include "view/qt/paint_view.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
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

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("view");
    // Every paint covers what it repaints: nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ViewWidget::invalidate(const QRect& region) {
    m_pending += region;
    update(region);
}

void ViewWidget::invalidateAll() {
    m_pending += rect();
    update();
}

void ViewWidget::paintNow() {
    if (!m_pending.isEmpty() && isVisible()) repaint(m_pending);
}

bool ViewWidget::isChildAt(const QPoint& point) const {
    return childAt(point) != nullptr;
}

void ViewWidget::paintEvent(QPaintEvent* event) {
    const QRect dirty = event->region().boundingRect().intersected(rect());
    paintView(m_backBuffer, {0, 0, width(), height()}, devicePixelRatioF(), dirty == rect() ? QRect() : dirty);
    m_pending -= event->region();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_backBuffer);
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = pixelOf(event->position());
    onPointerMove(p.x(), p.y());
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = pixelOf(event->position());
    onButtonDown(p.x(), p.y());
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = pixelOf(event->position());
    onButtonUp(p.x(), p.y());
}

void ViewWidget::wheelEvent(QWheelEvent* event) {
    // Touchpads turn in small steps: whole notches scroll, the rest waits for more.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= steps * kWheelNotch;
    if (steps != 0) onWheel(steps);
    event->accept();
}

void ViewWidget::leaveEvent(QEvent*) {
    onPointerLeave();
}

void ViewWidget::resizeEvent(QResizeEvent*) {
    discardBackBuffer();
}

void ViewWidget::childEvent(QChildEvent* event) {
    // The pointer entering a control leaves the view, though the view is told nothing of it.
    if (event->added()) event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

bool ViewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && watched->parent() == this) onPointerLeave();
    return QWidget::eventFilter(watched, event);
}
