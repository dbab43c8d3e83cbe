// The files that the card chooser and the conventions manager list: the default cards, the
// player's own cards and the convention files, each with the description read from the
// first line of its file.
//
// A card or convention file starts with its root line, whose braces hold the system's name:
//
//     *00{Acol with weak twos}=NYYYYYY...
//
// and that name is what the lists show. The lists own their entries; each entry owns its
// texts. Lists 0 and 1 live from one scan to the next, list 2 while the manager is shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

constexpr int kDefaultCardList = 0;
constexpr int kOwnCardList = 1;
constexpr int kConventionList = 2;

// Bytes of a description that readCardDescription keeps.
constexpr int kCardDescriptionLimit = 491;
constexpr const char* kNoDescription = "No description available";

struct CardListEntry {
    std::string path;        // how the file is opened (see the chooser and the manager)
    std::string description; // never empty: kNoDescription stands in for none
    int included = 0;        // conventions only: the open card includes the file
    int listIndex = -1;      // line in the manager's list box; -1 until shown there
    CardListEntry* next = nullptr;
    CardListEntry* prev = nullptr;
};

struct CardList {
    CardListEntry* head = nullptr;
    CardListEntry* tail = nullptr;
};

// [0] default cards, [1] the player's own cards, [2] conventions.
extern CardList cardLists[3];

// The text between the braces at the start of the file's first line, at most 491 bytes; an
// empty text when the line holds no brace. Nothing when the file cannot be opened.
std::optional<std::string> readCardDescription(const std::string& path);

// Appends an entry to cardLists[list] with copies of the texts (kNoDescription for an empty
// description) and listIndex -1. Returns it, or nullptr when memory ran out (nothing added).
CardListEntry* addCardListEntry(std::string_view path, std::string_view description, int list, int included);
// Frees `entry` and every entry after it, cutting them off the entry before.
void freeCardListChain(CardListEntry* entry);
// Frees all three lists and leaves them empty.
void freeCardLists();
// Rebuilds lists 0 and 1 from the two directories (and empties list 2).
void scanCardDirectories();

// Entry number `line` of a list counted from 0, nullptr when there is none.
CardListEntry* cardListEntry(int list, int line);
int cardListSize(int list);
