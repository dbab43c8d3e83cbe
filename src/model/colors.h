// The named display colours. Each colour value is a program-wide variable that the drawing
// code reads directly (colorValues[kColorPass].background fills a Pass); the entries of
// editor.colorList name them for the settings file and the colours dialog, in this order.
#pragma once

#include <cstdint>
#include <string>

// A colour as red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int red, int green, int blue) {
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
           (static_cast<ColorRef>(blue) << 16);
}
constexpr int redOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

enum ColorId {
    kColorWindowBackground,
    kColorPopupBackground,
    kColorPopupHeading,
    kColorButton,
    kColorTooltip,
    kColorMouseOver,
    kColorMouseDown,
    kColorAuction,
    kColorContinuation,
    kColorBidDefined,
    kColorPass,
    kColorDbl,
    kColorRdbl,
    kColorVul,
    kColorNotVul,
    kColorMaybeVul,
    kColorCount
};

struct ColorPair {
    ColorRef background = 0;
    ColorRef foreground = 0;
};

// The 32 colour variables.

struct ColorEntry {
    std::string name;               // also the stem of its settings keys
    ColorRef* foreground = nullptr; // refers to a colour variable
    ColorRef* background = nullptr;
    ColorEntry* next = nullptr;
};

// The entry names and default values, in list order.
struct ColorDefault {
    const char* name;
    ColorRef background;
    ColorRef foreground;
};
extern const ColorDefault kColorDefaults[kColorCount];

void addColorEntry(const char* name, ColorRef* background, ColorRef* foreground);
void setDefaultColors();
void buildColorTable();
void freeColorTable();
