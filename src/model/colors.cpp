/*
 * Keeps the colour values in a fixed array and, apart from it, a linked list of named entries that
 * point into it, so a write through an entry changes what readers of the array see.
 * buildColorTable fills both; freeColorTable deletes just the entries, and the values outlive
 * them. Building again without freeing first would append every name a second time.
 */
#include "model/colors.h"

#include "model/editor_state.h"
#include "model/entry_list.h"

#include <new>

ColorPair colorValues[kColorCount];

// Rows must follow ColorId, since one index serves this table and colorValues: PASS is row 10, as
// kColorPass is 10.
const ColorDefault kColorDefaults[kColorCount] = {
    {"WINDOW_BACKGROUND", rgb(0, 224, 224), rgb(0, 0, 0)},
    {"POPUP_BACKGROUND", rgb(255, 255, 255), rgb(0, 0, 0)},
    {"POPUP_HEADING", rgb(255, 255, 0), rgb(0, 0, 0)},
    {"BUTTON", rgb(0, 0, 128), rgb(224, 224, 64)},
    {"TOOLTIP", rgb(124, 204, 204), rgb(0, 0, 0)},
    {"MOUSE_OVER", rgb(192, 192, 192), rgb(0, 0, 0)},
    {"MOUSE_DOWN", rgb(124, 204, 204), rgb(0, 0, 0)},
    {"AUCTION", rgb(224, 224, 64), rgb(0, 0, 0)},
    {"CONTINUATION", rgb(212, 212, 255), rgb(0, 0, 0)},
    {"BID_DEFINED", rgb(255, 255, 255), rgb(0, 0, 0)},
    {"PASS", rgb(64, 224, 64), rgb(0, 0, 0)},
    {"DBL", rgb(224, 64, 64), rgb(0, 0, 0)},
    {"RDBL", rgb(64, 64, 224), rgb(0, 0, 0)},
    {"VUL", rgb(224, 64, 64), rgb(0, 0, 0)},
    {"NOT_VUL", rgb(255, 255, 255), rgb(0, 0, 0)},
    {"MAYBE_VUL", rgb(255, 196, 196), rgb(0, 0, 0)},
};

void addColorEntry(const char* name, ColorRef* background, ColorRef* foreground) {
    auto* entry = new (std::nothrow) ColorEntry;
    // Without memory the colour goes unlisted, but its value still gets its default.
    if (!entry) return;
    entry->name = std::string(name).substr(0, 99);
    entry->background = background;
    entry->foreground = foreground;
    ColorEntry** tail = &editor.colorList;
    while (*tail)
        tail = &(*tail)->next;
    *tail = entry;
}

void setDefaultColors() {
    for (int i = 0; i < kColorCount; ++i) {
        colorValues[i].background = kColorDefaults[i].background;
        colorValues[i].foreground = kColorDefaults[i].foreground;
    }
}

void buildColorTable() {
    for (int i = 0; i < kColorCount; ++i)
        addColorEntry(kColorDefaults[i].name, &colorValues[i].background, &colorValues[i].foreground);
    setDefaultColors();
}

void freeColorTable() {
    deleteEntryList(editor.colorList);
}
