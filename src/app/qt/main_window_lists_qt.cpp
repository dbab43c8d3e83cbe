// The list boxes of the card screens: the chooser's two lists and the conventions manager's
// list, made as children of the client area and kept with the other controls by number.
#include "app/qt/main_window_qt.h"

#include "platform/qt/resources_qt.h"
#include "platform/text.h"

#include <QListWidget>
#include <QPalette>
#include <QSignalBlocker>

namespace {

QListWidget* listBoxOf(QWidget* control) {
    return qobject_cast<QListWidget*>(control);
}

} // namespace

bool MainWindow::createListBox(int number, const Rect& where, bool multipleSelection) {
    destroyListBox(number);
    auto* box = new QListWidget(m_view);
    box->setObjectName(QString("control_%1").arg(number));
    box->setFont(zoomedControlFont());
    box->setSelectionMode(multipleSelection ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::SingleSelection);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setUniformItemSizes(true);
    // A disabled list (the read-only conventions manager) is still there to be read: its lines
    // stay dark grey on the list's own white instead of the style's faint grey on grey.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6d, 0x6d, 0x6d));
    box->setPalette(palette);
    // Only the user's changes are reported; the program's own selections are made with the
    // signals blocked, as a list box reports only what the user did.
    connect(box, &QListWidget::itemSelectionChanged, this, [this, number] { runCommand(number, number, 1); });
    box->show();
    m_controls[number] = box;
    placeControl(number, QRect(where.left, where.top, where.width(), where.height()));
    return true;
}

void MainWindow::destroyListBox(int number) {
    auto it = m_controls.find(number);
    if (it == m_controls.end() || !listBoxOf(it->second)) return;
    QWidget* box = it->second;
    m_controls.erase(it);
    m_places.erase(number);
    box->hide();
    box->deleteLater(); // it may be the sender of the notification being handled
}

bool MainWindow::listBoxExists(int number) {
    return listBoxOf(control(number)) != nullptr;
}

void MainWindow::clearListBox(int number) {
    if (QListWidget* box = listBoxOf(control(number))) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
}

int MainWindow::addListBoxLine(int number, std::string_view text) {
    QListWidget* box = listBoxOf(control(number));
    if (!box) return -1;
    const QSignalBlocker quiet(box);
    box->addItem(QString::fromStdString(toDisplayText(text)));
    return box->count() - 1;
}

void MainWindow::selectListBoxLine(int number, int line, bool selected) {
    QListWidget* box = listBoxOf(control(number));
    if (!box) return;
    const QSignalBlocker quiet(box);
    if (line < 0) {
        box->clearSelection();
        box->viewport()->update();
        return;
    }
    QListWidgetItem* item = box->item(line);
    if (!item) return;
    if (selected && box->selectionMode() == QAbstractItemView::SingleSelection) box->setCurrentItem(item);
    item->setSelected(selected);
    box->viewport()->update();
}

bool MainWindow::isListBoxLineSelected(int number, int line) {
    QListWidget* box = listBoxOf(control(number));
    QListWidgetItem* item = box ? box->item(line) : nullptr;
    return item && item->isSelected();
}

int MainWindow::listBoxSelection(int number) {
    QListWidget* box = listBoxOf(control(number));
    if (!box) return -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->isSelected()) return i;
    return -1;
}
