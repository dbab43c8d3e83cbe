// The two card screens that replace the bidding view inside the main window:
//   the card chooser (cardScreen 1): list box 1124 with the default cards and list box 1125
//     with the player's own cards; the panel's buttons Cancel, Look for Other, Use and Show;
//   the conventions manager (cardScreen 2): list box 1126 with the convention files, the ones
//     the open card includes selected; editable in the host's Work mode and stand-alone,
//     read-only (disabled, only the included conventions) for the host's other modes.
// The screens' titles, labels and buttons are painted by the paint pass and the card panel.
#pragma once

#include "platform/command_ids.h"

constexpr int kDefaultCardListBox = kCmdCardList1;
constexpr int kOwnCardListBox = kCmdCardList2;
constexpr int kConventionListBox = 1126;

// A selection code counts lines of list box 1125 from this number on.
constexpr int kOwnCardCodeBase = 10000;

// The chooser's buttons, as cardChooserAction takes them.
constexpr int kChooserCancel = 0;
constexpr int kChooserLookForOther = 1;
constexpr int kChooserUse = 2;
constexpr int kChooserShow = 3;

void openCardChooser();
void closeCardChooser();
// The chooser's selection: the line of list box 1124, 10000 + the line of list box 1125, or
// -1 when nothing is selected or the chooser is not shown.
int selectedCard();
void cardChooserAction(int action);
// List box 1124 or 1125 reports a changed selection: a line chosen in one list leaves the
// other without a selection, and the panel follows (Use and Show need a selection).
void onCardListSelection(int listBox);

void openConventionsManager();
// Whether the manager lets the player change the selection: the host's Work mode, or no host.
bool conventionsEditable();
// Leaves the conventions manager; `discard` 0 saves a changed selection first (editable
// manager only), 1 drops it.
void closeConventionsManager(int discard);
