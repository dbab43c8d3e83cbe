// Paste shifted: 1NT's structure pasted over 2NT a level higher, the calls that cannot land
// named, and the shift between two auctions.
#include "model_fixture.h"

#include "model/paste_shifted.h"

namespace {

class PasteShifted : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        editor.constructive = 0;
    }
};

std::vector<std::string> subtree(const CallNode* node, const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        std::string name = auctionOf(c).substr(auctionOf(node).size());
        if (!name.empty() && name[0] == ' ') name.erase(0, 1);
        out.push_back(prefix + name + (c->description.empty() ? "" : "=" + c->description.str()));
        for (const std::string& s : subtree(c, prefix + name + " "))
            out.push_back(s);
    }
    return out;
}

} // namespace

TEST_F(PasteShifted, OneNotrumpStructureLandsOverTwoNotrumpOneLevelHigher) {
    CallNode* source = play("1N P");
    CallNode* stayman = play(source, "2C");
    stayman->description = "Stayman";
    stayman->disposition = 5;
    play(stayman, "P 2D")->description = "no major";
    play(source, "2H")->description = "transfer";
    play(source, "3N")->description = "to play";
    play(source, "7N")->description = "grand"; // would pass 7NT
    play(source, "X");                         // not a bid: stays as it is
    CallNode* dest = play("2N P");

    EXPECT_EQ(shiftBetween(source, dest), 5);
    ShiftReport report = pasteShifted(source, dest, 5);
    EXPECT_EQ(subtree(dest), (std::vector<std::string>{"3C=Stayman", "3C P", "3C P 3D=no major",
                                                       "3H=transfer", "4N=to play", "X"}));
    EXPECT_EQ(dest->firstChild->disposition, 5); // the definition goes with the call
    ASSERT_EQ(report.leftOut.size(), 1u);
    EXPECT_EQ(auctionOf(report.leftOut[0].source), "1N P 7N");
    EXPECT_EQ(report.leftOut[0].problem, ShiftProblem::PastSevenNotrump);
    EXPECT_EQ(report.pasted, 6);
    EXPECT_EQ(editor.clean, 0);
    EXPECT_TREE_SOUND();
    // The source is left as it was.
    EXPECT_EQ(subtree(source).size(), 7u);
}

TEST_F(PasteShifted, ShiftingDownLeavesOutWhatIsNotSufficientOrBelowOneClub) {
    CallNode* source = play("2N P");
    play(source, "3C")->description = "Stayman";
    play(source, "3D")->description = "transfer";
    CallNode* passThen = play(source, "P");
    play(passThen, "P 1H")->description = "cannot go down"; // 1H - 10 steps: below 1C
    CallNode* dest = play("1S P");

    EXPECT_EQ(shiftBetween(source, dest), -6);
    ShiftReport report = pasteShifted(source, dest, -10);
    // 3C and 3D become 1C and 1D: not sufficient over 1S; the pass stays, its 1H would be below 1C.
    EXPECT_EQ(subtree(dest), (std::vector<std::string>{"P", "P P"}));
    ASSERT_EQ(report.leftOut.size(), 3u);
    EXPECT_EQ(report.leftOut[0].problem, ShiftProblem::NotSufficient);
    EXPECT_EQ(report.leftOut[0].level, 1);
    EXPECT_EQ(report.leftOut[0].strain, 0);
    EXPECT_EQ(report.leftOut[1].problem, ShiftProblem::NotSufficient);
    EXPECT_EQ(report.leftOut[2].problem, ShiftProblem::BelowOneClub);
    EXPECT_TREE_SOUND();
}

TEST_F(PasteShifted, PastingTwiceUpdatesTheFirstCopyAndABranchNeverGoesIntoItself) {
    CallNode* source = play("1N P");
    play(source, "2C")->description = "Stayman";
    CallNode* dest = play("1N P 2C P");
    pasteShifted(source, dest, 5); // dest lies inside 2C, which is skipped
    EXPECT_TRUE(subtree(dest).empty());

    CallNode* two = play("2N P");
    pasteShifted(source, two, 5);
    source->firstChild->description = "Stayman, new";
    pasteShifted(source, two, 5);
    // The pass under 2C that the walk to dest made goes along.
    EXPECT_EQ(subtree(two), (std::vector<std::string>{"3C=Stayman, new", "3C P"}));
    EXPECT_TREE_SOUND();
}
