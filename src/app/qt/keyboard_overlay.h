// What the keyboard shows over the bidding view, drawn above the view's own picture so that
// the picture is exactly the same while nothing is shown: the focus ring on a continuation row
// and, for a moment, the line that says why a typed call changed nothing (or the keys of a
// call still being typed). The overlay lets the pointer through to the view.
#pragma once

#include <QString>
#include <QWidget>

class KeyboardOverlay : public QWidget {
    Q_OBJECT
  public:
    explicit KeyboardOverlay(QWidget* view);

    // The message line; an empty text takes it away.
    void setMessage(const QString& text);
    const QString& message() const { return m_message; }
    // Where the message line stands, in the view's coordinates; empty when none is shown.
    QRect messageRect() const;
    // Where the ring stands; empty when none is shown.
    QRect ringRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_message;
};
