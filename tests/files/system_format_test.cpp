/*
 * Checks the text format piece by piece on strings in memory, without a file. Text is first cut
 * into numbered lines, the first character of a line tells its kind, and a parser then fills a
 * CallLine or CardingLine or gives the reason for refusing it. Parsing a carding line changes no
 * agreements; applyCardingLine does that in a second step, on global state, which is why only
 * those tests need a fixture that resets it. Descriptions and carding text are also followed in
 * the other direction, from memory to the written form.
 */
#include "files/system_format.h"

#include "model/carding.h"
#include "model/editor_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects each line with its number. The number is asked for right after next, while it still
// belongs to the line just returned, and the text is copied so that the result does not depend on
// the caller's buffer.
std::vector<std::pair<int, std::string>> readLines(std::string_view text) {
    LineReader reader(text);
    std::vector<std::pair<int, std::string>> out;
    std::string_view line;
    while (reader.next(line))
        out.emplace_back(reader.lineNumber(), std::string(line));
    return out;
}

} // namespace

TEST(LineReader, SplitsAtLineEndsSkipsEmptyLinesAndCountsLines) {
    using Lines = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(readLines("a\r\nb\r\n"), (Lines{{1, "a"}, {2, "b"}}));
    EXPECT_EQ(readLines("a\nb"), (Lines{{1, "a"}, {2, "b"}})) << "LF alone ends a line; the last needs none";
    EXPECT_EQ(readLines("a\r\n\r\n\n\nb\r\n"), (Lines{{1, "a"}, {5, "b"}})) << "empty lines are skipped";
    EXPECT_EQ(readLines("ab\rcd\r\ne"), (Lines{{1, "ab"}, {2, "e"}}))
        << "a CR ends the line, the rest is ignored";
    // The length 8 is needed because the constructor would otherwise stop at the NUL and the
    // reader would never see it.
    EXPECT_EQ(readLines(std::string("ab\0cd\r\ne", 8)), (Lines{{1, "ab"}, {2, "e"}})) << "so does a NUL";
}

TEST(LineReader, LongLineFallsApartIntoPiecesOf998Bytes) {
    // The first line has 1001 bytes, so it gives a piece of 998 and a piece of 3. Both carry
    // number 1, since numbers count lines of the file and not pieces.
    std::string text(998, 'a');
    text += "bcd\r\nx\r\n";
    auto lines = readLines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].second, std::string(998, 'a'));
    EXPECT_EQ(lines[1], (std::pair<int, std::string>{1, "bcd"})) << "the rest of the same line of the file";
    EXPECT_EQ(lines[2].first, 2);

    // 997 bytes and CR fill a piece exactly; the LF left over is an empty piece.
    EXPECT_EQ(readLines(std::string(997, 'a') + "\r\n"), (decltype(lines){{1, std::string(997, 'a')}}));
}

// Wherever the first CR, LF or NUL stands, before, inside or after a block the reader scans at
// once, the line ends there; after a CR or a NUL the rest of the piece up to its LF goes.
TEST(LineReader, ALineEndsAtItsFirstCrLfOrNulWhereverItStands) {
    using Lines = std::vector<std::pair<int, std::string>>;
    for (std::size_t at = 0; at < 70; ++at) {
        for (char end : {'\r', '\n', '\0'}) {
            // The byte is printed as a number because CR, LF and NUL would not be readable in a
            // message.
            SCOPED_TRACE(testing::Message() << "at " << at << ", byte " << int(end));
            // Adding a char appends it even when it is NUL, so that byte really stands in the
            // text.
            std::string text = std::string(at, 'x') + end + "yy\n" + std::string(at, 'z');
            Lines expected;
            if (at > 0) expected.push_back({1, std::string(at, 'x')});
            if (end == '\n') expected.push_back({2, "yy"});
            if (at > 0) expected.push_back({end == '\n' ? 3 : 2, std::string(at, 'z')});
            EXPECT_EQ(readLines(text), expected);
        }
    }
}

// One line and the fields it must give. Fields that a line does not carry are expected at their
// defaults: disposition 0 and lengths 0 to 8. The generic flag comes last with a default, so that
// only rows with the mark have to name it.
struct AcceptedLine {
    std::string line;
    int weOpen, dealer, vul;
    std::string path; // calls as "level/strain{qualifier}" joined by spaces
    const char* name; // nullptr: no name group
    int artificial;
    const char* outcomes;
    int disposition, minLength, maxLength;
    std::string description;
    bool generic = false;
};

// Puts a path into one comparable string. A Pass, Double or Redouble has level 0 and strain 1, 2
// or 3, so the calls pDr give 0/1 0/2 0/3. The path of a root line is empty.
std::string describePath(const CallLine& c) {
    std::string out;
    for (const CallToken& t : c.path) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.level) + "/" + std::to_string(t.strain);
        if (!t.qualifier.empty()) out += "{" + std::string(t.qualifier) + "}";
    }
    return out;
}

TEST(CallLineFormat, AcceptedLinesGiveTheirFields) {
    const std::string q50(50, 'q');
    const std::string longDescription(600, 'd');
    // In 001C=YYYYYYY508Strong the digits 00 are dealer and vulnerability, 1C is the path, the
    // first Y is the artificial mark, six more are the outcomes, 5 is the disposition and 0 and 8
    // are the lengths. Notrump has no lengths, so in 001N=NYYYYYY2x the text starts right after
    // the 2. In 001H=NYYYYYY552 the maximum 2 is below the minimum 5 and is raised to 5. The
    // disposition letter E is 14, and of two name groups the last one counts.
    const AcceptedLine cases[] = {
        {"001C=YYYYYYY508Strong", 1, 0, 0, "1/0", nullptr, 1, "YYYYYY", 5, 0, 8, "Strong"},
        {"001c1d=NYNYNYN105x", 1, 0, 0, "1/0 1/1", nullptr, 0, "YNYNYN", 1, 0, 5, "x"},
        {"*00{Demo}=NYYYYYYStrong club", 0, 0, 0, "", "Demo", 0, "YYYYYY", 0, 0, 8, "Strong club"},
        {"=NYYYYYY", 1, 0, 0, "", nullptr, 0, "YYYYYY", 0, 0, 8, ""},
        {"*00=NYYYYYY", 0, 0, 0, "", nullptr, 0, "YYYYYY", 0, 0, 8, ""},
        {"001N=NYYYYYY2x", 1, 0, 0, "1/4", nullptr, 0, "YYYYYY", 2, 0, 8, "x"},
        {"001H=NYYYYYY5552", 1, 0, 0, "1/2", nullptr, 0, "YYYYYY", 5, 5, 5, "2"},
        {"001H=NYYYYYY552", 1, 0, 0, "1/2", nullptr, 0, "YYYYYY", 5, 5, 5, ""},
        {"001H=NYYYYYY551", 1, 0, 0, "1/2", nullptr, 0, "YYYYYY", 5, 5, 5, ""},
        {"001S=NYYYYYYE00", 1, 0, 0, "1/3", nullptr, 0, "YYYYYY", 14, 0, 0, ""},
        {"001C{x}1H=NYYYYYY012", 1, 0, 0, "1/0{x} 1/2", nullptr, 0, "YYYYYY", 0, 1, 2, ""},
        {"00{x}1C=NYYYYYY012", 1, 0, 0, "1/0", "x", 0, "YYYYYY", 0, 1, 2, ""},
        {"00{a}{b}=NYYYYYY", 1, 0, 0, "", "b", 0, "YYYYYY", 0, 0, 8, ""},
        {"001C{a=b}=NYYYYYY008", 1, 0, 0, "1/0{a=b}", nullptr, 0, "YYYYYY", 0, 0, 8, ""},
        {"?*68pDr=NYYYYYYRedoubled", 0, 6, 8, "0/1 0/2 0/3", nullptr, 0, "YYYYYY", 0, 0, 8, "Redoubled",
         true},
        {"001C1H1H=NYYYYYY008", 1, 0, 0, "1/0 1/2 1/2", nullptr, 0, "YYYYYY", 0, 0, 8, ""},
        {"517N=NYYYYYY3{not a group", 1, 5, 1, "7/4", nullptr, 0, "YYYYYY", 3, 0, 8, "{not a group"},
        {"001C{" + q50 + "}=NYYYYYY008", 1, 0, 0, "1/0{" + q50 + "}", nullptr, 0, "YYYYYY", 0, 0, 8, ""},
        {"001C=NYYYYYY008" + longDescription, 1, 0, 0, "1/0", nullptr, 0, "YYYYYY", 0, 0, 8,
         longDescription.substr(0, 503)},
    };
    // Used again for every row, so a path, name or mark left over from the line before would show
    // as a wrong field.
    CallLine c;
    for (const AcceptedLine& e : cases) {
        SCOPED_TRACE(e.line);
        const char* reason = nullptr;
        ASSERT_TRUE(parseCallLine(e.line, c, reason)) << reason;
        EXPECT_EQ(c.weOpen, e.weOpen);
        EXPECT_EQ(c.dealer, e.dealer);
        EXPECT_EQ(c.vul, e.vul);
        EXPECT_EQ(describePath(c), e.path);
        EXPECT_EQ(c.hasName, e.name != nullptr);
        if (e.name) {
            EXPECT_EQ(c.name, e.name);
        }
        EXPECT_EQ(c.artificial, e.artificial);
        // Exactly six characters are taken, so the array is not required to end in a NUL.
        EXPECT_EQ(std::string(c.outcomes, 6), e.outcomes);
        EXPECT_EQ(c.disposition, e.disposition);
        EXPECT_EQ(c.minLength, e.minLength);
        EXPECT_EQ(c.maxLength, e.maxLength);
        EXPECT_EQ(c.description, e.description);
        EXPECT_EQ(c.genericMark, e.generic);
    }
}

TEST(CallLineFormat, RejectedLinesNameTheirRule) {
    const std::string q51 = "001C{" + std::string(51, 'q') + "}=NYYYYYY008";
    // Several rows sit just past a limit: 51 characters in a qualifier, F as a disposition, 9 as a
    // length. The same digit 7 breaks a different rule by position: at the start the line cannot
    // begin with it, after a star it is a bad dealer digit. Call letters may be lower case, but
    // marks, outcomes and dispositions may not.
    const std::pair<std::string, const char*> cases[] = {
        {"x01C=NYYYYYY008", "line must begin with"},
        {"701C=NYYYYYY008", "line must begin with"},
        {"*71C=NYYYYYY008", "dealer digit must be 0 to 6"},
        {"?=NYYYYYY", "dealer digit must be 0 to 6"},
        {"*", "dealer digit must be 0 to 6"},
        {"091C=NYYYYYY008", "vulnerability digit must be 0 to 8"},
        {"0", "vulnerability digit must be 0 to 8"},
        {"00X=NYYYYYY008", "call must be"},
        {"001C1DQ=NYYYYYY008", "call must be"},
        {"0081C=NYYYYYY008", "call must be"},
        {"001=NYYYYYY008", "bid level must be followed by C, D, H, S or N"},
        {"001", "bid level must be followed by C, D, H, S or N"},
        {"001C{a}{b}=NYYYYYY008", "second qualifier group after a call"},
        {"001C{abc=NYYYYYY008", "qualifier group not closed"},
        {q51, "qualifier longer than 50 characters"},
        {"001C1D", "line ends before ="},
        {"00{Demo}", "line ends before ="},
        {"001C=yYYYYYY008", "artificial mark must be Y or N"},
        {"001C=", "artificial mark must be Y or N"},
        {"001C=NYYYYY", "outcomes must be six letters Y or N"},
        {"001C=NYYYYyY008", "outcomes must be six letters Y or N"},
        {"001C=NYYYYYY", "disposition must be 0 to 9 or A to E"},
        {"001C=NYYYYYYa08", "disposition must be 0 to 9 or A to E"},
        {"001N=NYYYYYYF", "disposition must be 0 to 9 or A to E"},
        {"001H=NYYYYYY5x", "length must be a digit 0 to 8"},
        {"001H=NYYYYYY559", "length must be a digit 0 to 8"},
        {"001H=NYYYYYY55", "length must be a digit 0 to 8"},
    };
    CallLine c;
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        const char* reason = nullptr;
        ASSERT_FALSE(parseCallLine(line, c, reason));
        // Only a part of the reason is compared, so the wording around it can change without
        // breaking the test.
        EXPECT_NE(std::string(reason).find(expected), std::string::npos) << reason;
    }
}

// Nothing after the first character is checked here. A lone 6 is a Call by kind, although it is
// far too short to parse as one.
TEST(LineKinds, FirstCharacterDecides) {
    EXPECT_EQ(lineKind("=NYYYYYY"), LineKind::Call);
    EXPECT_EQ(lineKind("?001C"), LineKind::Call);
    EXPECT_EQ(lineKind("*001C"), LineKind::Call);
    EXPECT_EQ(lineKind("6"), LineKind::Call);
    EXPECT_EQ(lineKind("7"), LineKind::Invalid);
    EXPECT_EQ(lineKind("%A"), LineKind::Carding);
    EXPECT_EQ(lineKind("+x.bss"), LineKind::Include);
    EXPECT_EQ(lineKind("$x.bss"), LineKind::BaseCard);
    EXPECT_EQ(lineKind("#comment"), LineKind::Invalid);
}

TEST(StoredTexts, DescriptionsAndCardingTextRoundTrip) {
    struct Case {
        std::string stored, writtenDescription, readBack;
    };
    // A CR LF is written as two backslashes, and a lone CR or LF as one, since either byte would
    // end the line in the file. Reading turns each pair back into CR LF, from the left: of three
    // backslashes the first two become the break and the third stays. A pair that was typed
    // therefore comes back as a line break, and a tab comes back as a space.
    const Case cases[] = {
        {"a\r\nb", "a\\\\b", "a\r\nb"},
        {"typed \\\\ pair", "typed \\\\ pair", "typed \r\n pair"},
        {"lone\rCR", "lone\\CR", "lone\\CR"},
        {"lone\nLF", "lone\\LF", "lone\\LF"},
        {"tab\there", "tab here", "tab here"},
        {"caf\xC3\xA9 \x93quoted\x94", "caf\xC3\xA9 \x93quoted\x94", "caf\xC3\xA9 \x93quoted\x94"},
        {"three \\\\\\ backslashes", "three \\\\\\ backslashes", "three \r\n\\ backslashes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string written;
        appendDescription(written, c.stored);
        EXPECT_EQ(written, c.writtenDescription);
        std::string back;
        decodeText(back, written);
        EXPECT_EQ(back, c.readBack);
    }
    // Carding text follows the same rule for CR and LF but keeps its tab, unlike a description.
    std::string carding;
    appendCardingText(carding, "one\r\ntwo\tthree\nfour\rfive");
    EXPECT_EQ(carding, "one\\\\two\tthree\\four\\five") << "no CR or LF of the text can end the line";
}

// applyCardingLine writes into global tables, so each test starts from reset agreements; the
// defaults expected below depend on that.
class CardingLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }
};

TEST_F(CardingLineTest, FiftyEightLettersThenTheText) {
    CardingLine c;
    const char* reason = nullptr;
    const std::string letters58(58, 'B');
    ASSERT_TRUE(parseCardingLine("%" + letters58, c, reason));
    EXPECT_TRUE(c.text.empty());
    // One letter fewer, 57, is refused, while exactly 58 with no text behind them is accepted
    // above.
    EXPECT_FALSE(parseCardingLine("%" + letters58.substr(1), c, reason));
    EXPECT_STREQ(reason, "carding line has fewer than 58 letters");
    EXPECT_FALSE(parseCardingLine("%", c, reason));
    EXPECT_STREQ(reason, "carding line is empty");

    // The 58 letters are 22 and 18 for the leads and 18 for the signals, each standing for its
    // distance from A. C therefore gives choice 2 in the notrump table and B choice 1 in the suit
    // table.
    std::string line =
        "%" + std::string(22, 'C') + std::string(18, 'B') + "BCDEFGHIJKABCDEFGH" + "Text\\\\more";
    ASSERT_TRUE(parseCardingLine(line, c, reason));
    applyCardingLine(c);
    EXPECT_EQ(carding->leadTables[kLeadNotrump]->choice, 2);
    EXPECT_EQ(carding->leadTables[kLeadSuits]->choice, 1);
    // Priority runs fastest, then the situation, then the kind of contract.
    EXPECT_EQ(carding->signals[0][0][0], 1);
    EXPECT_EQ(carding->signals[0][0][2], 3);
    // Signal letter 9 * kind + 3 * situation + priority, counted from 0, fills each entry. Here
    // that is letter 3, an E, so 4; the last entry, 9 + 6 + 2 = 17, is an H, so 7.
    EXPECT_EQ(carding->signals[0][1][0], 4);
    EXPECT_EQ(carding->signals[0][2][2], 9);
    EXPECT_EQ(carding->signals[1][0][0], 10);
    EXPECT_EQ(carding->signals[1][2][2], 7);
    EXPECT_STREQ(carding->description, "Text\r\nmore");

    // All numbers are in range and the text holds only a pair of backslashes, so writing must give
    // back the very same bytes.
    std::string written;
    appendCardingLine(written);
    EXPECT_EQ(written, line + "\r\n");
}

TEST_F(CardingLineTest, NumbersOutsideTheirTableGiveTheDefaults) {
    // "xx" has 2 choices, "xxx" 3: 'D' (3) fits the second but not the first; 'L' (11) is no
    // signal method, '@' (-1) nothing at all.
    std::string line =
        "%DD" + std::string(20, 'B') + std::string(18, 'B') + "L@" + std::string(16, 'B') + "t";
    CardingLine c;
    const char* reason = nullptr;
    // A number outside its table is no parse error; it is replaced only when the line is applied.
    ASSERT_TRUE(parseCardingLine(line, c, reason));
    applyCardingLine(c);
    LeadHolding* xx = carding->leadTables[kLeadNotrump];
    EXPECT_EQ(xx->choice, 1) << "the built-in default of xx";
    // The holdings are linked in the order of their letters, so the second D belongs to xxx. A
    // number equal to the count of choices is still valid.
    EXPECT_EQ(xx->next->choice, 3);
    EXPECT_EQ(carding->signals[0][0][0], 0);
    EXPECT_EQ(carding->signals[0][0][1], 0);
    // The neighbour of the two replaced numbers keeps its own B, so a bad letter does not shift or
    // reset the others.
    EXPECT_EQ(carding->signals[0][0][2], 1);
}

// A text that is too long is cut and the line still accepted. The comparison reads up to the
// terminator, so it also shows that one follows byte 499.
TEST_F(CardingLineTest, TextIsKeptTo499Bytes) {
    std::string line = "%" + std::string(58, 'B') + std::string(600, 't');
    CardingLine c;
    const char* reason = nullptr;
    ASSERT_TRUE(parseCardingLine(line, c, reason));
    applyCardingLine(c);
    EXPECT_EQ(std::string(carding->description), std::string(499, 't'));
}
