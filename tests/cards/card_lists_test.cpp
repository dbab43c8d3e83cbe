/*
 * Checks how card files become list entries: reading a description from a file, scanning the two
 * card directories, and keeping the entries in linked lists. The tests write small files, run the
 * reader or the scan, and look entries up by position with cardListEntry. The lists are global,
 * and a new scan replaces what the default and own card lists held.
 */
#include "cards/card_lists.h"

#include "cards_fixture.h"

#include <algorithm>
#include <optional>

namespace {

class CardLists : public CardsTest {};

struct DescriptionCase {
    const char* name;
    std::string bytes;
    // An empty string means that the file was read but has no description; nullopt is kept for a
    // file that can't be opened.
    std::optional<std::string> expected;
};

TEST_F(CardLists, DescriptionIsTheTextBetweenTheFirstLinesBraces) {
    // Longer than the limit, so that 491 of the 600 characters remain.
    const std::string six(600, 'a');
    const DescriptionCase cases[] = {
        {"a name", "*00{Standard}=NYYYYYY\r\n", std::string("Standard")},
        {"no brace", "*00=NYYYYYY\r\n001C=NYYYYYY\r\n", std::string()},
        {"empty braces", "*00{}=NYYYYYY\r\n", std::string()},
        {"600 characters", "*00{" + six + "}=NYYYYYY\r\n", std::string(491, 'a')},
        {"a brace only on line 2", "*00=NYYYYYY\r\n*00{Later}\r\n", std::string()},
        {"a brace never closed ends with the line", "*00{Open end=N\r\nrest}", std::string("Open end=N")},
        {"a second { is a character", "x{a{b}c", std::string("a{b")},
        {"LF ends the line too", "*00{Unix\n}", std::string("Unix")},
        {"bytes above 127 are kept", "*00{Caf\xe9}", std::string("Caf\xe9")},
        {"an empty file", "", std::string()},
    };
    // The same file is overwritten for each case, and the case name labels a failure.
    for (const DescriptionCase& c : cases) {
        const std::string path = write("d.bss", c.bytes);
        EXPECT_EQ(readCardDescription(path), c.expected) << c.name;
    }
    EXPECT_EQ(readCardDescription((dir / "missing.bss").string()), std::nullopt);
}

TEST_F(CardLists, LongUtf8DescriptionIsCutWithoutSplittingACharacter) {
    // 490 ASCII bytes and then a two-byte character: byte 491 would split it.
    const std::string path = write("u.bss", "*00{" + std::string(490, 'a') + "\xc3\xa9xyz}");
    // A cut at 491 would keep the first byte of the two-byte character, so the whole character
    // goes and 490 bytes remain.
    EXPECT_EQ(readCardDescription(path), std::string(490, 'a'));
}

TEST_F(CardLists, ScanListsBssFilesOfBothDirectoriesWithDescriptions) {
    card(defaults() / "Acol.bss", "Acol");
    card(defaults() / "SAYC.BSS", "Standard American");
    write(defaults() / "notes.txt", "*00{Not a card}\r\n");
    // A directory whose name ends in .bss must not be listed as a card. SAYC.BSS above shows that
    // the extension matches in capitals too.
    fs::create_directories(defaults() / "folder.bss");
    write(own() / "Mine.bss", "*00=NYYYYYY\r\n");
    scanCardDirectories();

    ASSERT_EQ(cardListSize(kDefaultCardList), 2);
    EXPECT_EQ(cardListEntry(kDefaultCardList, 0)->path, (defaults() / "Acol.bss").string());
    EXPECT_EQ(cardListEntry(kDefaultCardList, 0)->description, "Acol");
    EXPECT_EQ(cardListEntry(kDefaultCardList, 1)->description, "Standard American");
    ASSERT_EQ(cardListSize(kOwnCardList), 1);
    // The reader gives an empty string for this file; the scan puts the placeholder text in its
    // place.
    EXPECT_EQ(cardListEntry(kOwnCardList, 0)->description, kNoDescription);
    EXPECT_EQ(cardListEntry(kOwnCardList, 0)->included, 0);
    // The entry has no row until a list box shows it, hence -1. Asking for a position equal to the
    // size gives null.
    EXPECT_EQ(cardListEntry(kOwnCardList, 0)->listIndex, -1);
    EXPECT_EQ(cardListEntry(kOwnCardList, 1), nullptr);

    // A missing directory and an empty name give empty lists; a new scan starts afresh.
    editor.cardDirectories[0] = (dir / "nowhere").string();
    editor.cardDirectories[1].clear();
    scanCardDirectories();
    EXPECT_EQ(cardListSize(kDefaultCardList), 0);
    EXPECT_EQ(cardListSize(kOwnCardList), 0);
}

TEST_F(CardLists, EntriesAreLinkedBothWaysAndFreedFromAnyPoint) {
    for (const char* name : {"a", "b", "c"})
        addCardListEntry(name, name, kConventionList, 1);
    CardListEntry* second = cardListEntry(kConventionList, 1);
    ASSERT_NE(second, nullptr);
    // With a, b and c added in order, b lies between the head and the tail.
    EXPECT_EQ(second->prev, cardLists[kConventionList].head);
    EXPECT_EQ(second->next, cardLists[kConventionList].tail);
    EXPECT_EQ(second->included, 1);
    // Frees c and cuts the link from b, so b can still be read.
    freeCardListChain(second->next);
    EXPECT_EQ(second->next, nullptr);
    // Frees a and b as well, so second must not be used after this; the checks read only the head
    // and tail.
    freeCardLists();
    EXPECT_EQ(cardLists[kConventionList].head, nullptr);
    EXPECT_EQ(cardLists[kConventionList].tail, nullptr);
}

} // namespace
