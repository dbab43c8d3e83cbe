// The include list of the open system: the convention files (`+` lines) and the default
// convention card (`$` line) it includes, in the order they were added. The list owns its
// entries; freeTree() empties it.
#pragma once

#include <string_view>

constexpr int kIncludeNameLimit = 99;
constexpr int kIncludeTitleLimit = 51;

struct IncludeEntry {
    IncludeEntry* next = nullptr;
    char name[kIncludeNameLimit + 1] = {};   // file name, relative to its directory
    char title[kIncludeTitleLimit + 1] = {}; // the included system's name once loaded
    int isBaseCard = 0;                      // 1: convcards/default convcards, 0: conventions
};

// Appends an entry; nothing when `name` is longer than 99 bytes or memory runs out.
// Returns the new entry or nullptr.
IncludeEntry* addInclude(std::string_view name, int isBaseCard);
// Appends entries one after another as addInclude does, in time linear in their number: the
// end of the list is found once and kept. Use one only while nothing else changes the list
// (the loader, for the include lines of one file).
class IncludeAppender {
  public:
    IncludeEntry* add(std::string_view name, int isBaseCard);

  private:
    IncludeEntry** tail_ = nullptr;
};
// Frees every entry and empties editor.includeList.
void freeIncludeList();
int includeCount();
