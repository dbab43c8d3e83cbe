// The host's call lookup: widening conditions, the tail search, the answer record, and the
// move of the editor for command 7.
#include "host/call_lookup.h"

#include "files/files_fixture.h"
#include "model/navigation.h"

#include <string>
#include <vector>

namespace {

class CallLookup : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        editor.hostWindow = 1;
        editor.hostMode = 2;
        fake.onCommand = [newCommand = fake.onCommand](int command) {
            if (command == kCmdUp) goUp();
            if (command == kCmdNew) newCommand(command);
        };
    }
    void load(std::string_view text) {
        fake.onCommand(kCmdNew);
        ASSERT_TRUE(loadSystemFile(file("card.bss", text), false));
    }
    // Asks and returns the answer's text; the host gets exactly one answer, announced with
    // its length.
    std::string ask(std::string_view argument, bool show = false) {
        fake.hostOutput.clear();
        fake.hostPosts.clear();
        lookUpHostCall(argument, show);
        EXPECT_EQ(fake.hostPosts.size(), 1u) << argument;
        if (fake.hostPosts.empty()) return "(no answer)";
        EXPECT_EQ(fake.hostPosts[0].first, 2002);
        EXPECT_EQ(fake.hostPosts[0].second, static_cast<long long>(fake.hostOutput.size()));
        return fake.hostOutput;
    }
};

} // namespace

TEST_F(CallLookup, WidensTheConditionsInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines; // the calls of the card besides its root
        const char* argument;
        const char* conditions; // the answer's vulnerability and dealer characters
    };
    const Case cases[] = {
        // Dealer 2 falls back to "1 or 2" before "Any"; the vulnerability to "Any" last.
        {"dealer 5 at the pair (5, 0)", {"501N=NYYYYYY2Strong"}, "ab211N", "05"},
        // Only We Vul: They not vul first, then We vul.
        {"vul 6 at the third candidate", {"261N=NYYYYYY2Strong"}, "ab221N", "62"},
        {"vul 7 before vul 6", {"261N=NYYYYYY2Strong", "271N=NYYYYYY3Weak"}, "ab221N", "72"},
        {"the given pair first", {"001N=NYYYYYY3Any", "321N=NYYYYYY2Exact"}, "ab321N", "23"},
        {"dealer 3 widens to 3 or 4", {"601N=NYYYYYY2Late"}, "ab301N", "06"},
        {"an unknown vulnerability tries Any", {"001N=NYYYYYY2Any"}, "ab291N", "00"},
    };
    for (const Case& c : cases) {
        std::string text = "*00{Card}=NYYYYYY\r\n";
        for (std::string_view line : c.lines)
            (text += line) += "\r\n";
        load(text);
        const std::string answer = ask(c.argument);
        ASSERT_GE(answer.size(), 4u) << c.name;
        EXPECT_EQ(answer.substr(0, 2), "ab") << c.name;
        EXPECT_EQ(answer.substr(2, 2), c.conditions) << c.name;
    }
}

TEST_F(CallLookup, AnswerRecordFields) {
    load(crlf({"*00{Card}=NYYYYYYSummary", "001H=YYYNYYNC45Relay\\\\second line",
               "001H1S{Strong}=NYYYYYY708Long spades", "001S=NYYYYYY008", "*001C1D=NYYYYYY235Overcall"}));
    // Vul, dealer, disposition 12 as '<', lengths 4 and 5, artificial, outcomes, the
    // description with its CR LF as two backslashes.
    EXPECT_EQ(ask("xy001H"), "xy00<451YYNYYNRelay\\\\second line");
    // A qualifier follows the byte 1.
    EXPECT_EQ(ask("xy001H1S{strong}"), "xy007080YYYYYYLong spades\x01Strong");
    // Defined only as "no agreement, lengths 0 to 8, not artificial, no description": empty.
    EXPECT_EQ(ask("xy001S"), "");
    // Not in the card at all, under any conditions, nor as a generic tail: empty.
    EXPECT_EQ(ask("xy007N"), "");
    // The opponents opened: their sequences are looked in.
    EXPECT_EQ(ask("*xy001C1D"), "xy002350YYYYYYOvercall");
    EXPECT_EQ(ask("xy001C1D"), "");
}

TEST_F(CallLookup, CallOfAnIncludedConventionEndsWithItsName) {
    file("conventions/Stayman.bss", crlf({"*00{Stayman}=NYYYYYY", "001N2C=YYYYYYYD08Asks for a major"}));
    load(crlf({"*00{Card}=NYYYYYY", "001N=NYYYYYY2Strong", "+Stayman.bss"}));
    EXPECT_EQ(ask("ab001N2C"), "ab00=081YYYYYYAsks for a major\x01Stayman");
    EXPECT_EQ(ask("ab001N"), "ab002080YYYYYYStrong");
}

TEST_F(CallLookup, GenericSequenceAnswersForTheTailOfAnAuction) {
    // A generic 2C after 1N, whoever opened and whatever came before.
    load(crlf({"*00{Card}=NYYYYYY", "?001N2C=YYYYYYYD08Stayman anywhere", "001H=NYYYYYY548Hearts"}));
    EXPECT_EQ(ask("ab001HP1N2C").substr(14), "Stayman anywhere");
    // The opponents' opening bid is left out of the tail.
    EXPECT_EQ(ask("*ab001D1N2C").substr(14), "Stayman anywhere");
}

TEST_F(CallLookup, ShortAuctionDescribesTheCurrentCallOrTheRoot) {
    load(crlf({"*00{Card}=NYYYYYYOur summary", "001C=NYYYYYY238Clubs"}));
    // At the root every try gives the root: it is described, with the system's name.
    EXPECT_EQ(ask("ab00"), "ab000000YYYYYYOur summary\x01"
                           "Card");
    editor.current = editor.root->firstChild;
    EXPECT_EQ(ask("ab00").substr(0, 8), "ab002380");
    // Without its two host characters nothing can be answered but the empty text.
    EXPECT_EQ(ask("*a"), "");
}

TEST_F(CallLookup, ShowMovesTheEditorBeforeTheCallOnItsSide) {
    load(crlf({"*00{Card}=NYYYYYY", "001N=NYYYYYY2Strong", "001N2C=YYYYYYYD08Stayman",
               "*351C1N=NYYYYYY2Overcall"}));
    editor.editorMode = 1;
    editor.constructive = 1;
    editor.weOpen = 1;

    // Command 6 puts weOpen back.
    ask("*ab351C1N");
    EXPECT_EQ(editor.weOpen, 1);

    // Command 7: the editor stands at 1C, where the opponents' 1N overcall is the next call;
    // it stays on their side, with the filters of the shown call.
    EXPECT_EQ(ask("*ab351C1N", true), "");
    EXPECT_EQ(callPath(editor.current), "1C");
    EXPECT_EQ(editor.weOpen, 0);
    EXPECT_EQ(editor.constructive, 0);
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    EXPECT_EQ(editor.cardView, CardView::DefensiveBidding);
    EXPECT_EQ(editor.dealerFilter, 3);
    EXPECT_EQ(editor.vulFilter, 5);
    // The shown call is marked on the remembered path, so Down goes to it.
    EXPECT_TRUE(nodeAt("1C1N", 0)->onPath);
    EXPECT_TRUE(nodeAt("1C", 0)->onPath);

    // In Constructive mode too the editor stands just before the shown call.
    editor.constructive = 1;
    EXPECT_EQ(ask("ab001N2C", true), "");
    EXPECT_EQ(callPath(editor.current), "1N");
    EXPECT_EQ(editor.weOpen, 1);
    EXPECT_EQ(editor.cardView, CardView::OffensiveBidding);
}

TEST_F(CallLookup, ShowOfAnUnknownOpeningLeavesTheEditorAtTheRoot) {
    load(crlf({"*00{Card}=NYYYYYY", "001N=NYYYYYY2Strong"}));
    editor.current = editor.root->firstChild;
    const int before = countNodes(editor.root);
    EXPECT_EQ(ask("ab002C2D", true), "");
    EXPECT_EQ(editor.current, editor.root);
    EXPECT_EQ(editor.rootPage, RootPage::Bidding);
    EXPECT_EQ(countNodes(editor.root), before); // nothing made for a call after the root
}
