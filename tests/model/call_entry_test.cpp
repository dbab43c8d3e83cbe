// Typed calls and written auctions: the keys that make a call, the texts that are auctions,
// where a text stops being one, and the legality of what is typed or written.
#include "model/call_entry.h"
#include "model/domains.h"

#include <gtest/gtest.h>

namespace {

// Level 0 sets these three apart from bids, so the strain field holds which of them it is.
constexpr EnteredCall P{0, kCallPass}, X{0, kCallDouble}, XX{0, kCallRedouble};
constexpr EnteredCall bid(int level, char strain) {
    // Clubs to spades map to 0 to 3 and every other character falls through to 4, notrump. Only
    // capitals work: bid(1, 'h') would give 1NT, not 1H.
    return {level, strain == 'C' ? 0 : strain == 'D' ? 1 : strain == 'H' ? 2 : strain == 'S' ? 3 : 4};
}

// The calls that typing `keys` makes, as text ("1NT P 2C"), with "!" and the reason for each
// refusal; a pause after the last key ends what waits. `doubleLegal` holds for every key.
std::string typed(std::string_view keys, bool doubleLegal = false) {
    CallKeys reader;
    std::string out;
    // Turns one result into text. Steps other than Call and Refused add nothing, so a key that
    // merely waits leaves no trace in the output. The separating space is dropped while the text
    // is still empty.
    auto add = [&](const CallKeys::Result& r) {
        if (r.step == CallKeys::Step::Call) out += (out.empty() ? "" : " ") + enteredCallText(r.call);
        if (r.step == CallKeys::Step::Refused) out += (out.empty() ? "!" : " !") + r.reason;
    };
    // One key can yield several results, since it may settle what was waiting before it is read
    // itself. In "x1h" with doubleLegal false, the 1 ends the waiting x as Double and then waits
    // for its strain, which the h supplies.
    for (char c : keys)
        for (const CallKeys::Result& r : reader.key(c, doubleLegal))
            add(r);
    // Without this last step a lone "x" would show no Double and a lone "1" no refusal, as both
    // are still waiting when the keys run out.
    add(reader.finish());
    return out;
}

} // namespace

TEST(CallKeys, KeysMakeCallsInEitherCase) {
    struct Case {
        const char* keys;
        bool doubleLegal;
        const char* calls;
    } cases[] = {
        {"1n", false, "1NT"},
        {"1NT", false, "1NT"},
        {"1ntp2c", false, "1NT Pass 2\u2663"},
        {"1n p 2c", false, "1NT Pass 2\u2663"},
        {"7S", false, "7\u2660"},
        {"3d", false, "3\u2666"},
        {"p", false, "Pass"},
        {"P", false, "Pass"},
        {"d", false, "Double"},
        {"r", false, "Redouble"},
        {"x", true, "Double"},  // a Double may follow: at once
        {"x", false, "Double"}, // it waits for a second x; the pause ends it as Double
        {"xx", false, "Redouble"},
        {"XX", false, "Redouble"},
        {"x1h", false, "Double 1\u2665"}, // the key after a waiting x is read on its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed(c.keys, c.doubleLegal), c.calls) << c.keys;
}

// A key that fails to complete a level is used up by the refusal: "1p" gives one refusal and no
// Pass, and in "1q2c" reading starts afresh at the 2. This differs from a waiting x, whose
// following key still counts.
TEST(CallKeys, RefusedKeysSayWhyAndLeaveNothingWaiting) {
    struct Case {
        const char* keys;
        const char* result;
    } cases[] = {
        {"1", "!A level needs its strain: type c, d, h, s or n after the 1."},
        {"1p", "!A level needs its strain: type c, d, h, s or n after the 1."},
        {"8", "!There is no level 8: bids go from 1 to 7."},
        {"h", "!Type the level first, as in 1h."},
        {"q", "!Not a call: q. Type a level and a strain (1c .. 7n), p, x or xx."},
        {"1ntt", "1NT !Not a call: t. Type a level and a strain (1c .. 7n), p, x or xx."}, // t only after n
        {"1n t", "1NT !Not a call: t. Type a level and a strain (1c .. 7n), p, x or xx."},
        {"1q2c", "!A level needs its strain: type c, d, h, s or n after the 1. 2\u2663"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed(c.keys), c.result) << c.keys;

    CallKeys reader;
    reader.key('3', false);
    EXPECT_EQ(reader.waiting(), "3");
    // Clearing drops the waiting 3 without a refusal. The finish below therefore has nothing to
    // settle and reports Skipped, whereas a level still waiting would be refused.
    reader.clear();
    EXPECT_EQ(reader.waiting(), "");
    EXPECT_EQ(reader.finish().step, CallKeys::Step::Skipped);
}

// The reader only records what is written. A call counts as theirs when it stands in parentheses,
// not because of its turn, so the Pass in "1N-P-2C" is false and the one in "1NT (P) 2♣" is true.
// Blank text is a valid auction with no calls.
TEST(WrittenAuction, PlayersNotationsReadAsCalls) {
    struct Case {
        const char* text;
        std::vector<EnteredCall> calls;
        // Needs one entry for each entry in calls, because the loop below indexes both lists with
        // the same counter.
        std::vector<bool> theirs;
    } cases[] = {
        {"1N-P-2C", {bid(1, 'N'), P, bid(2, 'C')}, {false, false, false}},
        {"1NT (P) 2\u2663", {bid(1, 'N'), P, bid(2, 'C')}, {false, true, false}},
        {"1n p 2c", {bid(1, 'N'), P, bid(2, 'C')}, {false, false, false}},
        {"(1H) X", {bid(1, 'H'), X}, {true, false}},
        {"1\u2660 \u2013 (Dbl) \u2013 XX", {bid(1, 'S'), X, XX}, {false, true, false}},
        {"1NP2C", {bid(1, 'N'), P, bid(2, 'C')}, {false, false, false}},
        {"1d pass 1h double rdbl", {bid(1, 'D'), P, bid(1, 'H'), X, XX}, {false, false, false, false, false}},
        {"  ", {}, {}},
    };
    for (const Case& c : cases) {
        WrittenAuction a = readWrittenAuction(c.text);
        ASSERT_TRUE(a.ok) << c.text << ": " << a.error;
        // Stops the test on a wrong count, since the loop would otherwise index past the end of
        // the calls that were read.
        ASSERT_EQ(a.calls.size(), c.calls.size()) << c.text;
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            EXPECT_EQ(a.calls[i].call, c.calls[i]) << c.text << " call " << i;
            EXPECT_EQ(a.calls[i].theirs, c.theirs[i]) << c.text << " call " << i;
        }
    }
    // The braces attach to the call before them: the 2D takes the qualifier, spaces included, and
    // the 2N after it is read as a separate call.
    WrittenAuction q = readWrittenAuction("2D{weak two} 2N");
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(q.calls[0].qualifier, "weak two");
    EXPECT_EQ(q.calls[1].call, bid(2, 'N'));
}

TEST(WrittenAuction, SaysWhereATextStopsBeingAnAuction) {
    struct Case {
        const char* text;
        // Counts from 1, in characters rather than bytes. In "1♣ P 8C" the suit symbol counts
        // once, which puts the 8 at 6. An unclosed parenthesis or brace is reported where it
        // opens, not where the text ends.
        int column;
        const char* error;
    } cases[] = {
        {"1N P 2Z", 6, "Not an auction from character 6 on: \"2Z\""},
        {"1\u2663 P 8C", 6, "Not an auction from character 6 on: \"8C\""}, // counted in characters
        {"1NTT", 4, "Not an auction from character 4 on: \"T\""},
        {"1H (P", 4, "The parenthesis at character 4 is not closed"},
        {"1H) P", 3, "Not an auction from character 3 on: \") P\""},
        {"2D{weak", 3, "The qualifier at character 3 has no closing }"},
    };
    for (const Case& c : cases) {
        WrittenAuction a = readWrittenAuction(c.text);
        EXPECT_FALSE(a.ok) << c.text;
        EXPECT_EQ(a.errorColumn, c.column) << c.text;
        EXPECT_EQ(a.error, c.error) << c.text;
    }
}

// When Constructive is on and the opponents' passes are left out, one is added after each of our
// calls, the last included: "1n 2c" becomes 1NT P 2C P. Where the text writes the pass itself, as
// in "1N-P-2C", the calls stay as written and none is added at the end.
TEST(PlanAuction, SideAndConstructivePassesFollowTheText) {
    struct Case {
        const char* text;
        int weOpen, constructive; // the modes at hand
        // The side the plan settles on, which may differ from the mode passed in. In "1H (X) XX"
        // the parentheses mark the second call as theirs, so the opening must be ours and 0
        // becomes 1. Without parentheses, as in "1H X", the mode stands.
        int planWeOpen;
        std::vector<EnteredCall> calls;
    } cases[] = {
        // Constructive: the opponents' passes written, in parentheses, or left out.
        {"1N-P-2C", 1, 1, 1, {bid(1, 'N'), P, bid(2, 'C')}},
        {"1NT (P) 2\u2663", 1, 1, 1, {bid(1, 'N'), P, bid(2, 'C')}},
        {"1n 2c", 1, 1, 1, {bid(1, 'N'), P, bid(2, 'C'), P}},
        {"1n", 1, 1, 1, {bid(1, 'N'), P}},
        // Without Constructive every call is written.
        {"1n p 2c", 1, 0, 1, {bid(1, 'N'), P, bid(2, 'C')}},
        // The opponents' opening in parentheses says that they open.
        {"(1H) X", 1, 1, 0, {bid(1, 'H'), X}},
        {"1H X", 0, 0, 0, {bid(1, 'H'), X}},
        {"1H (X) XX", 0, 0, 1, {bid(1, 'H'), X, XX}},
    };
    for (const Case& c : cases) {
        PlannedAuction plan = planAuction(readWrittenAuction(c.text), c.weOpen, c.constructive);
        ASSERT_TRUE(plan.ok) << c.text << ": " << plan.error;
        EXPECT_EQ(plan.weOpen, c.planWeOpen) << c.text;
        EXPECT_EQ(plan.calls, c.calls) << c.text;
    }
}

// Sides alternate from the opening, which decides who may double or redouble. In "1H P X" the
// third call belongs to the opener's side, so the Double would hit partner's bid; in "1H X P XX"
// the fourth belongs to the doubler's side.
TEST(PlanAuction, RefusesIllegalAuctionsNamingTheCall) {
    struct Case {
        const char* text;
        int weOpen, constructive;
        // Points at the call itself, even inside parentheses: in "1N (P) (P)" it is 9, the second
        // P, not 8, its parenthesis.
        int column;
        const char* error;
    } cases[] = {
        {"1H P 1D", 1, 0, 6, "1\u2666 is not sufficient after 1\u2665."},
        {"1H P 1H", 1, 0, 6, "1\u2665 is not sufficient after 1\u2665."},
        {"1H P X", 1, 0, 6, "Double is not legal here: 1\u2665 is partner's bid."},
        {"1H X P X", 1, 0, 8, "Double is not legal here: 1\u2665 is already doubled."},
        {"1H XX", 1, 0, 4, "Redouble is not legal here: nothing is doubled."},
        {"1H X P XX", 1, 0, 8, "Redouble is not legal here: only the side doubled may redouble."},
        {"1H P P P", 1, 0, 8, "A third pass would end the auction; the final pass is not part of a system."},
        {"P 1H", 1, 0, 1,
         "The auction starts with the opening bid; the passes before it follow the dealer filter."},
        {"1N (2H)", 1, 1, 5,
         "In Constructive mode the opponents pass throughout: 2\u2665 cannot be theirs. Turn Constructive "
         "off for it."},
        {"1N (P) (P)", 1, 0, 9, "The call at character 9 is in parentheses, but it is our side's call."},
        {"1N 2Q", 1, 0, 4, "Not an auction from character 4 on: \"2Q\""},
    };
    for (const Case& c : cases) {
        // The reading is passed on without checking it first. If it failed, the plan fails with
        // the same column and message, as the "1N 2Q" row shows.
        PlannedAuction plan = planAuction(readWrittenAuction(c.text), c.weOpen, c.constructive);
        EXPECT_FALSE(plan.ok) << c.text;
        EXPECT_EQ(plan.errorColumn, c.column) << c.text;
        EXPECT_EQ(plan.error, c.error) << c.text;
    }
}

TEST(PlanAuction, AuctionsEndWhereTheListStopsOfferingCalls) {
    // 45 calls fill the auction up to round 12, seat 4; a 46th is refused.
    std::string text = "1C";
    for (int i = 1; i < 45; ++i)
        text += i % 4 == 0 ? " 1D" : " P";
    // Bids must rise: write them properly.
    text = "1C";
    int rank = 0;
    // Even steps bid and odd ones pass, so no three passes in a row can end the auction early.
    // Step 2 has rank 1, giving 1D; step 44 has rank 22, giving level 22 / 5 + 1 = 5 and strain 22
    // % 5 = 2, so 5H, still within seven levels.
    for (int i = 1; i < 45; ++i) {
        if (i % 2 == 0) {
            ++rank;
            text += " " + std::to_string(rank / 5 + 1) + "CDHSN"[rank % 5];
        } else {
            text += " P";
        }
    }
    // Constructive is off so that no passes are filled in and the planned count equals the number
    // of calls written.
    PlannedAuction full = planAuction(readWrittenAuction(text), 1, 0);
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.calls.size(), 45u);
    // The text ends with a bid, so another pass would be legal by the rules of bidding, and only
    // the length can be the reason for refusing it.
    PlannedAuction over = planAuction(readWrittenAuction(text + " P"), 1, 0);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "The list offers no call this far into an auction.");
}
