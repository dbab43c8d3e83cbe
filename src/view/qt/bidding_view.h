// The bidding view's widget: the main window's client area. It paints the view and hands pointer
// events and leaving to the view's handlers; it holds no logic of its own. Keys go on to the
// main window, which owns the keyboard table.
#pragma once

#include <QRegion>
#include <QWidget>

class BiddingView : public QWidget {
    Q_OBJECT
  public:
    explicit BiddingView(QWidget* parent);

    // A part of the client area to repaint at the next paint; paintPending() paints it now.
    void invalidate(const QRect& region);
    void invalidateAll();
    void paintPending();
    // The dirty part not yet painted.
    const QRegion& pendingRegion() const { return m_pending; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QRegion m_pending;
};
