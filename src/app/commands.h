// The command dispatcher of the main window, the four modes, the save question and the title.
#pragma once

#include "app/main_window.h"

#include <span>

// Flags of a command's menu item.
constexpr unsigned kItemChecked = 1;              // the item starts with its check mark
constexpr unsigned kItemGrayed = 2;               // the item starts grayed
constexpr unsigned kItemSeparatorBefore = 4;      // a separator line comes before the item
constexpr unsigned kItemAbsentInHostedViewer = 8; // no item while hosted in the modes 0 and 1

// A command button along the bottom of the client area: its text, left edge and width.
struct CommandButton {
    const char* text = nullptr; // nullptr: the command has no button
    int x = 0;
    int width = 0;
};

// How a command's key reaches it: while its button is enabled (a hidden button that is enabled
// still counts), or while its menu item is neither grayed nor checked. A key never does more
// than the button or the menu allows at that moment.
enum class KeyGate { Button, MenuItem };

// One command of the main window. Its button's control number is the command number.
struct Command {
    int number;
    const char* menu;   // the title of the menu holding the item; nullptr: no menu item
    const char* text;   // the item's text, with '&' before its mnemonic
    unsigned itemFlags; // kItemChecked, kItemGrayed, kItemSeparatorBefore
    const char* accelerators[2];
    CommandButton button;
    Key key; // Key::Other: no key of its own
    KeyGate keyGate;
    void (*run)(int number, int notification);
};

// Every command, in menu order.
std::span<const Command> commandTable();
// nullptr for an unknown number.
const Command* findCommand(int number);

// Carries out command `number` of the main window. `control` is the sending control's
// handle (0 for menus) and `notification` its notification code.
void onCommand(int number, long long control, int notification);
// -1 when there is nothing to save; otherwise the answer to the save question (6, 7, 2).
// A Yes whose save did not succeed (the save dialog cancelled, the file not written) answers
// Cancel, so that nothing unsaved is thrown away.
int askToSave();
// File > New: true when the system was replaced by an empty one, false when the user chose
// to keep it (Cancel in the save question). File > Open uses the result to stop as well.
bool newCommand();
