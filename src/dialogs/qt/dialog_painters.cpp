#include "dialogs/qt/dialog_painters.h"

#include "dialogs/colors_dialog.h"
#include "dialogs/define_dialog.h"
#include "dialogs/dialog_state.h"
#include "model/call_node.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "platform/qt/device_context.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_window_qt.h"
#include "view/qt/drawing.h"
#include "view/qt/paint_view.h"

#include <QPainter>

namespace {

// The prompt for the root stands in this band of the client area, centred.
constexpr int kPromptTop = 10;
constexpr int kPromptBottom = 54;

// Inside the sample box: the text 10 pixels below its top, the suit symbols 20 below that,
// the entry's name 5 pixels inside its bottom left corner.
constexpr int kSampleTextDrop = 10;
constexpr int kSuitDrop = 20;
constexpr int kSuitStep = 28;
constexpr int kNameInset = 5;

} // namespace

void installDialogPainters() {
    setDialogPainter(kDefineTemplate, paintDefineBand);
    setDialogPainter(kColorsTemplate, paintColorSample);
}

void paintDefineBand(TemplateDialog& dialog, QPainter& painter) {
    const CallNode* node = editor.defineNode;
    if (!node) return;
    DeviceContext dc(painter);
    const QRect size = dialog.unzoomed(dialog.rect());
    const Rect client{0, 0, size.width(), size.height()};
    if (node->isRoot()) {
        dc.selectFont(largeFont);
        dc.setTextColor(QColor(0, 0, 0));
        dc.drawText(QString::fromLatin1(kDefineRootPrompt), {0, kPromptTop, client.right, kPromptBottom},
                    Dt::Center | Dt::VCenter | Dt::SingleLine);
        return;
    }
    drawAuction(dc, client, AuctionBand::Define);
}

void paintColorSample(TemplateDialog& dialog, QPainter& painter) {
    QWidget* list = dialog.control(kColorsList);
    if (!list) return;
    DeviceContext dc(painter);
    dc.selectFont(largeFont);

    const QRect place = dialog.unzoomed(list->geometry());
    const int left = place.left();
    const int top = place.top() + place.height() + kSampleGap;
    const int right = left + kSampleWidth;
    const int bottom = top + kSampleHeight;
    const QBrush fill(toQColor(dialogState.sampleBackground));
    dc.selectBrush(&fill);
    dc.rectangle(left, top, right, bottom);

    const ColorEntry* entry = dialogState.selectedEntry;
    if (!entry) return;
    const int textTop = top + kSampleTextDrop;
    const QColor text = toQColor(dialogState.sampleForeground);
    dc.setTextColor(text);
    dc.drawText(QStringLiteral("Testing 123"), {left, textTop, right, bottom + kSampleTextDrop},
                Dt::Center | Dt::SingleLine);
    dc.selectFont(largeSuitFont);
    for (int strain = kStrainClubs; strain <= kStrainSpades; ++strain) {
        dc.setTextColor(suitColor(strain));
        dc.textOut(kSuitStep * (strain + 1), textTop + kSuitDrop, QString(QChar(suitGlyphs[strain])));
    }
    dc.selectFont(smallFont);
    dc.setTextColor(text);
    // Along the bottom of the box itself, inside its frame (lower, the name would run across
    // the frame's bottom edge).
    dc.drawText(entry->name, {left + kNameInset, textTop, right - kNameInset, bottom - kNameInset},
                Dt::Bottom | Dt::Left | Dt::SingleLine);
}
