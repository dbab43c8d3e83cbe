/*
 * Checks the two forms of an edited text and how an edit is fitted to a size limit. The display
 * form is UTF-8 with \n; the stored form has \r\n and is Windows-1252 if every character fits,
 * else UTF-8 throughout. fitEditedText takes and returns display text but measures the limit in
 * stored bytes, so one added character can change the cost of the whole text.
 */
#include "platform/edit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
const std::string eAcute = "\xC3\xA9"; // fits Windows-1252 as one byte
const std::string lSlash = "\xC5\x82"; // does not: the text is then kept as UTF-8
// One character of four bytes in UTF-8, to show a cut that would fall inside it: with a limit of
// 7, "a" and two clefs need 9 bytes, so only one clef stays and 5 bytes are used.
const std::string clef = "\xF0\x9D\x84\x9E";
} // namespace

TEST(EditText, StoredFormFollowsTheTextRule) {
    EXPECT_EQ(storedEditText("caf" + eAcute, false), "caf\xE9");
    EXPECT_EQ(storedEditText("caf" + eAcute + " " + lSlash, false), "caf" + eAcute + " " + lSlash);
    EXPECT_EQ(storedEditText("one\ntwo", true), "one\r\ntwo");
    EXPECT_EQ(displayEditText("one\r\ntwo\rthree", true), "one\ntwo\nthree");
    EXPECT_EQ(displayEditText("caf\xE9", false), "caf" + eAcute);
    // A byte that Windows-1252 leaves undefined comes back as that byte.
    EXPECT_EQ(storedEditText(displayEditText("a\x81z", false), false), "a\x81z");
}

TEST(EditText, AChangeIsKeptWithinTheLimitOfStoredBytes) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::size_t limit;
        bool multiLine;
        std::string kept;
        // A byte offset into the kept display text, not the stored one: after "abcd" and é it is
        // 6, though only 5 bytes are stored.
        std::size_t cursor;
    };
    const Case cases[] = {
        {"typing within the limit", "abc", "abcd", 5, false, "abcd", 4},
        {"typing at the limit is refused", "abcde", "abcdex", 5, false, "abcde", 5},
        {"typing in the middle at the limit", "abcde", "abXcde", 5, false, "abcde", 2},
        {"a long paste is cut", "ab", "ab0123456789", 5, false, "ab012", 5},
        {"a paste in the middle is cut there", "abyz", "ab0123yz", 6, false, "ab01yz", 4},
        {"deleting always goes through", "abcdef", "abdef", 3, false, "abdef", 2},
        {"a paste over a selection", "abcd", "a01234d", 4, false, "a01d", 3},
        {"a Windows-1252 letter counts one byte", "abcd", "abcd" + eAcute, 5, false, "abcd" + eAcute, 6},
        // One character outside Windows-1252 turns the whole text into UTF-8.
        {"a letter outside Windows-1252 that would overflow", "abc" + eAcute, "abc" + eAcute + lSlash, 5,
         false, "abc" + eAcute, 5},
        {"a paste is never cut inside a character", "a", "a" + clef + clef, 7, false, "a" + clef, 5},
        {"a line break counts two bytes", "abc", "abc\n", 4, true, "abc", 3},
        {"a line break that fits", "ab", "ab\n", 4, true, "ab\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects 999, so a cursor that is left unset fails the test.
        std::size_t cursor = 999;
        EXPECT_EQ(fitEditedText(c.before, c.after, c.limit, c.multiLine, &cursor), c.kept);
        EXPECT_EQ(cursor, c.cursor);
    }
}

TEST(EditText, FiveHundredCharactersPastedIntoTheDescription) {
    std::string paste;
    for (int i = 0; i < 300; ++i)
        paste += eAcute + lSlash; // 600 characters, all two bytes in UTF-8
    // The limit is odd and each character takes two bytes, so the last byte stays unused: 249
    // characters, 498 bytes. The cursor argument may be null.
    const std::string kept = fitEditedText("", paste, 499, true, nullptr);
    EXPECT_EQ(storedEditText(kept, true).size(), 498u);
    EXPECT_EQ(kept, paste.substr(0, 498));
}
