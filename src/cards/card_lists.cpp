/*
 * Reads the name out of card files and keeps the results in three doubly linked lists. A scan
 * first empties all three, then appends the readable files of the two card directories in the
 * order the directory search returns them. That order gives an entry its line number, so an entry
 * is found by counting from the head. Pointers to entries end with the next scan.
 */
#include "cards/card_lists.h"

#include "model/editor_state.h"
#include "platform/directory_search.h"
#include "platform/text.h"

#include <cstdio>
#include <new>

CardList cardLists[3];

std::optional<std::string> readCardDescription(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    bool inBraces = false;
    // A few bytes beyond the limit are read so that the cut below can keep a UTF-8 sequence
    // whole; the cut itself never keeps more than the limit.
    constexpr std::size_t kReadLimit = kCardDescriptionLimit + 3;
    // A byte below 32 ends the line, so CR, LF or a tab stops the reading even inside the braces.
    // fgetc returns bytes of 128 and more as positive numbers, so UTF-8 text passes.
    for (int c; (c = std::fgetc(file)) != EOF && c >= 32;) {
        if (!inBraces) {
            inBraces = c == '{';
            continue;
        }
        if (c == '}' || text.size() == kReadLimit) break;
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return std::string(cutText(text, kCardDescriptionLimit));
}

CardListEntry* addCardListEntry(std::string_view path, std::string_view description, int list, int included) {
    auto* entry = new (std::nothrow) CardListEntry;
    if (!entry) return nullptr;
    entry->path = path;
    entry->description = description.empty() ? std::string_view(kNoDescription) : description;
    entry->included = included;
    CardList& l = cardLists[list];
    entry->prev = l.tail;
    if (l.tail)
        l.tail->next = entry;
    else
        l.head = entry;
    l.tail = entry;
    return entry;
}

void freeCardListChain(CardListEntry* entry) {
    // The CardList is not touched here: a caller that passes its head must reset head and tail
    // afterwards, or they point at freed entries.
    if (entry && entry->prev) entry->prev->next = nullptr;
    while (entry) {
        CardListEntry* next = entry->next;
        delete entry;
        entry = next;
    }
}

void freeCardLists() {
    for (CardList& l : cardLists) {
        freeCardListChain(l.head);
        l = CardList{};
    }
}

void scanCardDirectories() {
    freeCardLists();
    for (int list : {kDefaultCardList, kOwnCardList}) {
        const std::string& dir = editor.cardDirectories[list];
        for (const std::string& name : findFilesWithExtension(dir, ".bss")) {
            const std::string path = dir.back() == '/' ? dir + name : dir + "/" + name;
            if (std::optional<std::string> description = readCardDescription(path))
                addCardListEntry(path, *description, list, 0);
        }
    }
}

CardListEntry* cardListEntry(int list, int line) {
    if (line < 0) return nullptr;
    CardListEntry* e = cardLists[list].head;
    for (; e && line > 0; --line)
        e = e->next;
    return e;
}

int cardListSize(int list) {
    int n = 0;
    for (const CardListEntry* e = cardLists[list].head; e; e = e->next)
        ++n;
    return n;
}
