#include "view/qt/paint_view.h"

#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/qt/resources_qt.h"

#include <QPainter>

namespace {

QColor toQColor(ColorRef c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

} // namespace

void paintView(QPainter& painter, const Rect& client) {
    const ColorPair& window = colorValues[kColorWindowBackground];
    painter.fillRect(QRect(client.left, client.top, client.width(), client.height()),
                     toQColor(window.background));

    painter.setFont(controlFont());
    painter.setPen(toQColor(window.foreground));
    const bool atRootPage0 =
        editor.current && editor.current == editor.root && editor.rootPage == kRootPageBidding;
    if (editor.cardScreen == kCardScreenNone && (editor.editorMode || atRootPage0)) {
        // Right-aligned to x 55 and x 315, top at 14, on a single line.
        painter.drawText(QRect(0, 14, 55, 86), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, "Vul:");
        painter.drawText(QRect(0, 14, 315, 86), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                         "Dealer:");
    }
    if (editor.editorMode)
        painter.drawText(QRect(400, 14, client.right - 400, 22),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, "Continuations:");
}
