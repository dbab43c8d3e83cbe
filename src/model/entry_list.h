// Singly linked lists of heap records chained through `next` (colour entries, include entries,
// lead holdings): each list owns its entries.
#pragma once

// Deletes every entry of the list that starts at `head` and leaves `head` empty.
template <typename Entry> void deleteEntryList(Entry*& head) {
    while (head) {
        Entry* next = head->next;
        delete head;
        head = next;
    }
}
