#include "view/qt/bidding_view.h"

#include "model/editor_state.h"
#include "platform/platform.h"
#include "view/pointer.h"
#include "view/qt/paint_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int keyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int keys = 0;
    if (buttons & Qt::LeftButton) keys |= kPointerLeftButton;
    if (buttons & Qt::RightButton) keys |= kPointerRightButton;
    if (modifiers & Qt::ShiftModifier) keys |= kPointerShift;
    if (modifiers & Qt::ControlModifier) keys |= kPointerControl;
    return keys;
}

} // namespace

BiddingView::BiddingView(QWidget* parent) : QWidget(parent) {
    setObjectName("view");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void BiddingView::invalidate(const QRect& region) {
    m_pending += region;
    update(region);
}

void BiddingView::invalidateAll() {
    m_pending += rect();
    update();
}

void BiddingView::paintPending() {
    if (!m_pending.isEmpty() && isVisible()) repaint(m_pending);
}

void BiddingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintView(painter, {0, 0, width(), height()});
    m_pending = QRegion();
}

void BiddingView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    onPointerMove(p.x(), p.y(), keyStateOf(event->buttons(), event->modifiers()));
}

void BiddingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    onButtonDown(p.x(), p.y(), keyStateOf(event->buttons(), event->modifiers()));
}

void BiddingView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    onButtonUp(p.x(), p.y(), keyStateOf(event->buttons(), event->modifiers()));
}

void BiddingView::leaveEvent(QEvent*) {
    // The pointer left the client area for the frame or the menu bar: the capture the view
    // holds while the pointer is over it ends here.
    if (editor.captureCount != 0) {
        platform().releaseMouseCapture();
        --editor.captureCount;
    }
}
