// The example system that ./run.sh opens: it loads with its convention, its calls sit at the
// seats a bridge player expects, and the first start's position has responses to list.
#include "files_fixture.h"
#include "view/continuation_rows.h"

#include "model/include_list.h"
#include "model/navigation.h"
#include "model/visibility.h"

namespace {

const fs::path kExampleData = fs::path(VANTREL_EXAMPLES) / "data";

class ExampleSystem : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        editor.dataDir = kExampleData.string();
        ASSERT_TRUE(loadSystemFile((kExampleData / "natural.bss").string(), false));
    }
};

// Every node below `node`, depth first.
void collect(CallNode* node, std::vector<CallNode*>& out) {
    for (CallNode* c = node->firstChild; c; c = c->nextSibling) {
        out.push_back(c);
        collect(c, out);
    }
}

} // namespace

TEST_F(ExampleSystem, LoadsWithItsConventionAndResponsesAfterTheOpponentsPass) {
    EXPECT_STREQ(editor.root->qualifier, "Vantrel Natural");
    ASSERT_NE(editor.includeList, nullptr);
    EXPECT_STREQ(editor.includeList->title, "Stayman and transfers");

    // The responses to 1NT are partner's calls, made after the opponent's Pass.
    CallNode* pass = nodeAt("1NP", 1);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->seat, 1);
    std::vector<std::string> responses;
    for (CallNode* c = pass->firstChild; c; c = c->nextSibling) {
        EXPECT_EQ(c->seat, 2) << callPath(c);
        EXPECT_EQ(c->round, 2) << callPath(c);
        responses.push_back(callPath(c));
    }
    EXPECT_EQ(responses, (std::vector<std::string>{"1NPP", "1NP2N", "1NP3N", "1NP2C", "1NP2D", "1NP2H"}));
    EXPECT_EQ(nodeAt("1NP2C", 1)->origin, kOriginIncluded); // Stayman comes from the convention
}

TEST_F(ExampleSystem, InOurSequencesTheOpponentsOnlyPass) {
    std::vector<CallNode*> nodes;
    collect(editor.root, nodes);
    int theirs = 0;
    for (CallNode* n : nodes) {
        if (n->weOpen != 1) {
            ++theirs;
            continue;
        }
        if (n->seat == 1 || n->seat == 3) {
            EXPECT_EQ(n->strain, kCallPass) << callPath(n) << " is not a Pass";
        }
        if (n->seat == 2 || n->seat == 4) {
            EXPECT_TRUE(n->isBid() || n->strain == kCallPass) << callPath(n);
        }
    }
    // The competitive part: our overcalls and double after their 1H.
    EXPECT_EQ(theirs, 4);
    CallNode* overcall = nodeAt("1H1S", 0);
    ASSERT_NE(overcall, nullptr);
    EXPECT_EQ(overcall->seat, 1);
    EXPECT_FALSE(overcall->description.empty());
}

TEST_F(ExampleSystem, FirstStartPositionListsTheResponsesInConstructiveMode) {
    editor.constructive = 1;
    editor.editorMode = 0;
    CallNode* at = followAuction("001NP", true, false);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(callPath(at), "1NP");
    editor.current = at;
    // Stayman, the two transfers, 2NT and 3NT; the Pass is not offered in Constructive mode.
    EXPECT_EQ(continuationRowCount(), 5);
}

TEST_F(ExampleSystem, OneCallOnlyWhenVulnerableAndDescriptionsWithSuitMarkers) {
    CallNode* threeClubs = nodeAt("3C", 1);
    ASSERT_NE(threeClubs, nullptr);
    EXPECT_EQ(threeClubs->vulCondition, 6); // "We vul"
    editor.editorMode = 0;
    editor.vulFilter = 1; // "None Vul"
    EXPECT_FALSE(matchesFilters(threeClubs));
    editor.vulFilter = 4; // "Both vul"
    EXPECT_TRUE(matchesFilters(threeClubs));
    EXPECT_NE(nodeAt("1H", 1)->description.view().find("!h"), std::string::npos);
}

// What the lengths promise agrees with what the calls' descriptions say: 1D may be a
// three-card suit (4-4-3-2 with both majors), and since our 1NT may hold a five-card major,
// the answers to Stayman show four or five cards.
TEST_F(ExampleSystem, LengthsAgreeWithTheDescriptions) {
    const struct {
        const char* path;
        int minLength, maxLength;
    } calls[] = {
        {"1D", 3, 8},
        {"1NP2CP2H", 4, 5},
        {"1NP2CP2S", 4, 5},
    };
    for (const auto& c : calls) {
        CallNode* node = nodeAt(c.path, 1);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->minLength, c.minLength) << c.path;
        EXPECT_EQ(node->maxLength, c.maxLength) << c.path;
    }
}
