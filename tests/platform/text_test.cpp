/*
 * Checks the text helpers against tables of written-out bytes. Limits count bytes, not characters,
 * and the inputs mix UTF-8 with Windows-1252, so what a byte of 80 or above means depends on its
 * neighbours. The two display conversions are tried one in each direction, and isMultiByteUtf8 is
 * held to the strict rules that tell the two encodings apart.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Text, CutNeverSplitsAUtf8Sequence) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::string euro = "\xE2\x82\xAC";     // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E"; // four bytes
    // The euro cases show the rule: "ab" plus the sign is five bytes, limits 3 and 4 both fall
    // inside the sign and go back to 2, and limit 5 keeps it whole.
    const Case cases[] = {
        {"short text kept", "abc", 5, "abc"},
        {"plain bytes cut at the limit", "abcdef", 4, "abcd"},
        {"two-byte sequence across the limit", "abc\xC3\xA9", 4, "abc"},
        {"two-byte sequence ending at the limit", "ab\xC3\xA9z", 4, "ab\xC3\xA9"},
        {"three-byte sequence cut after one byte", "ab" + euro, 3, "ab"},
        {"three-byte sequence cut after two bytes", "ab" + euro, 4, "ab"},
        {"three-byte sequence ending at the limit", "ab" + euro + "z", 5, "ab" + euro},
        {"four-byte sequence cut after three bytes", "a" + clef, 4, "a"},
        {"four-byte sequence ending at the limit", "a" + clef + "z", 5, "a" + clef},
        // Windows-1252 bytes that only look like the start of a sequence are cut where the limit falls.
        {"lone lead byte followed by ASCII", "ab\xE9t", 3, "ab\xE9"},
        {"continuation bytes without a lead", "a\x80\x80\x80\x80", 3, "a\x80\x80"},
        {"zero limit", "abc", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(cutText(c.text, c.limit)), c.expected);
    }
}

TEST(Text, CopyTextTerminatesWithinTheLimit) {
    char buffer[6];
    // With no zero byte in the buffer beforehand, the terminator after abcde can only come from
    // copyText. It takes the sixth byte, so the limit does not count it.
    std::memset(buffer, 'x', sizeof buffer);
    copyText(buffer, "abcdefgh", 5);
    EXPECT_STREQ(buffer, "abcde");
    copyText(buffer, "", 5);
    EXPECT_STREQ(buffer, "");
}

TEST(Text, CaseIsIgnoredForAsciiLettersOnly) {
    EXPECT_TRUE(equalsIgnoringCase("Strong", "sTRONG"));
    EXPECT_FALSE(equalsIgnoringCase("Strong", "Stron"));
    EXPECT_FALSE(equalsIgnoringCase("\xC9", "\xE9")); // Windows-1252 letters compare as they are
    EXPECT_TRUE(endsWithIgnoringCase("System.BSS", ".bss"));
    // The suffix is longer than the text, four bytes against three, and that alone must give
    // false.
    EXPECT_FALSE(endsWithIgnoringCase("bss", ".bss"));
}

TEST(Text, DisplayConversions) {
    struct Case {
        const char* name;
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"ASCII as it is", "1NT 15-17", "1NT 15-17"},
        {"Windows-1252 letter", "caf\xE9", "caf\xC3\xA9"},
        {"Windows-1252 euro and quotes", "\x80\x93\x94", "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D"},
        {"valid UTF-8 kept", "caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toDisplayText(c.stored), c.shown);
    }
    // Typed text is stored as Windows-1252 when every character fits, else as UTF-8.
    EXPECT_EQ(fromDisplayText("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    // The spade sign has no Windows-1252 byte, so the text stays UTF-8.
    EXPECT_EQ(fromDisplayText("\xE2\x99\xA0 spade"), "\xE2\x99\xA0 spade");
    // ASCII is valid UTF-8 too, but it holds no multi-byte sequence, so the answer is false.
    EXPECT_FALSE(isMultiByteUtf8("plain"));
    EXPECT_FALSE(isMultiByteUtf8("caf\xE9"));
    EXPECT_TRUE(isMultiByteUtf8("caf\xC3\xA9"));
    // Overlong and surrogate encodings are not UTF-8.
    EXPECT_FALSE(isMultiByteUtf8("\xC0\xAF"));
    EXPECT_FALSE(isMultiByteUtf8("\xED\xA0\x80"));
}
