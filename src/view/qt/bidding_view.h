// BiddingView: the bidding view's widget, the main window's client area. It is thin: it owns
// the back buffer and the part of itself waiting to be repainted, and hands every event to the
// view's handlers:
//
//   paint          paintView composes the dirty part in the back buffer, which is copied to the
//                  screen (only the dirty part reaches it)
//   mouse move     onPointerMove; press and release of the left button: onButtonDown/onButtonUp
//   leaving        onPointerLeave, also when the pointer enters one of the view's controls
//   wheel          onWheel
//   resize         the back buffer is dropped, and made again at the next paint
//
// Keys are not handled here: they go on to the main window. Positions are logical pixels; the
// back buffer has the widget's device pixel ratio, so that a scaled screen gets sharp text.
//
// Zoom: at a zoom z the view's own coordinates (the client area the handlers and painters
// see, the regions marked for repainting, the pointer) are the widget's divided by z, and the
// back buffer is drawn at z times the device pixel ratio: the picture is painted anew at that
// resolution, never scaled up from a smaller one.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

class BiddingView : public QWidget {
    Q_OBJECT
  public:
    explicit BiddingView(QWidget* parent);

    // The zoom factor (1 at 100 %); the caller lays out the view's controls for it.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }
    // The client area in the view's own coordinates.
    QSize clientSize() const;
    // A rectangle of the view's coordinates in the widget's, and one of the widget's in the
    // view's (both grown to whole pixels).
    QRect toWidget(const QRect& client) const;
    QRect toClient(const QRect& widget) const;

    // Marks a part of the view (or all of it) for repainting, without erasing anything.
    void invalidate(const QRect& region);
    void invalidateAll();
    // Paints the marked part at once.
    void paintPending();
    const QRegion& pendingRegion() const { return m_pending; }

    // Drops the back buffer; the next paint makes it again at the view's size and ratio.
    void discardBackBuffer() { m_backBuffer = QImage(); }
    const QImage& backBuffer() const { return m_backBuffer; }

    // Whether one of the view's visible child controls lies at the point.
    bool isChildAt(const QPoint& point) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QImage m_backBuffer;
    QRegion m_pending; // in the view's coordinates
    qreal m_zoom = 1.0;
    int m_wheelRemainder = 0; // eighths of a degree not yet turned into a notch
};
