// Pointer interaction with the view: hover and press feedback over the auction, the
// continuation rows and the card panel.
#pragma once

// Re-evaluates what lies under the pointer.
void refreshHover();
