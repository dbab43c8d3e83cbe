/*
 * Checks how the bidding system held in the shared `editor` becomes file text: which calls get a
 * line, what that line holds, and what happens when it is too long or the output fails. The tests
 * build a tree below editor.root with call(), set fields on the nodes and compare the writer's
 * text with the exact bytes expected. written() serves the cases whose report must stay empty;
 * tests that provoke cuts or refusals read the WriteReport themselves. Parents must exist before
 * their children, since call() derives round and seat from the parent.
 */
#include "files_fixture.h"

#include "files/file_commands.h"
#include "files/writer.h"
#include "model/include_list.h"

#include <cstring>
#include <streambuf>

namespace {

// A call under `parent` as makeCall would create it: "1C", "3N", "P", "D" or "R".
CallNode* call(CallNode* parent, std::string_view token, std::string_view qualifier = {}) {
    CallDefinition def;
    // A leading digit 1 to 7 makes a bid, whose second character gives the strain: "3N" is level 3
    // and the index of N. Other tokens leave the level at its default and look up their single
    // letter. Nothing checks the token, so a bid needs both characters.
    if (token[0] >= '1' && token[0] <= '7') {
        def.level = token[0] - '0';
        def.strain = static_cast<int>(kStrainLetters.find(token[1]));
    } else {
        def.strain = static_cast<int>(kLevelZeroLetters.find(token[0]));
    }
    def.round = nextRound(parent);
    def.seat = nextSeat(parent);
    def.qualifier = qualifier;
    def.weOpen = 1;
    return createNode(parent, def);
}

std::string written() {
    std::string text;
    WriteReport report = writeSystemText(text);
    // EXPECT, not ASSERT: ASSERT needs a void function, and this way the caller's comparison still
    // shows the text.
    EXPECT_TRUE(report.empty()) << describeWriteReport(report);
    return text;
}

// A stream buffer that takes `room` bytes and then fails.
class FailingBuffer : public std::streambuf {
  public:
    explicit FailingBuffer(std::size_t room) : room_(room) {}
    std::string taken;

  protected:
    // Takes what fits and returns that count. With 90 of 100 bytes used, a write of 30 stores 10
    // and returns 10; the short count is what makes the ostream set its badbit.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // The subtraction is unsigned, so `taken` must never grow beyond `room_`; both overrides
        // keep to that.
        std::streamsize k = std::min<std::streamsize>(n, static_cast<std::streamsize>(room_ - taken.size()));
        taken.append(s, static_cast<std::size_t>(k));
        return k;
    }
    // No put area is set up, so single characters arrive here one by one; returning eof reports
    // the full buffer to the stream.
    int_type overflow(int_type c) override {
        if (taken.size() >= room_ || traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::eof();
        taken += traits_type::to_char_type(c);
        return c;
    }

  private:
    std::size_t room_;
};

} // namespace

class Writer : public FilesTest {};

TEST_F(Writer, NewSystemIsItsRootLineThenCardingAndIncludes) {
    EXPECT_EQ(written(), "*00=NYYYYYY\r\n");
    editor.cardingPresent = 1;
    // The second argument picks the mark of the line: 0 gives "+", 1 gives "$". The lines keep the
    // order in which the includes were added.
    addInclude("Stayman.bss", 0);
    addInclude("Card.bss", 1);
    EXPECT_EQ(written(), "*00=NYYYYYY\r\n%BBEECDDDDCBBBBBBBBBBBBBDEECDDDDBCBBBBBBBAAAAAAAAAAAAAAAAAA\r\n"
                         "+Stayman.bss\r\n$Card.bss\r\n")
        << "the carding line of the built-in defaults";
}

TEST_F(Writer, OnlyCallsThatCarryADefinitionGetALine) {
    CallNode* root = editor.root;
    setQualifier(root, "Name");
    // An artificial flag and changed outcomes are not enough for a line; the call still appears as
    // the path of its child, "001C1D".
    CallNode* artificialOnly = call(root, "1C");
    artificialOnly->artificial = 1;
    std::strcpy(artificialOnly->outcomes, "NNNNNN");
    call(artificialOnly, "1D")->description = "described";
    CallNode* qualified = call(root, "1H", "only a qualifier");
    call(qualified, "P")->disposition = 5; // a Pass without a description, whatever its disposition
    call(qualified, "D")->description = "Takeout";
    // The digits after the seven letters are disposition, minimum and maximum length. An untouched
    // suit bid reads 008, so a minimum of 4 gives 048, a maximum of 5 gives 005 and disposition 1
    // gives 108. Notrump has the disposition alone, and the Double here has no digits.
    call(root, "1S")->minLength = 4;
    call(root, "2C")->maxLength = 5;
    call(root, "2D")->disposition = 1;
    CallNode* notrump = call(root, "1N");
    notrump->disposition = 2;
    notrump->minLength = 2; // kept in the node, never written for notrump

    EXPECT_EQ(written(), crlf({
                             "*00{Name}=NYYYYYY",
                             "001C1D=NYYYYYY008described",
                             "001H{only a qualifier}D=NYYYYYYTakeout",
                             "001S=NYYYYYY048",
                             "002C=NYYYYYY005",
                             "002D=NYYYYYY108",
                             "001N=NYYYYYY2",
                         }));
}

TEST_F(Writer, IncludedCallsStayOutButOwnCallsBelowThemAreWrittenWithTheirPath) {
    CallNode* root = editor.root;
    CallNode* included = call(root, "1N");
    included->origin = kOriginIncluded;
    included->disposition = 3;
    CallNode* own = call(included, "2C");
    own->disposition = 6;
    CallNode* named = call(root, "2N");
    // Unlike kOriginIncluded, this origin is still written as a call of our own.
    named->origin = kOriginOwnAlsoIncluded;
    named->disposition = 4;
    // When the opponents open, "*" leads the line; the dealer and vulnerability conditions replace
    // the usual "00", hence "*682N".
    named->weOpen = 0;
    named->dealerCondition = 6;
    named->vulCondition = 8;
    EXPECT_EQ(written(), crlf({"*00=NYYYYYY", "001N2C=NYYYYYY608", "*682N=NYYYYYY4"}));
}

TEST_F(Writer, SystemBasedOnADefaultCardIsItsRootLineOnly) {
    CallNode* root = editor.root;
    root->description = "Summary";
    for (int i = 0; i < 50; ++i)
        call(root, i % 2 ? "1D" : "1C")->description = "own call";
    // With a base card named, none of the fifty described calls may reach the text.
    editor.baseCardName = "Card.bss";
    editor.cardingPresent = 1;
    addInclude("Card.bss", 1);
    addInclude("Conv.bss", 0);
    std::string text = written();
    // "%" starts the carding line, so the part before it must be the root line and nothing else.
    EXPECT_EQ(text.substr(0, text.find('%')), "*00=NYYYYYYSummary\r\n");
    EXPECT_NE(text.find("\r\n$Card.bss\r\n+Conv.bss\r\n"), std::string::npos);
}

TEST_F(Writer, DepthFirstInTheOrderOfTheChildLists) {
    CallNode* root = editor.root;
    CallNode* a = call(root, "1C");
    CallNode* b = call(root, "1D");
    call(a, "1H")->description = "a1";
    call(call(a, "1S"), "P")->description = "a2p";
    b->description = "b";
    call(b, "2C", "x")->description = "b1";
    // Described after its children on purpose: the order of the lines comes from the tree, not
    // from when a text was set.
    a->description = "a";
    EXPECT_EQ(written(), crlf({"*00=NYYYYYY", "001C=NYYYYYY008a", "001C1H=NYYYYYY008a1", "001C1SP=NYYYYYYa2p",
                               "001D=NYYYYYY008b", "001D2C{x}=NYYYYYY008b1"}));
}

TEST_F(Writer, DescriptionsAreWrittenOnOneLine) {
    CallNode* c = call(editor.root, "1C");
    // Each CR and each LF becomes one backslash, so CR LF gives two; the tab and the \x01 become
    // spaces.
    c->description = "a\r\nb\tc\nd\re\x01";
    EXPECT_EQ(written(), crlf({"*00=NYYYYYY", "001C=NYYYYYY008a\\\\b c\\d\\e "}));
}

// The path of 18 bids with a 50-character qualifier each, `00` before it: 974 characters.
std::string longPath() {
    std::string path = "00";
    for (int i = 0; i < 18; ++i)
        path += std::string(1, "1234"[i / 5]) + "CDHSN"[i % 5] + "{" + std::string(50, 'q') + "}";
    return path;
}

TEST_F(Writer, DescriptionThatMakesItsLineTooLongIsShortenedToFit) {
    // Lines of 997 and 998 characters load whole when they end in LF; the writer keeps its
    // lines to 996 and cuts the description, never inside a UTF-8 sequence or a line break.
    struct Case {
        std::string description;
        std::string kept;
    };
    const Case cases[] = {
        {"twelve chars", "twelve char"},      // 997: one byte goes
        {"thirteen char", "thirteen ch"},     // 998: two go
        {"ten charsX\\\\", "ten charsX"},     // the cut would leave half of a line break
        {"ten charsX\xc3\xa9", "ten charsX"}, // the cut would fall inside é
        {"exactly 11!", "exactly 11!"},       // 996: nothing to cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Each case loads the same path, so the calls of the case before must be gone first.
        newSystem();
        // The path's 974 characters and these 11 make 985, which leaves 11 of the 996 for the
        // description.
        const std::string line = longPath() + "=NYYYYYY508" + c.description;
        ASSERT_EQ(readSystemText(line + "\n", 0, "long.bss"), 1);
        std::string text;
        WriteReport report = writeSystemText(text);
        const std::string expected = longPath() + "=NYYYYYY508" + c.kept;
        ASSERT_LE(expected.size(), 996u);
        EXPECT_EQ(text, crlf({"*00=NYYYYYY", expected}));
        EXPECT_EQ(report.shortened.size(), c.kept == c.description ? 0u : 1u);
        // A shortened description does not count as a call left out.
        EXPECT_TRUE(report.allWritten());
    }
}

TEST_F(Writer, CallWhosePathAloneIsTooLongIsLeftOutAndEveryOtherCallWritten) {
    call(editor.root, "1C")->description = "before";
    CallNode* deep = editor.root;
    // Ten 7N of 54 characters and ten passes of 53 make a path of 1070, beyond a line even without
    // a description. The calls on the way carry just qualifiers, so the last one alone is refused.
    for (int i = 0; i < 20; ++i)
        deep = call(deep, i % 2 ? "P" : "7N", std::string(50, 'q'));
    deep->description = "too deep";
    // A call below it that fits is still written with its path.
    CallNode* fits = call(call(editor.root, "1D"), "1H");
    fits->description = "after";
    // A "}" inside a qualifier would read as its end. The child's path contains it too, which is
    // why two calls are reported.
    CallNode* brace = call(editor.root, "1S", "a}b");
    brace->description = "cannot be written";
    call(brace, "2C")->description = "below it";

    std::string text;
    WriteReport report = writeSystemText(text);
    EXPECT_EQ(text, crlf({"*00=NYYYYYY", "001C=NYYYYYY008before", "001D1H=NYYYYYY008after"}));
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0], callPath(deep).substr(0, 60) + "...");
    ASSERT_EQ(report.braces.size(), 2u);
    EXPECT_EQ(report.braces[0], "1S{a}b}");
    EXPECT_FALSE(report.allWritten());

    std::ostringstream out;
    WriteReport streamed;
    // Calls left out do not make the write fail; they show in the report, while the result tells
    // of the stream.
    EXPECT_TRUE(writeSystemFile(out, nullptr, &streamed));
    EXPECT_EQ(out.str(), text);
    EXPECT_EQ(streamed.refused, report.refused);
}

TEST_F(Writer, ReportNamesTheCallsOnce) {
    WriteReport report;
    EXPECT_EQ(describeWriteReport(report), "");
    report.shortened = {"1C"};
    EXPECT_EQ(describeWriteReport(report), "The description of 1 call was shortened to fit a line: 1C");
    // Six names, one more than the message lists before it ends in "...".
    report.shortened = {"1C", "1H", "1S", "2C", "2D", "2H"};
    report.refused = {"7N{q}P"};
    EXPECT_EQ(describeWriteReport(report),
              "The descriptions of 6 calls were shortened to fit a line: 1C 1H 1S 2C 2D ...\n\n"
              "1 call could not be saved, since its auction is longer than a line of the file holds: 7N{q}P");
}

TEST_F(Writer, StreamErrorsComeBack) {
    // About 1360 bytes of text against room for 100, so the write must fail partway.
    for (int i = 0; i < 30; ++i)
        call(editor.root, "1C")->description = "a description of some length";
    FailingBuffer buffer(100);
    std::ostream out(&buffer);
    std::string error;
    EXPECT_FALSE(writeSystemFile(out, &error));
    EXPECT_EQ(error, "write error");

    std::ostringstream fine;
    EXPECT_TRUE(writeSystemFile(fine));
    EXPECT_EQ(fine.str(), written());
}

// A save hands the text over in pieces of whole lines: together they are the whole text, with
// its report; a refused piece stops the making.
TEST_F(Writer, PiecesOfWholeLinesMakeTheWholeTextAndARefusedPieceStops) {
    // 10,000 calls with lines of some 343 bytes give about 3.4 million, above the 3,145,728
    // demanded below.
    const std::string text(320, 'x');
    for (const char* first : {"1C", "1D", "1H", "1S", "1N", "2C", "2D", "2H", "2S", "2N"}) {
        CallNode* opening = call(editor.root, first);
        for (const char* second : {"2C", "2D", "2H", "2S", "2N", "3C", "3D", "3H", "3S", "3N"}) {
            CallNode* response = call(opening, second);
            for (const char* third : {"3C", "3D", "3H", "3S", "3N", "4C", "4D", "4H", "4S", "4N"}) {
                CallNode* rebid = call(response, third);
                for (const char* fourth : {"4C", "4D", "4H", "4S", "4N", "5C", "5D", "5H", "5S", "5N"})
                    call(rebid, fourth)->description = text;
            }
        }
    }
    // One call whose line is too long, so that the report has something to say.
    call(call(editor.root, "7N"), "P")->description = std::string(2000, 'y');
    addInclude("conv.bss", 0);
    std::string whole;
    const WriteReport wholeReport = writeSystemText(whole);
    ASSERT_GT(whole.size(), std::size_t{3} << 20) << "several pieces";

    std::vector<std::string> pieces;
    WriteReport report;
    EXPECT_TRUE(writeSystemText(
        [&pieces](std::string_view piece) {
            // Copies the bytes, so that the check does not depend on how long the view stays
            // valid.
            pieces.emplace_back(piece);
            return true;
        },
        report));
    ASSERT_GT(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) {
        // The size test comes first because compare() throws when its start lies beyond the end.
        EXPECT_TRUE(piece.size() >= 2 && piece.compare(piece.size() - 2, 2, "\r\n") == 0)
            << "a piece ends a line";
        joined += piece;
    }
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(describeWriteReport(report), describeWriteReport(wholeReport));
    EXPECT_FALSE(report.shortened.empty());

    int handed = 0;
    EXPECT_FALSE(writeSystemText(
        [&handed](std::string_view) {
            ++handed;
            return false;
        },
        report));
    EXPECT_EQ(handed, 1) << "nothing is made after a refused piece";
}
