// The keyboard beyond the keys of the command table: calls typed in the main window and the
// focus ring that walks the continuation list.
//
// Typing a call (a level and a strain, p, x, xx, d or r) makes it after the current position
// as a click on its row's label does; a call the list does not offer changes nothing, and a
// message says why for a moment. Page Down or Page Up puts a ring on the list's first row on
// the page; while it is shown the arrow keys and Page Up/Down move it (the list scrolls to keep
// it in view), Enter makes its call, Space makes the call and opens Define for it, and Escape
// takes the ring away. Without the ring every key keeps its meaning.
#pragma once

#include "model/call_entry.h"

#include <string>

struct CallNode;

enum class ListKey { PageUp, PageDown, Up, Down, Enter, Space, Escape };

struct KeyboardEntry {
    CallKeys keys;
    // The focus ring: shown, the row (its place in the whole list) and the position it belongs
    // to; any move to another position takes it away.
    bool ringShown = false;
    int ringPlace = 0;
    const CallNode* ringAt = nullptr;
    // The message that explains the last refusal (UTF-8); empty when none is due.
    std::string message;
};

extern KeyboardEntry keyboardEntry;

// A typed printable character: a call key is used, any other refused with the reason.
void onTypedCharacter(char c);
// The typist paused: a call that waited for another key is ended.
void onTypingPause();
// Backspace: true when it took back a key that waited (otherwise it is Up).
bool onTypedBackspace();
// The list keys; true when the ring took the key, false when it keeps its usual meaning.
bool onListKey(ListKey key);
// The ring's row on the page drawn last (an index of the offered-calls table); -1 when no
// ring is shown there.
int ringPageRow();
// The ring's place in the whole list while it is shown at the current position; -1 otherwise.
int ringPlaceShown();

// Makes `call` after the current position as a click on its row's label would: "" when it
// was made, otherwise why not.
std::string makeTypedCall(EnteredCall call);
