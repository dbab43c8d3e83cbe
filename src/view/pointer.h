// Pointer interaction with the view: hover and press feedback over the auction, the
// continuation rows and the card panel.
#pragma once

// Key state of a pointer event, as the window system reports it.
constexpr int kPointerLeftButton = 0x0001;
constexpr int kPointerRightButton = 0x0002;
constexpr int kPointerShift = 0x0004;
constexpr int kPointerControl = 0x0008;

// Re-evaluates what lies under the pointer.
void refreshHover();
// The pointer moved, or the left button went down or up, at client position (x, y).
void onPointerMove(int x, int y, int keys);
void onButtonDown(int x, int y, int keys);
void onButtonUp(int x, int y, int keys);
