// Find over the system: case and accents folded, own and included calls, both sides, the
// order of the results and where Find next and Find previous go from the current call.
#include "model_fixture.h"

#include "model/system_search.h"
#include "view/view_state.h"

namespace {

class SystemSearch : public ModelTest {
  protected:
    CallNode* described(std::string_view calls, std::string_view description,
                        std::string_view qualifier = "") {
        CallNode* node = play(calls);
        node->description = description;
        if (!qualifier.empty()) setQualifier(node, qualifier);
        return node;
    }
    // Flattens each match to one string: the auction, q or d for the field, and the line counted
    // from 0. "1N P 2C d1" is thus the second line of the description of 2C.
    std::vector<std::string> found(std::string_view text) {
        std::vector<std::string> out;
        for (const SearchMatch& m : findInSystem(editor.root, text))
            out.push_back(auctionOf(m.node) + (m.field == MatchField::Qualifier ? " q" : " d") +
                          std::to_string(m.line));
        return out;
    }
};

} // namespace

// Folding can change the length, as ß becomes "ss" and Œ becomes "oe", so positions in the folded
// text need not fit the original. Some literals are split because a hex escape would otherwise
// swallow a following letter such as e or d.
TEST(FoldText, CaseAndAccentsFoldInBothEncodings) {
    struct Case {
        std::string_view text;
        bool stored; // as the model keeps it (else typed UTF-8)
        const char* folded;
    } cases[] = {
        {"Na\xefve", true, "naive"},     // Windows-1252 ï
        {"Na\xc3\xafve", true, "naive"}, // UTF-8 ï
        {"na\xc3\xafve", false, "naive"},
        {"\xc9T\xc9", true, "ete"}, // ÉTÉ in Windows-1252... as UTF-8 below
        {"\xc3\x89T\xc3\x89", false, "ete"},
        {"Stra\xc3\x9f"
         "e",
         false, "strasse"},
        {"\x8c"
         "uvre",
         true, "oeuvre"}, // Windows-1252 Œ at 0x8C
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         false, "lodz"}, // Latin Extended-A
        {"!C suit", true, "!c suit"},
        {"\xce\xa9", false, "\xce\xa9"}, // Greek stays as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.stored ? foldStoredText(c.text) : foldTypedText(c.text), c.folded) << c.text;
}

TEST_F(SystemSearch, FindsQualifiersAndDescriptionsOfEveryCallInTreeOrder) {
    described("1N", "15-17 balanced");
    described("1N P 2C", "Stayman: asks for a four-card major\r\nNa\xefve version");
    // Three steps down the first children: 1N, its P, then 2C.
    CallNode* stayman = editor.root->firstChild->firstChild->firstChild;
    stayman->origin = kOriginIncluded; // a convention's call counts as well
    described("1N P 2D", "Transfer", "naive");
    described("1H", "Five hearts, NAIVE");
    editor.weOpen = 0; // the opponents' sequences too
    described("1S X", "takeout, naïve");
    editor.weOpen = 1;

    // The typed text is UTF-8, while the four hits hold the word as Windows-1252, as plain lower
    // case, as plain capitals and as UTF-8; they meet only in the folded form "naive". The order
    // is that of the tree, so all of 1N's branch comes before 1H.
    EXPECT_EQ(found("NAÏVE"),
              (std::vector<std::string>{"1N P 2C d1", "1N P 2D{naive} q0", "1H d0", "1S X d0"}));
    EXPECT_EQ(found("four-card"), std::vector<std::string>{"1N P 2C d0"});
    // An empty text is contained in every string, yet it must find nothing.
    EXPECT_TRUE(found("").empty());
    EXPECT_TRUE(found("absent").empty());
}

TEST_F(SystemSearch, NextAndPreviousGoRoundFromTheCurrentCall) {
    CallNode* a = described("1C", "match");
    CallNode* b = described("1C P 1H", "plain");
    CallNode* c = described("1C P 1S", "match");
    CallNode* d = described("1D", "match");
    // Tree order is a, b, c, d, and the matches are a, c, d. Since b is not among them, its
    // neighbours can only come from its place in the tree: c going forward, a going back. The root
    // stands before them all, so going back from it wraps to d.
    const std::vector<SearchMatch> m = findInSystem(editor.root, "match");
    ASSERT_EQ(m.size(), 3u);
    struct Case {
        const CallNode* from;
        bool forward;
        const CallNode* to;
    } cases[] = {
        {editor.root, true, a},
        {a, true, c},
        {b, true, c},
        {c, true, d},
        {d, true, a}, // round at the end
        {editor.root, false, d},
        {a, false, d},
        {b, false, a},
        {c, false, a},
        {d, false, c},
    };
    for (const Case& k : cases) {
        const int i = nextMatch(m, editor.root, k.from, k.forward);
        // Stops here on -1, which as a size_t would index far outside the vector.
        ASSERT_GE(i, 0);
        EXPECT_EQ(m[static_cast<std::size_t>(i)].node, k.to)
            << auctionOf(k.from) << (k.forward ? " next" : " previous");
    }
    EXPECT_EQ(nextMatch({}, editor.root, a, true), -1);
}

// In "relrelay" the first three letters fit and the fourth does not; the search must then try
// again from the second r, where the word begins at offset 3.
TEST_F(SystemSearch, AWordIsFoundWhereverItStandsInEitherCase) {
    struct Case {
        const char* description;
        bool found; // for "relay"
    } cases[] = {
        {"relay", true},
        {"RELAY at the start", true},
        {"a Relay", true},
        {"relrelay", true},
        {"Rel RELA rElAy", true},
        {"rela", false},
        {"r e l a y", false},
        {"caf\xe9 relay", true},
        {"caf\xe9 rela", false},
        {"r\xe9lay", true},
        {"", false},
    };
    for (const Case& c : cases) {
        // Each row starts from a new system, so that a "relay" from an earlier row cannot count in
        // a row that expects none.
        resetEditorState();
        resetViewState();
        newSystem();
        described("1C", c.description);
        EXPECT_EQ(found("relay").size(), c.found ? 1u : 0u) << c.description;
    }
}
