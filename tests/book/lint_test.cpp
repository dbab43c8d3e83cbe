// The system check: each check with a table of systems that must and must not trigger it.
// A system is written as the lines of its file; the expected findings are the lines the
// check prints for it ("LINE: error: TEXT"), so the wording, the auction and the line that
// defines the call are all part of each case.
#include "book/line_sources.h"
#include "book/lint.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "support/fake_platform.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Check = void (*)(const CallNode*, const LineSources*, LintMessages&);

struct LintCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> findings; // empty: the check must stay silent
};

// googletest picks this up when it prints a case. The attribute is needed because no code here
// calls the function by name.
[[maybe_unused]] void PrintTo(const LintCase& c, std::ostream* os) {
    *os << c.name;
}

// The tree is global and sources belongs to the fixture, and the two must match: a check walks the
// tree from editor.root and may look up a call's line in sources. read() fills both, and run()
// hands both to a check and gives its findings back as text. A test that loads a fresh system
// resets the tree first, in the order of SetUp(), and empties sources if the check uses them.
class LintTest : public ::testing::Test {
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

    // Reads the lines as the file "sys.bss" (and further files with their own names),
    // recording where each call was defined.
    void read(const std::vector<std::string>& lines, const std::string& name = "sys.bss") {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\r\n";
        // Recording is on only for this one load. read() resets nothing, so a second call with
        // another name adds that file's calls to the same system and its lines to the same
        // sources.
        startRecording(sources);
        ASSERT_TRUE(readSystemText(text, name != "sys.bss", name)) << lastLoadFailure().reason;
        stopRecording();
    }

    std::vector<std::string> run(Check check) {
        LintMessages messages;
        check(editor.root, &sources, messages);
        std::vector<std::string> out;
        // The check names calls, locateMessages() finds their lines and formatLintLine() makes the
        // text. The 8 bytes of "sys.bss:" are cut only at the start: "sys.bss:2: error" becomes
        // "2: error", while a finding in another file keeps its file name.
        for (const LintLine& l : locateMessages(messages, &sources)) {
            std::string shown = formatLintLine(l);
            // Cases name the line only; the file is always sys.bss unless a case says otherwise.
            if (shown.rfind("sys.bss:", 0) == 0) shown = shown.substr(8);
            out.push_back(shown);
        }
        return out;
    }

    // SetUp() runs once for each test, not for each case, so the loop repeats its steps. Calls or
    // line numbers left from the case before could change the findings. The whole list is compared
    // in order, so an extra finding fails a case as well as a missing one.
    void expectCases(const std::vector<LintCase>& cases, Check check) {
        for (const LintCase& c : cases) {
            SCOPED_TRACE(c.name);
            resetEditorState();
            resetViewState();
            resetCardingAgreements();
            newSystem();
            sources = LineSources{};
            read(c.lines);
            EXPECT_EQ(run(check), c.findings);
        }
    }

    FakePlatform fake;
    LineSources sources;
};

// The checks without line sources take the same shape as those with them.
template <void (*F)(const CallNode*, LintMessages&)>
void treeOnly(const CallNode* root, const LineSources*, LintMessages& out) {
    // Check is a plain function pointer, which a lambda with captures cannot become, so the
    // function is a template argument instead. treeOnly<checkHandLengths> has the shape that run()
    // calls and drops the line sources.
    F(root, out);
}

} // namespace

// The calls in a line alternate between the sides, and a finding puts the opponents' in brackets:
// 001CDPD is one club, a double, a pass and a double, of which both doubles are theirs. A leading
// * turns this round, since the opponents open. Three passes end an auction only after a bid, so
// 00PPP1C is silent and 001CPPP1H is not; with no bid it takes four. A line that begins with ? is
// only the tail of an auction, so a repeated bid in it is no error.
TEST_F(LintTest, ImpossibleAuctions) {
    expectCases(
        {
            {"insufficient bid over the overcall",
             {"001C1H1H=NYYYYYY258"},
             {"1: error: insufficient bid: 1\u2665 is not higher than 1\u2665 in 1\u2663 \u2013 (1\u2665) "
              "\u2013 1\u2665"}},
            {"the same bid again",
             {"001CP1C=NYYYYYY258"},
             {"1: error: insufficient bid: 1\u2663 is not higher than 1\u2663 in 1\u2663 \u2013 (P) \u2013 "
              "1\u2663"}},
            {"the line that defines the call is named, not the first that passes it",
             {"001C1H1H2C=NYYYYYY208", "001C1H1H=NYYYYYY258"},
             {"2: error: insufficient bid: 1\u2665 is not higher than 1\u2665 in 1\u2663 \u2013 (1\u2665) "
              "\u2013 1\u2665"}},
            {"double of partner's bid",
             {"001CPD=NYYYYYYx"},
             {"1: error: double of partner's 1\u2663 in 1\u2663 \u2013 (P) \u2013 X"}},
            {"double with no bid",
             {"00PD=NYYYYYYx"},
             {"1: error: double with no bid to double in P \u2013 (X)"}},
            {"double of a doubled bid",
             {"001CDPD=NYYYYYYx"},
             {"1: error: double of 1\u2663, which is already doubled in 1\u2663 \u2013 (X) \u2013 P \u2013 "
              "(X)"}},
            {"double of a redoubled bid",
             {"001CDRD=NYYYYYYx"},
             {"1: error: double of 1\u2663, which is already redoubled in 1\u2663 \u2013 (X) \u2013 XX "
              "\u2013 (X)"}},
            {"redouble without a double",
             {"001CR=NYYYYYYx"},
             {"1: error: redouble without a double in 1\u2663 \u2013 (XX)"}},
            {"redouble of partner's double",
             {"001CDPR=NYYYYYYx"},
             {"1: error: redouble of partner's double in 1\u2663 \u2013 (X) \u2013 P \u2013 (XX)"}},
            {"redouble after a redouble",
             {"001CDRR=NYYYYYYx"},
             {"1: error: redouble of 1\u2663, which is already redoubled in 1\u2663 \u2013 (X) \u2013 XX "
              "\u2013 (XX)"}},
            {"a call after three passes",
             {"001CPPP1H=NYYYYYY258"},
             {"1: error: 1\u2665 after the auction has ended (three passes) in 1\u2663 \u2013 (P) \u2013 P "
              "\u2013 (P) "
              "\u2013 1\u2665"}},
            {"a call after four passes",
             {"00PPPPP=NYYYYYYx"},
             {"1: error: P after the auction has ended (four passes) in P \u2013 (P) \u2013 P \u2013 (P) "
              "\u2013 P"}},
            {"only the first impossible call of an auction",
             {"001CPD1H2H=NYYYYYY258"},
             {"1: error: double of partner's 1\u2663 in 1\u2663 \u2013 (P) \u2013 X"}},
            {"fourth hand opens", {"00PPP1C=NYYYYYY238"}, {}},
            {"balancing double", {"001CPPD=NYYYYYYx"}, {}},
            {"redouble after the opponents' double", {"001CDR=NYYYYYYx"}, {}},
            {"redouble of their double after a pass", {"001CPPDR=NYYYYYYx"}, {}},
            {"a raise after a double", {"001CD2C=NYYYYYY248"}, {}},
            {"the opponents open", {"*001S1N=NYYYYYY2", "*001SD=NYYYYYYx"}, {}},
            {"a generic sequence is only a tail", {"?001C1C=NYYYYYY258"}, {}},
        },
        treeOnly<checkImpossibleAuctions>);
}

// The last two digits of these lines are the least and the most cards shown, and 8 as the most
// sets no upper limit: 258 shows 5 or more, 213 at most 3. The check adds one player's minimums
// over the suits: 5 + 5 + 4 = 14 is an error, 5 + 5 + 3 = 13 is a hand. A suit shown twice counts
// with its longer minimum, so spades 5, then 6, and hearts 4 make 10. The other players' lengths
// stay out of the sum.
TEST_F(LintTest, HandLengths) {
    expectCases(
        {
            {"opener shows fourteen cards",
             {"001S=NYYYYYY258", "001SP1NP2H=NYYYYYY258", "001SP1NP2HP2NP3D=NYYYYYY248"},
             {"3: error: opener shows 14 cards or more: 5+\u2660 (1\u2660), 5+\u2665 (2\u2665), 4+\u2666 "
              "(3\u2666) in "
              "1\u2660 \u2013 (P) \u2013 1NT \u2013 (P) \u2013 2\u2665 \u2013 (P) \u2013 2NT \u2013 (P) "
              "\u2013 3\u2666"}},
            {"a longer minimum in one suit counts once",
             {"001S=NYYYYYY258", "001SP1NP2S=NYYYYYY668", "001SP1NP2SP2NP3H=NYYYYYY448"},
             {}}, // 6 spades and 4 hearts: ten cards
            {"thirteen cards is a hand",
             {"001S=NYYYYYY558", "001SP1NP2H=NYYYYYY558", "001SP1NP2HP2NP3D=NYYYYYY338"},
             {}},
            {"partners' lengths do not add up",
             {"001S=NYYYYYY558", "001SP2H=NYYYYYY558", "001SP2HP3D=NYYYYYY558", "001SP2HP3DP4C=NYYYYYY558"},
             {}},
            {"a maximum below the minimum shown before",
             {"001H=NYYYYYY258", "001HP1SP2H=NYYYYYY213"},
             {"2: error: opener shows at most 3\u2665 with 2\u2665 after showing 5+\u2665 with 1\u2665 in "
              "1\u2665 \u2013 "
              "(P) \u2013 1\u2660 \u2013 (P) \u2013 2\u2665"}},
            {"a minimum above the maximum shown before",
             {"002D=NYYYYYY966", "002DP2NP3D=NYYYYYY978"},
             {"2: error: opener shows 7+\u2666 with 3\u2666 after showing at most 6\u2666 with 2\u2666 in "
              "2\u2666 \u2013 "
              "(P) \u2013 2NT \u2013 (P) \u2013 3\u2666"}},
            {"the opponents' lengths are their own", {"001H=NYYYYYY258", "001H2H=NYYYYYY213"}, {}},
            {"the error is named once, at the call that causes it",
             {"001S=NYYYYYY558", "001SP1NP2H=NYYYYYY558", "001SP1NP2HP2NP3D=NYYYYYY448",
              "001SP1NP2HP2NP3DP3N=NYYYYYY2"},
             {"3: error: opener shows 14 cards or more: 5+\u2660 (1\u2660), 5+\u2665 (2\u2665), 4+\u2666 "
              "(3\u2666) in "
              "1\u2660 \u2013 (P) \u2013 1NT \u2013 (P) \u2013 2\u2665 \u2013 (P) \u2013 2NT \u2013 (P) "
              "\u2013 3\u2666"}},
        },
        treeOnly<checkHandLengths>);
}

// The character after the seven letters tells what the call asks of partner. Here 5 is forcing, 6
// forcing to game, A a transfer, B a puppet, C a relay and D an asking bid, and each needs a call
// of partner's after the opponents' pass. That call may lie further down: 001NP2DP2HP4H is enough,
// though 2H has no line of its own. One after their double leaves the pass unanswered and does not
// count. The opponents' own forcing calls are left alone, whichever side opened.
TEST_F(LintTest, ForcingCallsWithoutAContinuation) {
    expectCases(
        {
            {"a transfer with nothing after the pass",
             {"001N=NYYYYYY2", "001NP2D=YYYYYYYA08"},
             {"2: warning: 1NT \u2013 (P) \u2013 2\u2666 is a transfer, but no call of partner's is defined "
              "after (P)"}},
            {"a transfer completed", {"001N=NYYYYYY2", "001NP2D=YYYYYYYA08", "001NP2DP2H=NYYYYYY123"}, {}},
            {"a continuation further down counts", {"001NP2D=YYYYYYYA08", "001NP2DP2HP4H=NYYYYYY168"}, {}},
            {"a continuation only after their double leaves the gap",
             {"001NP2D=YYYYYYYA08", "001NP2DD2H=NYYYYYY123"},
             {"1: warning: 1NT \u2013 (P) \u2013 2\u2666 is a transfer, but no call of partner's is defined "
              "after (P)"}},
            {"the opponents' forcing calls are theirs", {"001C1H=NYYYYYY558", "*001C=YYYYYYY508"}, {}},
            {"our overcall when they open",
             {"*001C1S=NYYYYYY558"},
             {"1: warning: (1\u2663) \u2013 1\u2660 is forcing, but no call of partner's is defined after "
              "(P)"}},
            {"our overcall answered", {"*001C1S=NYYYYYY558", "*001C1SP2S=NYYYYYY338"}, {}},
            {"forcing to game",
             {"001C=YYYYYYY608"},
             {"1: warning: 1\u2663 is forcing to game, but no call of partner's is defined after (P)"}},
            {"puppet",
             {"001NP3C=YYYYYYYB08"},
             {"1: warning: 1NT \u2013 (P) \u2013 3\u2663 is a puppet, but no call of partner's is defined "
              "after (P)"}},
            {"relay",
             {"001CP1D=YYYYYYYC08"},
             {"1: warning: 1\u2663 \u2013 (P) \u2013 1\u2666 is a relay, but no call of partner's is defined "
              "after (P)"}},
            {"asking bid",
             {"001NP4C=YYYYYYYD08"},
             {"1: warning: 1NT \u2013 (P) \u2013 4\u2663 is an asking bid, but no call of partner's is "
              "defined after (P)"}},
            {"non-forcing, invitational, signoff and answers to asking bids are not",
             {"001C=NYYYYYY238", "001H=NYYYYYY458", "001S=NYYYYYY158", "001NP4CP4D=YYYYYYYE08"},
             {}},
        },
        treeOnly<checkForcingGaps>);
}

// Letters two to seven say which outcomes the call still allows: the last is defending and the one
// before it notrump, as the two silent cases show. NNNNNNN therefore has none left, while NNNNNNY
// has one.
TEST_F(LintTest, NoFinalContract) {
    expectCases(
        {
            {"every outcome ruled out",
             {"001C=NNNNNNN238"},
             {"1: warning: 1\u2663 allows no final contract: every strain and defending are ruled out"}},
            {"a pass that allows nothing",
             {"001CP=NNNNNNNx"},
             {"1: warning: 1\u2663 \u2013 (P) allows no final contract: every strain and defending are ruled "
              "out"}},
            {"defending only", {"001C=NNNNNNY238"}, {}},
            {"notrump only", {"001N=NNNNNYN2"}, {}},
        },
        treeOnly<checkNoFinalContract>);

    // In Constructive mode the opponents' pass after our call is made for us and takes the
    // call's outcomes; it means nothing of its own (a save drops it), so only the call is named.
    resetEditorState();
    resetViewState();
    newSystem();
    editor.weOpen = 1;
    CallNode* club = makeCall(editor.root, 1, kStrainClubs, "");
    club->disposition = 2;
    // Six letters, not seven: the first letter of a file's line is not an outcome.
    setOutcomes(club, "NNNNNN");
    // No outcomes are set for the pass, which takes over those of the call, all ruled out. A
    // second message would blame the pass for what it only inherited; a pass with a line of its
    // own, as in the table, is reported.
    makeCall(club, 0, kCallPass, "");
    LintMessages out;
    checkNoFinalContract(editor.root, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].node, club);
}

// The loader reads 253 as exactly 5, so the slip has to be found in the recorded line and not in
// the tree. This check therefore gets the sources, where the tests above go through treeOnly.
TEST_F(LintTest, LengthRanges) {
    expectCases(
        {
            {"a line with the maximum below the minimum",
             {"001H=NYYYYYY253"},
             {"1: warning: 1\u2665 shows at least 5\u2665 but at most 3\u2665 (read as exactly 5\u2665)"}},
            {"an exact length", {"001H=NYYYYYY255"}, {}},
            {"no upper limit", {"001H=NYYYYYY258"}, {}},
        },
        checkLengthRanges);

    // A call made in the editor has no line; its own lengths are checked.
    resetEditorState();
    resetViewState();
    newSystem();
    CallDefinition def;
    def.level = 2;
    def.strain = kStrainSpades;
    def.round = 1;
    def.seat = 4;
    def.weOpen = 1;
    def.minLength = 6;
    def.maxLength = 4;
    createNode(editor.root, def);
    LintMessages out;
    // With no sources the check has just the node's own lengths, 6 and 4, to go by, and the text
    // lacks the remark on how a line was read.
    checkLengthRanges(editor.root, nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "2\u2660 shows at least 6\u2660 but at most 4\u2660");
}

// Two lines define the same variant when the two leading characters, the side that opens, the
// calls and the qualifiers agree. Qualifiers are compared without regard to case, so {weak} and
// {Weak} clash, while 002D and 512D do not. The finding stands at the later line and names the
// earlier one, for which the check needs the sources. A line that merely passes through a call, as
// 001CP1H does through 1C, does not define it again.
TEST_F(LintTest, DuplicateVariants) {
    expectCases(
        {
            {"one call defined twice",
             {"002D{weak}=NYYYYYY966a", "001N=NYYYYYY2", "002D{Weak}=NYYYYYY955b"},
             {"3: warning: 2\u2666{weak} is defined again; this line replaces the meaning given on line 1"}},
            {"the root line twice",
             {"*00{A}=NYYYYYY", "*00{B}=NYYYYYY"},
             {"2: warning: the system's root line is defined again; this line replaces the meaning given on "
              "line 1"}},
            {"other conditions are another variant", {"002D{weak}=NYYYYYY966", "512D{weak}=NYYYYYY966"}, {}},
            {"other qualifiers are other variants", {"002D{weak}=NYYYYYY966", "002D{strong}=NYYYYYY568"}, {}},
            {"a later line through a defined call", {"001C=NYYYYYY238", "001CP1H=NYYYYYY548"}, {}},
            {"the same call when we open and when they open", {"001N=NYYYYYY2", "*001N=NYYYYYY2"}, {}},
        },
        checkDuplicateVariants);

    // An included file may restate an own call: that is how includes work, not a slip.
    resetEditorState();
    resetViewState();
    resetCardingAgreements();
    newSystem();
    sources = LineSources{};
    read({"001N=NYYYYYY2own"});
    read({"001N=NYYYYYY2theirs"}, "conventions/x.bss");
    EXPECT_EQ(run(checkDuplicateVariants), std::vector<std::string>{});
    // A file read a second time (included twice) does not redefine its own lines.
    read({"001NP2C=YYYYYYY508Stayman", "001NP2CP2D=NYYYYYY208none"}, "conventions/y.bss");
    // The second reading gives the same file name and line numbers as the first, so each call
    // meets its own line again and none counts as a repeat.
    read({"001NP2C=YYYYYYY508Stayman", "001NP2CP2D=NYYYYYY208none"}, "conventions/y.bss");
    EXPECT_EQ(run(checkDuplicateVariants), std::vector<std::string>{});

    // Two siblings that no lookup can tell apart, as an edit can leave them.
    resetEditorState();
    resetViewState();
    newSystem();
    CallDefinition def;
    def.level = 1;
    def.strain = kStrainNotrump;
    def.seat = 4;
    def.weOpen = 1;
    def.qualifier = "Strong";
    // createNode() adds a node even when an equal sibling exists, so the test can build a pair
    // that lines of a file would not give: there the later line replaces the earlier meaning.
    createNode(editor.root, def);
    // Only the case differs, and a look-up ignores it: it stops at Strong and never gets to this
    // node.
    def.qualifier = "strong";
    CallNode* second = createNode(editor.root, def);
    def.qualifier = "weak";
    createNode(editor.root, def);
    LintMessages out;
    // Without sources there are no lines to compare, so the finding must come from the siblings in
    // the tree.
    checkDuplicateVariants(editor.root, nullptr, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].node, second);
    EXPECT_EQ(out[0].text,
              "1NT{strong} has two variants with the same qualifier for any dealer and vulnerability; "
              "only the first is ever found");
}

// The host's look-up sends no qualifiers, so what is defined under an opponents' call that has one
// is out of its reach. One finding covers a whole branch, at its topmost qualified call, and a
// second qualifier further down adds none. Calls without a meaning are not counted: *001N{weak}D
// defines the double but not the notrump, which makes one call. Five calls are shown as three and
// "2 more". A branch with nothing defined gives no finding.
TEST_F(LintTest, BranchesTheHostCannotReach) {
    expectCases(
        {
            {"their notrump in two variants, our defence under each",
             {"*001N{strong}=NYYYYYY2Strong", "*001N{strong}D=NYYYYYYPenalty", "*001N{weak}=NYYYYYY2Weak",
              "*001N{weak}2C=NYYYYYY548Landy"},
             {"1: warning: (1NT{strong}) has a qualifier, which the host's look-up never sends: the host "
              "cannot "
              "reach 2 calls: (1NT{strong}) and (1NT{strong}) \u2013 X",
              "3: warning: (1NT{weak}) has a qualifier, which the host's look-up never sends: the host "
              "cannot reach "
              "2 calls: (1NT{weak}) and (1NT{weak}) \u2013 2\u2663"}},
            {"the plain variant beside it is reached; the finding stands at the first line of the branch",
             {"*001N=NYYYYYY2", "*001NP2C=NYYYYYY548", "*001N{weak}D=NYYYYYYPenalty"},
             {"3: warning: (1NT{weak}) has a qualifier, which the host's look-up never sends: the host "
              "cannot reach "
              "this call: (1NT{weak}) \u2013 X"}},
            {"an overcall with a qualifier, more calls than are named",
             {"001C=NYYYYYY238", "001C1H{natural}=NYYYYYY558", "001C1H{natural}D=NYYYYYYNegative",
              "001C1H{natural}1S=NYYYYYY558", "001C1H{natural}2H=YYYYYYY008", "001C1H{natural}1N=NYYYYYY2"},
             {"2: warning: 1\u2663 \u2013 (1\u2665{natural}) has a qualifier, which the host's look-up never "
              "sends: the "
              "host cannot reach 5 calls: 1\u2663 \u2013 (1\u2665{natural}), 1\u2663 \u2013 "
              "(1\u2665{natural}) \u2013 X, "
              "1\u2663 \u2013 (1\u2665{natural}) \u2013 1\u2660 and 2 more"}},
            {"a qualified call further down is part of the branch already",
             {"*001N{strong}2C=NYYYYYY548Both majors", "*001N{strong}2CD{x}P=NYYYYYYNo fit"},
             {"1: warning: (1NT{strong}) has a qualifier, which the host's look-up never sends: the host "
              "cannot "
              "reach 2 calls: (1NT{strong}) \u2013 2\u2663 and (1NT{strong}) \u2013 2\u2663 \u2013 (X{x}) "
              "\u2013 P"}},
            {"nothing defined in the branch", {"*001N{strong}=NYYYYYY0", "*001C=NYYYYYY238"}, {}},
            {"calls without qualifiers",
             {"*001N=NYYYYYY2", "*001ND=NYYYYYYPenalty", "001C1H=NYYYYYY558"},
             {}},
        },
        treeOnly<checkHostReach>);

    // The whole check (--lint and Check system) says it too.
    read({"*001N{strong}D=NYYYYYYPenalty"});
    const LintMessages all = lintSystem(editor.root, &sources);
    // A single message also shows that none of the other checks objects to this system.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].text.find("the host cannot reach this call: (1NT{strong}) \u2013 X"), std::string::npos);
}

TEST_F(LintTest, FindingsAreSortedByFileAndLineAndErrorsSaySo) {
    read({"001C=NYYYYYY238", "001CPD=NYYYYYYx", "001H=NNNNNNN258"});
    read({"001NP2D=YYYYYYYA08"}, "conventions/x.bss");
    std::vector<LintLine> lines = locateMessages(lintSystem(editor.root, &sources), &sources);
    std::vector<std::string> shown;
    for (const LintLine& l : lines)
        shown.push_back(formatLintLine(l));
    EXPECT_EQ(
        shown,
        (std::vector<std::string>{
            "sys.bss:2: error: double of partner's 1\u2663 in 1\u2663 \u2013 (P) \u2013 X",
            "sys.bss:3: warning: 1\u2665 allows no final contract: every strain and defending are ruled out",
            "conventions/x.bss:1: warning: 1NT \u2013 (P) \u2013 2\u2666 is a transfer, but no call of "
            "partner's is defined after (P)",
        }));
    EXPECT_EQ(lines[0].severity, LintSeverity::Error);
    // The path down is one club, the pass and the double. The located line keeps its node, so a
    // caller can go to the call as well as print it.
    EXPECT_EQ(lines[0].node, editor.root->firstChild->firstChild->firstChild);
}

TEST_F(LintTest, AnImpossibleAuctionBuriesNoWarningsOfItsCalls) {
    // The insufficient 1H is forcing with nothing after it, and the call after it allows no
    // contract: only the error is said. The hand error below it is an error and stays.
    read({"001C=NYYYYYY238", "001CP1HP1SP1H=NYYYYYY558", "001CP1HP1SP1HP2H=NNNNNNN558", "001N=NNNNNNN2"});
    std::vector<std::string> shown;
    for (const LintLine& l : locateMessages(lintSystem(editor.root, &sources), &sources))
        shown.push_back(formatLintLine(l));
    EXPECT_EQ(
        shown,
        (std::vector<std::string>{
            "sys.bss:2: error: insufficient bid: 1\u2665 is not higher than 1\u2660 in 1\u2663 \u2013 (P) "
            "\u2013 1\u2665 \u2013 (P) \u2013 1\u2660 \u2013 (P) \u2013 1\u2665",
            "sys.bss:4: warning: 1NT allows no final contract: every strain and defending are ruled out",
        }));
}
