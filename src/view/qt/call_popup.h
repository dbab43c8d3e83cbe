// The description pop-up: a 250-pixel box with a call's whole definition (label, condition
// square, qualifier or the included file's title, disposition, "Artificial", lengths, possible
// outcomes and description), drawn over the auction and the list while a call is hovered or
// pressed.
#pragma once

class DeviceContext;
struct Rect;

// The (round, seat) that asks for the pop-up of the hovered or pressed continuation row.
constexpr int kRowPopup = 1000;

// Draws the pop-up of the current auction's call at (round, seat), or, when the auction has
// no call there, of the hovered or pressed continuation row.
void drawCallPopup(DeviceContext& dc, const Rect& client, int round, int seat);
