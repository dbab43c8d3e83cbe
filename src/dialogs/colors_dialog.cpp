/*
 * Shows the colour table as a list and edits the selected entry's colours in place. The handler
 * passes dialog events to the plain functions, which work on the shared dialogState and
 * editor.colorList. A selection change stores the entry and copies its colours to the sample; a
 * later Edit click acts on that stored entry, so the selection must be handled first. A chosen
 * colour goes through the entry's pointer into the table, then to the sample and the settings, and
 * finally both windows are repainted.
 */
#include "dialogs/colors_dialog.h"

#include "dialogs/dialog_state.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "platform/dialog_window.h"
#include "platform/platform.h"
#include "view/layout.h"

#include <string>

namespace {

constexpr ColorRef kWhite = rgb(255, 255, 255);
constexpr ColorRef kBlack = rgb(0, 0, 0);

class ColorsHandler final : public DialogHandler {
  public:
    void onInit(DialogWindow& dialog) override { initColorsDialog(dialog); }
    void onCommand(DialogWindow& dialog, int control, int notification) override {
        onColorsCommand(dialog, control, notification);
    }
};

// List rows and table entries share one order, so a row number is a count of links from the head:
// 2 follows two links. A negative index or one past the end gives nullptr.
ColorEntry* entryAt(int index) {
    ColorEntry* entry = editor.colorList;
    for (int i = 0; entry && i < index; ++i)
        entry = entry->next;
    return index >= 0 ? entry : nullptr;
}

// The keys <NAME>_RED, <NAME>_GREEN and <NAME>_BLUE of `section`.
void writeColor(const char* section, const ColorEntry& entry, ColorRef color) {
    const struct {
        const char* suffix;
        int value;
    } parts[] = {{"_RED", redOf(color)}, {"_GREEN", greenOf(color)}, {"_BLUE", blueOf(color)}};
    // With rgb(255, 128, 0) the three keys receive 255, 128 and 0, each in a write of its own.
    for (const auto& part : parts)
        requestWriteSetting(section, (entry.name + part.suffix).c_str(), nullptr, part.value);
}

} // namespace

void showColorsDialog() {
    ColorsHandler handler;
    platform().runDialog(kColorsTemplate, handler);
}

void initColorsDialog(DialogWindow& dialog) {
    dialog.enableControl(kColorsEditBackground, false);
    dialog.enableControl(kColorsEditForeground, false);
    dialogState.sampleBackground = kWhite;
    dialogState.sampleForeground = kBlack;
    // dialogState outlives the dialog, so an earlier selection must be dropped here.
    dialogState.selectedEntry = nullptr;
    for (const ColorEntry* entry = editor.colorList; entry; entry = entry->next)
        dialog.addListItem(kColorsList, entry->name);
}

void onColorSelectionChanged(DialogWindow& dialog) {
    // Start from the defaults, or an entry lacking one of the colours would show the previous
    // entry's.
    dialogState.sampleBackground = kWhite;
    dialogState.sampleForeground = kBlack;
    ColorEntry* entry = entryAt(dialog.listSelection(kColorsList));
    dialogState.selectedEntry = entry;
    if (entry) {
        if (entry->background) dialogState.sampleBackground = *entry->background;
        if (entry->foreground) dialogState.sampleForeground = *entry->foreground;
    }
    dialog.enableControl(kColorsEditForeground, entry && entry->foreground);
    dialog.enableControl(kColorsEditBackground, entry && entry->background);
    dialog.invalidate();
}

void chooseColor(DialogWindow& dialog, int button) {
    ColorEntry* entry = dialogState.selectedEntry;
    if (!entry) return;
    const bool foreground = button == kColorsEditForeground;
    ColorRef* color = foreground ? entry->foreground : entry->background;
    // The button of a colour the entry does not have is disabled; there is nothing to change.
    if (!color) return;
    ColorRef chosen = *color;
    // When the chooser reports failure, the table, sample and settings all stay as they were.
    if (!platform().chooseColor(*color, dialogState.customColors, chosen)) return;
    *color = chosen;
    if (foreground) {
        dialogState.sampleForeground = chosen;
        writeColor("FOREGROUND_COLORS", *entry, chosen);
    } else {
        dialogState.sampleBackground = chosen;
        writeColor("BACKGROUND_COLORS", *entry, chosen);
        // Brushes are made from the background colours, so a new foreground does not need this.
        requestRebuildBrushes();
    }
    platform().invalidateRect(platform().clientRect());
    dialog.invalidate();
}

void onColorsCommand(DialogWindow& dialog, int control, int notification) {
    if (control == kColorsList) {
        if (notification == kNotifySelectionChanged) onColorSelectionChanged(dialog);
        return;
    }
    if (notification != kNotifyClicked) return;
    switch (control) {
    case kColorsEditBackground:
    case kColorsEditForeground:
        chooseColor(dialog, control);
        break;
    case kColorsDefaults:
        setDefaultColors();
        requestRebuildBrushes();
        // The sample holds copies of the colours, so it must be read again after the table is
        // reset.
        onColorSelectionChanged(dialog);
        invalidateView(true);
        break;
    case kColorsClose:
    case kColorsCancel:
        dialog.end(control);
        break;
    default:
        break;
    }
}
