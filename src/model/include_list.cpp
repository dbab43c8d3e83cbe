/*
 * Appends to and empties the linked list headed by editor.includeList; a one-off add walks it from
 * the head, while a kept appender resumes at the link where it last stopped.
 */
#include "model/include_list.h"

#include "model/editor_state.h"
#include "model/entry_list.h"
#include "platform/text.h"

#include <new>

IncludeEntry* addInclude(std::string_view name, int isBaseCard) {
    return IncludeAppender().add(name, isBaseCard);
}

IncludeEntry* IncludeAppender::add(std::string_view name, int isBaseCard) {
    // A 99-byte name still fits with its terminator; 100 bytes are refused before anything is
    // allocated.
    if (name.size() > static_cast<std::size_t>(kIncludeNameLimit)) return nullptr;
    auto* entry = new (std::nothrow) IncludeEntry;
    if (!entry) return nullptr;
    copyText(entry->name, name, kIncludeNameLimit);
    entry->isBaseCard = isBaseCard;
    if (!tail_) tail_ = &editor.includeList;
    while (*tail_)
        tail_ = &(*tail_)->next;
    *tail_ = entry;
    // This link lies inside the new entry, so an appender must not be used again after
    // freeIncludeList().
    tail_ = &entry->next;
    return entry;
}

void freeIncludeList() {
    deleteEntryList(editor.includeList);
    editor.loadingInclude = nullptr;
}

int includeCount() {
    int n = 0;
    for (IncludeEntry* e = editor.includeList; e; e = e->next)
        ++n;
    return n;
}
