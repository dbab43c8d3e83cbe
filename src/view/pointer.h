// Pointer interaction with the bidding view: the continuation rows, the auction's calls and the
// card panel's buttons behave as soft buttons. They light up under the pointer, stay lit while
// the left button is held, and act when the button comes up over the element where it went
// down. The keys live in the view's state (view/view_state.h; kNoKey: none), made by the named
// constructors of view/pointer_keys.h:
//
//   offeredHover/offeredPressed   a continuation row: rowLabelKey(row) for the whole row in the
//                                 viewer and for the label cell (the first 50 pixels) in the
//                                 editor; rowKey(row) for the rest of the row in the editor
//   auctionHover/auctionPressed   an auction call: auctionKey(round, seat)
//   cardButtonHover/Pressed       a card panel button: columnButtonKey(i) or rowButtonKey(i)
//
// Every handler hit-tests the continuation rows as they are laid out now and the other
// rectangles of the last paint (view/hit_areas.h), and calls invalidateView after each change
// of a key, so that the next paint shows the new state.
//
// What a completed click does:
//   label cell of a row           make the call
//   rest of a row                 editor: make the call and open the Define dialog;
//                                 viewer: the whole row makes the call
//   an earlier call of the auction go back to it
//   the current call              editor: the Define dialog (not for a call of an included
//                                 file); viewer: nothing
//   a card panel column button    its action (releaseCardPanelButton)
//   a card panel row button       its menu command
#pragma once

// The pointer moved to the client point (x, y); (-1, -1) stands for a pointer outside the view.
void onPointerMove(int x, int y);
// The pointer left the view: outside the client area, onto the frame or the menu bar, or onto
// one of the view's child controls.
void onPointerLeave();
// The left button went down or came up at (x, y).
void onButtonDown(int x, int y);
void onButtonUp(int x, int y);
// Looks again at what lies under the pointer where it is now, after a change of the view.
void refreshHover();
// The wheel turned over the view by `steps` notches (positive: away from the user, up the
// list): each notch scrolls the continuation list by three rows.
void onWheel(int steps);
