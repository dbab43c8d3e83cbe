/*
 * Turns a parsed template into Qt widgets at fixed places, with no layouts involved. buildDialog
 * loads the resource, and the TemplateDialog constructor creates the controls in template order,
 * converts each place from dialog units to whole pixels and then by the zoom, and connects the
 * buttons to done or onCommand. The zoom is a global copied when a dialog is constructed, so
 * setDialogZoom has to run before buildDialog and leaves open dialogs as they are.
 */
#include "platform/qt/dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include <algorithm>
#include <vector>

namespace {

// Dialog units to pixels: horizontal units are a quarter of the base width 6, vertical ones
// an eighth of the base height 13, rounded to the nearest pixel.
int horizontalPixels(int units) {
    // Integer division cuts toward zero, so half the divisor is added with the sign of the units:
    // 7 units give (42 + 2) / 4 = 11, and -7 give -11.
    return (units * 6 + (units >= 0 ? 2 : -2)) / 4;
}
int verticalPixels(int units) {
    // For example, 4 units are 6.5 pixels and give (52 + 4) / 8 = 7.
    return (units * 13 + (units >= 0 ? 4 : -4)) / 8;
}

// Returns a control owned by the dialog but not yet placed, or nullptr for a type it does not
// know, which the constructor skips. The multi-line test has to come before the plain edittext
// one, which would match those controls too.
QWidget* makeControl(const DialogControlResource& c, QDialog* dialog) {
    const QString& type = c.type;
    if (type == "ltext" || type == "ctext" || type == "rtext") {
        auto* label = new QLabel(c.text, dialog);
        label->setWordWrap(true);
        Qt::Alignment horizontal = type == "ctext"   ? Qt::AlignHCenter
                                   : type == "rtext" ? Qt::AlignRight
                                                     : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        return label;
    }
    if (type == "icon") {
        // An icon control takes the icon's own size, whatever the template says.
        auto* label = new QLabel(dialog);
        label->setPixmap(loadResourceIcon(c.text).pixmap(32, 32));
        // The fixed size is why the constructor only moves an icon and ignores the template's
        // width and height.
        label->setFixedSize(32, 32);
        return label;
    }
    if (type == "pushbutton" || type == "defpushbutton") {
        auto* button = new QPushButton(c.text, dialog);
        // Enter presses the button that has the focus, and otherwise the default button.
        button->setDefault(type == "defpushbutton");
        button->setAutoDefault(true);
        return button;
    }
    if (type == "edittext" && c.styles.contains("multiline")) {
        auto* edit = new PlainTextEdit(c.text, dialog);
        // Tab moves on to the next control; Enter is a line break.
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return edit;
    }
    if (type == "edittext") return new QLineEdit(c.text, dialog);
    if (type == "checkbox") return new QCheckBox(c.text, dialog);
    // Radio buttons are siblings under the dialog, so Qt treats all those of one template as a
    // single exclusive group, even where group boxes seem to divide them.
    if (type == "autoradiobutton") return new QRadioButton(c.text, dialog);
    if (type == "combobox") {
        auto* box = new QComboBox(dialog);
        // The template's height includes the opened list; the list shows ten lines.
        box->setMaxVisibleItems(10);
        return box;
    }
    if (type == "listbox") {
        auto* list = new QListWidget(dialog);
        list->setSelectionMode(c.styles.contains("multiple") ? QAbstractItemView::MultiSelection
                                                             : QAbstractItemView::SingleSelection);
        // A horizontal bar would take height from the rows, which fitWholeRows does not allow for.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return list;
    }
    if (type == "groupbox") return new QGroupBox(c.text, dialog);
    return nullptr;
}

// A list box shows whole rows only: it is made as much shorter than its template says as
// keeps the last row from being cut (the rows are the dialog font's, one item high).
void fitWholeRows(QListWidget* list) {
    // The list is still empty and has no row to measure, so a sample row is added and taken out
    // again. takeItem hands the item over, hence the delete. The list must already have its
    // template height: with 95 pixels, a frame of 2 and rows of 14, 93 / 14 = 6 rows fit and the
    // height becomes 86.
    list->addItem(QStringLiteral("X"));
    const int row = list->sizeHintForRow(0);
    delete list->takeItem(0);
    const int frame = 2 * list->frameWidth();
    const int rows = row > 0 ? (list->height() - frame) / row : 0;
    if (rows > 0) list->resize(list->width(), rows * row + frame);
}

// Controls whose tops lie closer than this (in vertical dialog units) stand in one row.
constexpr int kRowTolerance = 8;

// A control that Tab can reach, with its place in dialog units, so that the grouping into rows
// does not depend on the zoom.
struct Placed {
    QWidget* widget;
    int x;
    int y;
};

// Tab and Shift+Tab go through the controls in the order they stand on screen: row by row from
// the top, left to right in a row, whatever the order of the template.
std::vector<QWidget*> orderTabsByPlace(std::vector<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.y < b.y; });
    for (std::size_t start = 0; start < placed.size();) {
        std::size_t end = start + 1;
        // Each top is compared with the first one of the row, not with its neighbour, so a row
        // cannot creep downward: of the tops 10, 16 and 20, the first two form a row and 20 starts
        // the next.
        while (end < placed.size() && placed[end].y - placed[start].y < kRowTolerance)
            ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start),
                         placed.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Placed& a, const Placed& b) { return a.x < b.x; });
        start = end;
    }
    std::vector<QWidget*> order;
    for (const Placed& p : placed) {
        if (!order.empty()) QWidget::setTabOrder(order.back(), p.widget);
        order.push_back(p.widget);
    }
    return order;
}

} // namespace

// Without a filter, or when the data holds no text, the insertion goes through unchanged.
// Otherwise only the filtered plain text is inserted, and any other format in the source is
// dropped.
void PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!fitInsertion || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData fitted;
    fitted.setText(fitInsertion(source->text()));
    QPlainTextEdit::insertFromMimeData(&fitted);
}

// Width and height are rounded by themselves, not as a difference of edges: x 1 and width 1 give 2
// + 2 = 4 as the right edge, although 2 units alone give 3.
QRect dialogUnitsToPixels(int x, int y, int width, int height) {
    return QRect(horizontalPixels(x), verticalPixels(y), horizontalPixels(width), verticalPixels(height));
}

QFont dialogFont() {
    QFont font("Liberation Sans");
    // A size in pixels, unlike one in points, does not change with the screen's resolution, so the
    // text keeps its proportion to the controls.
    font.setPixelSize(11);
    return font;
}

namespace {
double gDialogZoom = 1.0;
} // namespace

void setDialogZoom(double zoom) {
    // A zoom of zero or less falls back to 1, which also keeps unzoomed from dividing by zero.
    gDialogZoom = zoom > 0 ? zoom : 1.0;
}
double dialogZoom() {
    return gDialogZoom;
}

// Scales the edges rather than the size, so that rectangles that touch still touch. At 1.5, one
// spanning 0 to 5 ends at 8, just where its neighbour starting at 5 begins. The corner passed to
// QRect is inclusive, hence the -1.
QRect TemplateDialog::zoomed(const QRect& r) const {
    if (m_zoom == 1.0) return r;
    const auto z = [this](int v) { return static_cast<int>(std::lround(v * m_zoom)); };
    return QRect(QPoint(z(r.left()), z(r.top())),
                 QPoint(z(r.left() + r.width()) - 1, z(r.top() + r.height()) - 1));
}

// Undoes zoomed exactly for zooms of 1 and above: at 1.5, 5 becomes 8 and 8 / 1.5 rounds back to
// 5. Below 1 pixels can be lost: at 0.5, 1 stays 1 but comes back as 2.
QRect TemplateDialog::unzoomed(const QRect& r) const {
    if (m_zoom == 1.0) return r;
    const auto u = [this](int v) { return static_cast<int>(std::lround(v / m_zoom)); };
    return QRect(QPoint(u(r.left()), u(r.top())),
                 QPoint(u(r.left() + r.width()) - 1, u(r.top() + r.height()) - 1));
}

TemplateDialog::TemplateDialog(const DialogResource& resource, QWidget* parent)
    : QDialog(parent), m_zoom(gDialogZoom) {
    setWindowTitle(resource.caption);
    QFont font = dialogFont();
    font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * m_zoom)));
    // Set before any control is made, because the children inherit it and both the combo box
    // height and the list row height are measured with it.
    setFont(font);
    setModal(true);
    const QRect frame = zoomed(dialogUnitsToPixels(0, 0, resource.width, resource.height));
    setFixedSize(frame.size());
    std::vector<Placed> tabStops;
    for (const DialogControlResource& c : resource.controls) {
        QWidget* widget = makeControl(c, this);
        if (!widget) continue;
        // Disabled controls are listed too, so whoever uses the list has to check their state.
        if (widget->focusPolicy() & Qt::TabFocus) tabStops.push_back({widget, c.x, c.y});
        const QRect place = zoomed(dialogUnitsToPixels(c.x, c.y, c.width, c.height));
        if (c.type == "icon")
            widget->move(place.topLeft());
        else if (c.type == "combobox")
            widget->setGeometry(place.x(), place.y(), place.width(), widget->sizeHint().height());
        else
            widget->setGeometry(place);
        if (auto* list = qobject_cast<QListWidget*>(widget); list && !c.styles.contains("nointegralheight"))
            fitWholeRows(list);
        // Controls with a negative number cannot be reached through control(). If a number occurs
        // twice, the later control is the one found.
        if (c.id >= 0) {
            widget->setObjectName(QString("control_%1").arg(c.id));
            m_controls[c.id] = widget;
        }
        if (c.styles.contains("disabled")) widget->setEnabled(false);
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            const int id = c.id;
            connect(radio, &QRadioButton::clicked, this, [this, id] {
                if (onCommand) onCommand(id);
            });
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id] {
                // The flag and onCommand are read at the click, not here, so they can be set after
                // construction.
                if ((id == 1 || id == 2) && !handlesOkCancel)
                    done(id);
                else if (onCommand)
                    onCommand(id);
            });
        }
    }
    m_tabStops = orderTabsByPlace(std::move(tabStops));
}

QWidget* TemplateDialog::control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// QDialog calls this for Escape and the close box. The base version would end with 0, whereas
// done(2) gives the same result as the Cancel button. When the handler takes Cancel itself, the
// dialog stays open until it calls done.
void TemplateDialog::reject() {
    if (handlesOkCancel && onCommand)
        onCommand(2);
    else
        done(2);
}

void TemplateDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!onPaint) return;
    QPainter painter(this);
    painter.scale(m_zoom, m_zoom);
    onPaint(painter);
}

// The returned pointer deletes the dialog, so it has to go before the parent, which would
// otherwise delete its child first.
std::unique_ptr<TemplateDialog> buildDialog(const QString& name, QWidget* parent) {
    DialogResource resource;
    if (!loadDialogResource(name, resource)) return nullptr;
    return std::make_unique<TemplateDialog>(resource, parent);
}
