// The convention card panel at the bottom of the viewer and of the card screens: a column of
// up to four rounded buttons stacked upwards from the bottom edge and, for a host, a row of up
// to four buttons below it. The buttons move between the card's pages (bidding view, card
// summary, defensive carding) and drive the card chooser and the conventions manager.
//
// Identities: the column buttons from the lowest up (columnButtonKey 0..3), the row buttons from
// the left (rowButtonKey 0..3).
// The layout is computed here from the state and a text measure; the painter draws what it
// says, and every paint records where the buttons lie for the pointer.
#pragma once

#include "cards/text_measure.h"
#include "platform/platform.h"
#include "view/hit_areas.h"
#include "view/pointer_keys.h"

#include <string>
#include <string_view>
#include <vector>

// The row buttons' identities follow their pointer keys (view/pointer_keys.h).
constexpr int kFirstRowButton = kFirstRowButtonKey;
constexpr int kPanelButtonHeight = 30;
constexpr int kPanelButtonStep = 35; // a button and the gap above it

// The four column texts and how many of them the state offers.
struct ColumnTexts {
    std::string slots[kPanelButtonCount];
    int count = 3;
};
ColumnTexts cardPanelColumnTexts();

// One button to draw: its identity, where, its text, and its colour entry (BUTTON, or
// MOUSE_OVER / MOUSE_DOWN under the pointer).
struct PanelButton {
    int identity = 0;
    Rect rect;
    std::string text;
    int color = 0;
};

// What the panel draws now, in drawing order (the row first), given the client area. Also
// records the drawn buttons' rectangles and the row's commands in the view's hit areas (which
// the paint pass empties before), so that the pointer hits exactly what is drawn.
std::vector<PanelButton> layoutCardPanel(const Rect& client, const TextWidth& largeTextWidth);

// The action of column button 0..3, run when the pointer is released on the pressed button.
void cardPanelButtonReleased(int identity);
