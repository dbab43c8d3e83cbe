// The comparison of two systems by meaning, the text view of one, and reading systems apart
// from the open one.
#include "compare/system_apart.h"
#include "compare/system_diff.h"
#include "compare/system_text.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "model/include_list.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A small system with a call of each kind: a root with name and summary, a notrump bid, suit
// bids after it, a variant with a qualifier, an opponents' sequence, carding and an include.
const std::vector<std::string> kBase = {
    "*00{Base}=NYYYYYYSummary",
    "001N=NYYYYYY2Balanced",
    "001NP2C=YNNYYYN508Stayman",
    "001NP2D=YYYYYYYA08Transfer",
    "002D{weak}=NYYYYYY966Six",
    "*001S1N=NYYYYYY2Overcall",
    "%BBEECDDDDCBBBBBBBBBBBBBDEECDDDDBCBBBBBBBAAAAAAAAAAAAAAAAAAText",
    "+Stayman.bss",
};

// The line end is a parameter because one test reads the same system with LF. It is turned into a
// std::string since a string_view cannot simply be added to a string.
std::string joined(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
    std::string out;
    for (const std::string& l : lines)
        out += l + std::string(end);
    return out;
}

// EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
// functions. After a failed read the test goes on with whatever the tree then holds, and the
// reader's error is in the output.
SystemTree readText(const std::string& text) {
    SystemTree tree;
    std::string error;
    EXPECT_TRUE(readSystemTextApart(text, "test.bss", tree, error)) << error;
    return tree;
}

// The first system is the old one and the second the new: "added" means found in b and missing
// from a. The order of the texts is kept, so the tests check the order of the differences as well.
std::vector<std::string> differenceTexts(const SystemTree& a, const SystemTree& b,
                                         bool withIncludes = false) {
    std::vector<std::string> out;
    for (const Difference& d : compareSystems(a.view(), b.view(), withIncludes))
        out.push_back(d.text());
    return out;
}

// Starts each test with a new, empty open system in the global editor state, so that a read or
// comparison does not depend on what an earlier test left there.
class CompareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        newSystem();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }
};

// One variant of kBase and the complete list of differences it must give, in order. A changed line
// is written as its old text in `removed` and its new text in `added`.
struct Change {
    const char* name;
    std::vector<std::string> removed; // lines of kBase left out
    std::vector<std::string> added;   // lines added at the end
    std::vector<std::string> expected;
};

} // namespace

TEST_F(CompareTest, EveryKindOfChangeIsNamedWithItsOldAndNewValue) {
    // The first letter after the equals sign is the artificial mark and the next five are the
    // contracts ♣ ♦ ♥ ♠ NT, so YNNYYY reads as artificial with ♥ ♠ NT. The digits 508 are
    // disposition 5 (Forcing), minimum length 0 and maximum length 8.
    const std::string kStayman = "001NP2C=YNNYYYN508Stayman";
    // The two characters before the bid are the dealer and vulnerability conditions, 00 for none:
    // 51 gives dealer 1 or 2 and None Vul, 04 gives Both vul. The digits 966 are disposition 9
    // (Preemptive) with minimum and maximum 6, shown as a plain 6♦.
    const std::string kWeak = "002D{weak}=NYYYYYY966Six";
    // The cases below cut this line by offset: 1 is a lead against notrump, 32 a lead against
    // suits, 41 a signal, and the free text begins at 59. In a lead, B stands for the first card
    // and C for the second, so B to C turns [x]x into x[x].
    const std::string kCarding = kBase[6];
    // The cases also fix what makes two calls the same one. A qualifier that differs in case alone
    // is a change of the same call; another qualifier, condition, side or generic mark makes
    // another call, reported as one removed and one added. Such a pair comes in the order of the
    // calls, not removals first: {multi} is added before {weak} is removed.
    const std::vector<Change> changes = {
        {"disposition",
         {kStayman},
         {"001NP2C=YNNYYYN408Stayman"},
         {"changed 1NT \u2013 (P) \u2013 2\u2663: disposition Forcing \u2192 Invitational"}},
        {"minimum",
         {kStayman},
         {"001NP2C=YNNYYYN518Stayman"},
         {"changed 1NT \u2013 (P) \u2013 2\u2663: minimum length 0 \u2192 1"}},
        {"maximum and description",
         {kStayman},
         {"001NP2C=YNNYYYN504Stayman, promises a four-card major"},
         {"changed 1NT \u2013 (P) \u2013 2\u2663: maximum length 8 \u2192 4; description 'Stayman' \u2192 "
          "'Stayman, promises a four-card major'"}},
        {"artificial",
         {kStayman},
         {"001NP2C=NNNYYYN508Stayman"},
         {"changed 1NT \u2013 (P) \u2013 2\u2663: artificial yes \u2192 no"}},
        {"outcomes",
         {kStayman},
         {"001NP2C=YYYYYYN508Stayman"},
         {"changed 1NT \u2013 (P) \u2013 2\u2663: contracts \u2665 \u2660 NT \u2192 \u2663 \u2666 \u2665 "
          "\u2660 NT"}},
        {"qualifier spelled otherwise",
         {kWeak},
         {"002D{Weak}=NYYYYYY966Six"},
         {"changed 2\u2666{weak}: qualifier 'weak' \u2192 'Weak'"}},
        {"another qualifier",
         {kWeak},
         {"002D{multi}=NYYYYYY966Six"},
         {"added 2\u2666{multi}: Preemptive, 6\u2666, 'Six'",
          "removed 2\u2666{weak}: Preemptive, 6\u2666, 'Six'"}},
        {"dealer condition",
         {kWeak},
         {"512D{weak}=NYYYYYY966Six"},
         {"removed 2\u2666{weak}: Preemptive, 6\u2666, 'Six'",
          "added 2\u2666{weak} [dealer 1 or 2, None Vul]: Preemptive, 6\u2666, 'Six'"}},
        {"vulnerability condition",
         {kWeak},
         {"042D{weak}=NYYYYYY966Six"},
         {"removed 2\u2666{weak}: Preemptive, 6\u2666, 'Six'",
          "added 2\u2666{weak} [Both vul]: Preemptive, 6\u2666, 'Six'"}},
        {"side",
         {kWeak},
         {"*002D{weak}=NYYYYYY966Six"},
         {"removed 2\u2666{weak}: Preemptive, 6\u2666, 'Six'",
          "added (2\u2666{weak}): Preemptive, 6\u2666, 'Six'"}},
        {"generic",
         {kWeak},
         {"?002D{weak}=NYYYYYY966Six"},
         {"removed 2\u2666{weak}: Preemptive, 6\u2666, 'Six'",
          "added 2\u2666{weak} [generic]: Preemptive, 6\u2666, 'Six'"}},
        {"a call below the path added, one removed",
         {"001NP2D=YYYYYYYA08Transfer"},
         {"001NPP=NYYYYYYPass it!h"},
         {"added 1NT \u2013 (P) \u2013 P: 'Pass it\u2665'",
          "removed 1NT \u2013 (P) \u2013 2\u2666: Transfer, artificial, 'Transfer'"}},
        {"a line that defines nothing a save keeps is no call",
         {},
         {"001NP2H=YYYYYYY008", "001NPD=YNNNNNN"},
         {}},
        {"name",
         {kBase[0]},
         {"*00{Other}=NYYYYYYSummary"},
         {"changed the system: name 'Base' \u2192 'Other'"}},
        {"summary",
         {kBase[0]},
         {"*00{Base}=NYYYYYYTwo\\\\lines"},
         {"changed the system: summary 'Summary' \u2192 'Two \u23ce lines'"}},
        {"lead holding",
         {kCarding},
         {"%C" + kCarding.substr(2)},
         {"changed lead against notrump from xx: [x]x \u2192 x[x]"}},
        {"lead holding against suits",
         {kCarding},
         {kCarding.substr(0, 32) + "C" + kCarding.substr(33)},
         {"changed lead against suits from AK: [A]K \u2192 A[K]"}},
        {"signal",
         {kCarding},
         {kCarding.substr(0, 41) + "B" + kCarding.substr(42)},
         {"changed signals against notrump when partner leads, 1st priority: No agreement \u2192 Attitude "
          "(Hi=Enc.)"}},
        {"carding text",
         {kCarding},
         {kCarding.substr(0, 59) + "Other"},
         {"changed carding text: 'Text' \u2192 'Other'"}},
        {"carding removed", {kCarding}, {}, {"removed carding agreements"}},
        {"include added",
         {},
         {"+Transfers.bss", "$Default card.bss"},
         {"added +Transfers.bss", "added $Default card.bss"}},
        {"include removed", {"+Stayman.bss"}, {}, {"removed +Stayman.bss"}},
    };
    const SystemTree base = readText(joined(kBase));
    for (const Change& c : changes) {
        std::vector<std::string> lines;
        // Lines are dropped on an exact match of the whole text. An entry in `removed` that
        // matches no line of kBase drops nothing, and the variant would then hold both the old and
        // the new line.
        for (const std::string& l : kBase)
            if (std::find(c.removed.begin(), c.removed.end(), l) == c.removed.end()) lines.push_back(l);
        // New lines go after the include line, even for calls and carding. That works because the
        // place of a call in the file does not count; the order of the includes among themselves
        // does.
        lines.insert(lines.end(), c.added.begin(), c.added.end());
        const SystemTree variant = readText(joined(lines));
        // Compares the whole list, so an extra difference fails the case as much as a missing one.
        // An empty list, as for the lines that define nothing, demands that the systems compare
        // equal.
        EXPECT_EQ(differenceTexts(base, variant), c.expected) << c.name;
        // The other way round each addition is a removal and each change goes back.
        EXPECT_EQ(differenceTexts(variant, base).size(), c.expected.size()) << c.name;
    }
}

// Both files have the same call and the same includes, so a comparison by set alone would find
// nothing. The swap is reported as one changed order and not as removals and additions, and the
// call standing between the includes in b plays no part.
TEST_F(CompareTest, IncludesInAnotherOrderDiffer) {
    const SystemTree a = readText(joined({"001C=NYYYYYY238", "+A.bss", "+B.bss"}));
    const SystemTree b = readText(joined({"+B.bss", "001C=NYYYYYY238", "+A.bss"}));
    EXPECT_EQ(differenceTexts(a, b),
              std::vector<std::string>{"changed order: +A.bss, +B.bss \u2192 +B.bss, +A.bss"});
}

TEST_F(CompareTest, TheSameSystemInAnotherLineOrderComparesEqualAndReadsAsTheSameText) {
    // Reversed: siblings come in the other order and every path is made from its last line;
    // LF line ends and the carding line first.
    std::vector<std::string> reversed(kBase.begin(), kBase.end() - 1);
    std::reverse(reversed.begin(), reversed.end());
    // The include was left out of the reversal and goes back after the other lines. With a single
    // include its order cannot differ.
    reversed.push_back(kBase.back());
    // A path named by a line of its own and again by the line of a call below it.
    reversed.push_back("001NP2C=YNNYYYN508Stayman");
    const SystemTree a = readText(joined(kBase));
    const SystemTree b = readText(joined(reversed, "\n"));
    EXPECT_TRUE(differenceTexts(a, b).empty());
    // Equal text asks more than an empty difference list: siblings must also be written in an
    // order that does not depend on which line was read first.
    EXPECT_EQ(systemText(a.view()), systemText(b.view()));
    // A real difference still shows in the text.
    const SystemTree c = readText(joined({kBase[0], "001N=NYYYYYY4Balanced"}));
    // System c has just the name line and 1NT, with disposition 4 in place of 2, so the text must
    // differ from that of a.
    EXPECT_NE(systemText(a.view()), systemText(c.view()));
}

TEST_F(CompareTest, TheTextViewListsCallsAsPlayersDoThenCardingAndIncludes) {
    // Bids in rank order after Pass, Double and Redouble; our sequences before theirs.
    const SystemTree s =
        readText(joined({"*001S1N=NYYYYYY2Overcall", "001N=NYYYYYY2Bal", "001NP2C=YNNYYYN508Stay",
                         "001NPP=NYYYYYYPass", "*00{N}=NYYYYYY", "+x.bss"}));
    // The (P) after 1NT and the (1♠) before the overcall exist as steps on a path and get no line
    // of their own. Name and summary are printed even when empty, while carding has no line
    // because the file has none. The full length range of 508 is left out as well.
    EXPECT_EQ(systemText(s.view()),
              "name: 'N'\n"
              "summary: ''\n"
              "1NT: Non-forcing, 'Bal'\n"
              "1NT \u2013 (P) \u2013 P: 'Pass'\n"
              "1NT \u2013 (P) \u2013 2\u2663: Forcing, artificial, contracts \u2665 \u2660 NT, 'Stay'\n"
              "(1\u2660) \u2013 1NT: Non-forcing, 'Overcall'\n"
              "include: +x.bss\n");
}

TEST_F(CompareTest, TheReportGroupsByOpeningInTreeOrder) {
    const SystemTree a =
        readText(joined({"001C=NYYYYYY238Clubs", "001N=NYYYYYY2Bal", "001NP2C=NYYYYYY508Stayman"}));
    const SystemTree b = readText(joined({"001NP2C=NYYYYYY504Stayman", "001N=NYYYYYY2Bal",
                                          "001NP2D=NYYYYYYA08T", "001C=NYYYYYY248Clubs", "*00{B}=NYYYYYY"}));
    std::vector<Difference> d = compareSystems(a.view(), b.view(), false);
    // The root's change goes under "system:" and the others under the opening that starts their
    // sequence, so the Stayman change stands under 1NT. The equal 1NT call itself gives a heading
    // but no entry.
    EXPECT_EQ(diffReport(d, "a.bss", "b.bss"),
              "--- a.bss\n+++ b.bss\n"
              "system:\n"
              "  changed the system: name '' \u2192 'B'\n"
              "1\u2663:\n"
              "  changed 1\u2663: minimum length 3 \u2192 4\n"
              "1NT:\n"
              "  changed 1NT \u2013 (P) \u2013 2\u2663: maximum length 8 \u2192 4\n"
              "  added 1NT \u2013 (P) \u2013 2\u2666: Transfer, 'T'\n");
    // An empty list still gets the two file names, so the report says which files were found
    // equal.
    EXPECT_EQ(diffReport({}, "a.bss", "b.bss"), "--- a.bss\n+++ b.bss\nno differences\n");
    // The page says the same, escaped, in the book's style.
    const SystemTree c = readText(joined({"001C=NYYYYYY238Clubs <b>&</b>"}));
    std::string page = diffPage(compareSystems(a.view(), c.view(), false), "a.bss", "c.bss");
    EXPECT_NE(page.find("<style>"), std::string::npos);
    EXPECT_NE(page.find("Liberation Sans"), std::string::npos);
    // The description has markup characters in it, and the quotes the difference text puts round
    // it are escaped too, as &#39;. Unescaped, the browser would take <b> for a tag and not show
    // it.
    EXPECT_NE(page.find("&#39;Clubs&#39; \u2192 &#39;Clubs &lt;b&gt;&amp;&lt;/b&gt;&#39;"), std::string::npos)
        << page;
    // File c has no 1NT line, so the call must appear as a removed row with the kind and the
    // auction in separate cells.
    EXPECT_NE(page.find("<td class=\"kind removed\">removed</td><td class=\"auction\">1NT</td>"),
              std::string::npos);
}

TEST_F(CompareTest, WithIncludesTheIncludedFilesCallsAreComparedToo) {
    char pattern[] = "/tmp/vantrel-compare-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path dir = pattern;
    // Creates the parent folder first, because an ofstream does not make missing directories and
    // the include files go into a subfolder.
    auto write = [](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    write(dir / "conventions" / "x.bss", joined({"*00{X}=NYYYYYY", "001NP2C=YNNYYYN508Stayman"}));
    write(dir / "conventions" / "y.bss",
          joined({"*00{Y}=NYYYYYY", "001NP2C=YNNYYYN508Stayman, four-card major"}));
    write(dir / "a.bss", joined({"001N=NYYYYYY2Bal", "+x.bss"}));
    write(dir / "b.bss", joined({"001N=NYYYYYY2Bal", "+y.bss"}));
    // Must be set before the reads: "+x.bss" is looked up as conventions/x.bss under the data
    // directory, not next to the file that names it.
    editor.dataDir = dir.string();
    SystemTree a, b, c;
    std::string error;
    ASSERT_TRUE(readSystemApart((dir / "a.bss").string(), true, a, error)) << error;
    ASSERT_TRUE(readSystemApart((dir / "b.bss").string(), true, b, error)) << error;
    // Both trees were read with their includes loaded, yet the comparison is told to leave them
    // out, so just the include lines differ. Loading and comparing are two separate switches.
    EXPECT_EQ(differenceTexts(a, b, false), (std::vector<std::string>{"removed +x.bss", "added +y.bss"}));
    // The 2♣ calls from x.bss and y.bss are now matched as one call and differ by description. The
    // included files' own names, X and Y, do not show up as a change of the system's name.
    EXPECT_EQ(differenceTexts(a, b, true),
              (std::vector<std::string>{"changed 1NT \u2013 (P) \u2013 2\u2663: description 'Stayman' \u2192 "
                                        "'Stayman, four-card major'",
                                        "removed +x.bss", "added +y.bss"}));
    // A missing include fails only the read that loads it.
    fs::remove(dir / "conventions" / "y.bss");
    EXPECT_TRUE(readSystemApart((dir / "b.bss").string(), false, c, error));
    EXPECT_FALSE(readSystemApart((dir / "b.bss").string(), true, c, error));
    // The message starts with the file that has the include line and then names the missing file
    // relative to the data directory.
    EXPECT_EQ(error, (dir / "b.bss").string() + ": File not found: conventions/y.bss");
    fs::remove_all(dir);
}

TEST_F(CompareTest, AFileThatCannotBeReadSaysWhereAndWhy) {
    SystemTree t;
    std::string error;
    EXPECT_FALSE(readSystemApart("/nonexistent/x.bss", false, t, error));
    EXPECT_EQ(error, "File not found: /nonexistent/x.bss");
    // The name passed in serves as a label for messages, since there is no file here. The fault is
    // in the second line, hence ":2:".
    EXPECT_FALSE(readSystemTextApart(joined({"001C=NYYYYYY238", "001C=y"}), "bad.bss", t, error));
    EXPECT_EQ(error.rfind("bad.bss:2: ", 0), 0u) << error;
    // The first line was valid, but a failed read hands over no half-built tree.
    EXPECT_EQ(t.root, nullptr);
}

TEST_F(CompareTest, ReadingApartLeavesTheOpenSystemAsItWas) {
    // The open system: nodes, current call, carding values, flags and names.
    ASSERT_TRUE(readSystemText(joined({"*00{Open}=NYYYYYY", "001C=NYYYYYY238Clubs", "+Open.bss"}), false,
                               "open.bss"));
    // Raw pointers are kept so that the checks below test identity: an open system that was
    // rebuilt with equal contents would still fail them.
    CallNode* root = editor.root;
    CallNode* club = root->firstChild;
    editor.current = editor.copySource = club;
    editor.cardingPresent = 1;
    // A value set directly in the carding table, so that a read which cleared or replaced the
    // table would show.
    carding->signals[1][2][0] = 7;
    editor.clean = 0;
    editor.baseCardName = "Card.bss";
    const IncludeEntry* includes = editor.includeList;

    SystemTree other;
    std::string error;
    ASSERT_TRUE(readSystemTextApart(joined(kBase), "other.bss", other, error)) << error;
    SystemTree failed;
    // The first line is good and the second is not, so the read fails after it has begun building.
    // The checks that follow thus cover the failing way out as well as the successful one.
    EXPECT_FALSE(readSystemTextApart("001C=NYYYYYY238\r\n#\r\n", "bad.bss", failed, error));

    EXPECT_EQ(editor.root, root);
    EXPECT_EQ(root->firstChild, club);
    // The club is still the root's single child, so no call of the other files was hung into the
    // open tree.
    EXPECT_EQ(club->nextSibling, nullptr);
    EXPECT_EQ(editor.current, club);
    EXPECT_EQ(editor.copySource, club);
    EXPECT_EQ(editor.includeList, includes);
    // The open system's one include is still the end of its list; Stayman.bss was not appended to
    // it.
    EXPECT_EQ(includes->next, nullptr);
    EXPECT_EQ(editor.cardingPresent, 1);
    EXPECT_EQ(carding->signals[1][2][0], 7);
    EXPECT_EQ(carding->signals[0][0][0], 0); // the other file's carding went with it
    EXPECT_EQ(std::string(carding->description), "");
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(editor.baseCardName, "Card.bss");
    EXPECT_EQ(std::string(root->qualifier), "Open");
    // The tree read apart has what the file said.
    EXPECT_EQ(std::string(other.root->qualifier), "Base");
    EXPECT_TRUE(other.cardingPresent);
    EXPECT_EQ(other.carding.text, "Text");
    // The name is kept without the leading plus sign of the line.
    EXPECT_EQ(std::string(other.includeList->name), "Stayman.bss");
}
