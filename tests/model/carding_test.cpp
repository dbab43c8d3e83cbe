/*
 * Checks the built-in tables of lead holdings, how they grow, how the carding record is reset and
 * freed, and the two lists of signal names. The shared state is the global record `carding`, whose
 * tables are linked lists with a separately stored tail pointer. Tests of the record copy a list
 * into plain rows and compare the rows, so a wrong value, a wrong order and an extra or lost entry
 * fail alike. The test of the signal names needs no record and runs without the fixture.
 */
#include "model/carding.h"

#include "model/editor_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string holding;
    std::string leadCards;
    int choice;
    // Comparing whole vectors of rows relies on this operator, and the order of the rows counts.
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print a row readably: the first default row appears as xx/x/1.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.holding << "/" << r.leadCards << "/" << r.choice;
}

// Needs a live record, since `carding` is dereferenced at once. An empty table gives an empty
// vector.
std::vector<Row> tableRows(int table) {
    std::vector<Row> rows;
    for (LeadHolding* h = carding->leadTables[table]; h; h = h->next)
        rows.push_back({h->holding, h->leadCards, h->choice});
    return rows;
}

// Finds the end by walking the links, without using the stored tail, so the two can be checked
// against each other. An empty table gives null.
const LeadHolding* lastOf(int table) {
    const LeadHolding* h = carding->leadTables[table];
    while (h && h->next)
        h = h->next;
    return h;
}

class Carding : public testing::Test {
  protected:
    // The agreements are rebuilt last because the editor and view resets leave `carding` null.
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        ASSERT_NE(carding, nullptr);
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }
};

} // namespace

TEST_F(Carding, NotrumpTableHoldsTwentyTwoHoldings) {
    const std::vector<Row> expected = {
        {"xx", "x", 1},    {"xxx", "x", 1},   {"xxxx", "x", 4},   {"xxxxx", "x", 4},   {"Qxx", "x", 2},
        {"Qxxx", "x", 3},  {"Qxxxx", "x", 3}, {"Qxxxxx", "x", 3}, {"Qxxxxxx", "x", 3}, {"AKx", "AK", 2},
        {"KQJ", "KQ", 1},  {"QJT", "QJ", 1},  {"JT9", "JT", 1},   {"T98", "T9", 1},    {"KQT9", "KQ", 1},
        {"AKJT", "AK", 1}, {"AQJ", "QJ", 1},  {"AJT", "JT", 1},   {"AT9", "T9", 1},    {"KJT", "JT", 1},
        {"KT9", "T9", 1},  {"QT9", "T9", 1},
    };
    EXPECT_EQ(tableRows(kLeadNotrump), expected);
    EXPECT_EQ(leadTableSize(kLeadNotrump), 22);
    // Appending relies on the stored tail, so it must be the very node the walk ends at, not just
    // one with equal text.
    EXPECT_EQ(carding->leadTableTails[kLeadNotrump], lastOf(kLeadNotrump));
}

TEST_F(Carding, SuitTableHoldsEighteenHoldings) {
    const std::vector<Row> expected = {
        {"xx", "x", 1},   {"xxx", "x", 3},   {"xxxx", "x", 4},   {"xxxxx", "x", 4},   {"Qxx", "x", 2},
        {"Qxxx", "x", 3}, {"Qxxxx", "x", 3}, {"Qxxxxx", "x", 3}, {"Qxxxxxx", "x", 3}, {"AK", "AK", 1},
        {"AKx", "AK", 2}, {"KQJ", "KQ", 1},  {"QJT", "QJ", 1},   {"JT9", "JT", 1},    {"T98", "T9", 1},
        {"KJT", "JT", 1}, {"KT9", "T9", 1},  {"QT9", "T9", 1},
    };
    EXPECT_EQ(tableRows(kLeadSuits), expected);
    EXPECT_EQ(leadTableSize(kLeadSuits), 18);
    EXPECT_EQ(carding->leadTableTails[kLeadSuits], lastOf(kLeadSuits));
}

TEST_F(Carding, StartsWithoutSignalsOrText) {
    for (auto& kind : carding->signals)
        for (auto& situation : kind)
            for (int method : situation)
                EXPECT_EQ(method, 0);
    EXPECT_STREQ(carding->description, "");
}

// The last two arguments are the choices for notrump and for suits, in that order. J98 goes to
// both tables with 2 and 1, so it needs two nodes, one with choice 2 and one with choice 1.
TEST_F(Carding, AddLeadHoldingAppendsToChosenTables) {
    addLeadHolding("K9", "K", kTablesNotrumpOnly, 1, 0);
    addLeadHolding("A9", "A", kTablesSuitsOnly, 0, 1);
    addLeadHolding("J98", "J9", kTablesBoth, 2, 1);
    std::vector<Row> notrump = tableRows(kLeadNotrump);
    std::vector<Row> suits = tableRows(kLeadSuits);
    ASSERT_EQ(notrump.size(), 24u);
    ASSERT_EQ(suits.size(), 20u);
    // The defaults fill positions 0 to 21 here and 0 to 17 in the suit table, so new rows start at
    // 22 and 18.
    EXPECT_EQ(notrump[22], (Row{"K9", "K", 1}));
    EXPECT_EQ(notrump[23], (Row{"J98", "J9", 2}));
    EXPECT_EQ(suits[18], (Row{"A9", "A", 1}));
    EXPECT_EQ(suits[19], (Row{"J98", "J9", 1}));
    EXPECT_STREQ(carding->leadTableTails[kLeadNotrump]->holding, "J98");
    EXPECT_STREQ(carding->leadTableTails[kLeadSuits]->holding, "J98");
}

TEST_F(Carding, ResetRestoresDefaultsAndFreeLeavesNothing) {
    // Changes one thing of each sort: a default row's choice, a signal, the text and the length of
    // both tables.
    carding->leadTables[kLeadSuits]->choice = 2;
    carding->signals[1][2][0] = 7;
    std::strcpy(carding->description, "old");
    addLeadHolding("K9", "K", kTablesBoth, 1, 1);

    resetCardingAgreements(); // frees the old record; ASan reports a leak otherwise
    // The first suit row is xx, whose default choice is 1.
    EXPECT_EQ(carding->leadTables[kLeadSuits]->choice, 1);
    EXPECT_EQ(carding->signals[1][2][0], 0);
    EXPECT_STREQ(carding->description, "");
    EXPECT_EQ(leadTableSize(kLeadNotrump), 22);

    freeCardingAgreements();
    EXPECT_EQ(carding, nullptr);
    // The size can be asked for without a record and is then 0.
    EXPECT_EQ(leadTableSize(kLeadNotrump), 0);
    freeCardingAgreements();                      // a second free is harmless
    addLeadHolding("K9", "K", kTablesBoth, 1, 1); // and so is adding without a record
    EXPECT_EQ(carding, nullptr);
}

TEST(CardingSignals, NameTablesDifferInValuesTwoAndFour) {
    const std::vector<std::string_view> dialog = {"No agreement",
                                                  "Attitude (Hi=Enc.)",
                                                  "Attitude (Hi=disc.)",
                                                  "Attitude (Odd=Enc.)",
                                                  "Attitude (Even=Enc.)",
                                                  "Count (Hi=Even)",
                                                  "Count (Hi=Odd)",
                                                  "Count (Odd/Even)",
                                                  "Suit Pref (Hi=Hi)",
                                                  "Suit Pref (Hi=Low)",
                                                  "Other"};
    // Stops the test on a length mismatch, because the loop indexes the name list by the expected
    // length.
    ASSERT_EQ(kSignalNamesDialog.size(), dialog.size());
    for (std::size_t i = 0; i < dialog.size(); ++i) {
        EXPECT_EQ(kSignalNamesDialog[i], dialog[i]) << i;
        // At 2 just the capital D differs. At 4 the wording does: the dialog says Even=Enc. where
        // the page says Odd=Disc.
        if (i == 2)
            EXPECT_EQ(kSignalNamesPage[i], "Attitude (Hi=Disc.)");
        else if (i == 4)
            EXPECT_EQ(kSignalNamesPage[i], "Attitude (Odd=Disc.)");
        else
            EXPECT_EQ(kSignalNamesPage[i], dialog[i]) << i;
        EXPECT_LT(kSignalNamesPage[i].size(), 50u) << "fits a slot of the signals page";
    }
}
