// Builds dialogs from templates given in dialog units. One horizontal unit is 1.5 pixels and
// one vertical unit 1.625 pixels (the base units 6 x 13 of the 8-point dialog font).
#pragma once

#include "platform/qt/resources_qt.h"

#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>
#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

// A template's multi-line edit. Text pasted or dropped into it passes through `fitInsertion`
// first (when set), so that an edit with a limit never takes in more than it keeps.
class PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<QString(const QString& inserted)> fitInsertion;

  protected:
    void insertFromMimeData(const QMimeData* source) override;
};

// Pixels of a rectangle given in dialog units, rounded as the dialog manager rounds.
QRect dialogUnitsToPixels(int x, int y, int width, int height);
// The dialogs' own font, the stand-in for the 8-point dialog font.
QFont dialogFont();
// The zoom the next dialogs are built at (1 = 100 %): their controls, font and own painting
// grow by it, while their handlers keep working in the template's unzoomed pixels.
void setDialogZoom(double zoom);
double dialogZoom();

// A dialog built from a template. Its buttons 1 (OK) and 2 (Cancel) end it with their own
// number as the result; every other button is handed to `onCommand`. Escape and the close
// box count as Cancel. With `handlesOkCancel` set, OK and Cancel (Escape, the close box) go
// to `onCommand` too, which then ends the dialog itself. `onPaint` paints the dialog's own
// client area, below its controls.
class TemplateDialog : public QDialog {
    Q_OBJECT
  public:
    TemplateDialog(const DialogResource& resource, QWidget* parent);
    // The control with that number, nullptr when there is none.
    QWidget* control(int id) const;
    // The controls that Tab reaches, in the order they stand on screen (row by row from the
    // top, left to right), which is the order Tab and Shift+Tab follow.
    const std::vector<QWidget*>& tabStops() const { return m_tabStops; }
    // The zoom the dialog was built at, and a rectangle of its client area between the
    // template's pixels (what handlers and painters use) and the widgets' zoomed ones.
    double zoom() const { return m_zoom; }
    QRect zoomed(const QRect& r) const;
    QRect unzoomed(const QRect& r) const;
    std::function<void(int)> onCommand;
    // Paints in the template's pixels: the painter is scaled by the zoom.
    std::function<void(QPainter&)> onPaint;
    bool handlesOkCancel = false;

  public Q_SLOTS:
    void reject() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_tabStops;
    double m_zoom = 1.0;
};

// Template `name` built as a dialog owned by `parent`; nullptr when there is no such template.
std::unique_ptr<TemplateDialog> buildDialog(const QString& name, QWidget* parent);
