// The loader's lookups among many siblings of one call: what a file says, in the order it says
// it, through loads, merges and a failed merge's restore.
#include "files_fixture.h"

#include "model/child_index.h"

#include <vector>

namespace {

// "001C{v0}=…", "001C{v1}=…", … with the description "d<i>".
std::string variants(int count, const char* prefix = "001C", const char* group = "v") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(prefix) + "{" + group + std::to_string(i) + "}=NYYYYYY508d" + std::to_string(i) + "\r\n";
    return text;
}

std::vector<std::string> childTexts(const CallNode* node) {
    std::vector<std::string> out;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        out.push_back(std::string(c->qualifier) + "/" + std::to_string(c->dealerCondition) + "/" +
                      std::to_string(c->weOpen) + ":" + std::string(c->description));
    return out;
}

} // namespace

class ChildLookup : public FilesTest {};

TEST_F(ChildLookup, ManyVariantsOfOneCallKeepTheFilesOrderAndMeetAgainIgnoringCase) {
    // Every variant once, then each again in upper case (the same node), then again under
    // dealer 1 and for the other side (new nodes, behind the first ones).
    std::string text = variants(60) + variants(60, "001C", "V") + variants(3, "101C") + variants(2, "*001C");
    ASSERT_EQ(readSystemText(text, 0, "wide.bss"), 1);
    std::vector<std::string> got = childTexts(editor.root);
    ASSERT_EQ(got.size(), 65u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(got[static_cast<std::size_t>(i)], "v" + std::to_string(i) + "/0/1:d" + std::to_string(i));
    EXPECT_EQ(got[60], "v0/1/1:d0");
    EXPECT_EQ(got[62], "v2/1/1:d2");
    EXPECT_EQ(got[63], "v0/0/0:d0");
    EXPECT_EQ(got[64], "v1/0/0:d1");
    EXPECT_TRUE(hasChildIndex(editor.root));
}

TEST_F(ChildLookup, MergeFindsTheVariantsItNamesWhateverTheirCase) {
    std::string own = file("own.bss", variants(40));
    ASSERT_EQ(loadSystemFile(own, 0), 1);
    ASSERT_TRUE(hasChildIndex(editor.root));
    std::string other = file("other.bss", crlf({"001C{V7}=YYYYYYY908seven", "001C{new}=NYYYYYY508added"}));
    ASSERT_EQ(mergeSystemFile(other), 1);
    std::vector<std::string> got = childTexts(editor.root);
    ASSERT_EQ(got.size(), 41u);
    EXPECT_EQ(got[7], "v7/0/1:seven");
    EXPECT_EQ(got[40], "new/0/1:added");
}

// A failed merge puts a copy of the old tree back and frees the tree it had grown; nothing may
// still point at a node of that tree, and the copies are found as the originals were.
TEST_F(ChildLookup, AfterAFailedMergeTheRestoredTreeIsFoundAndTheMergedNodesAreGone) {
    std::string own = file("own.bss", variants(40));
    ASSERT_EQ(loadSystemFile(own, 0), 1);
    ASSERT_TRUE(hasChildIndex(editor.root));
    ASSERT_NE(findChild(editor.root, 1, 0, "v30", 0, 0, 1, 0), nullptr);

    std::string bad = file("bad.bss", variants(30, "001C", "extra") + crlf({"001C{v3}=NYYYYYY508changed", "x"}));
    fake.boxAnswers = {kAnswerOk};
    EXPECT_EQ(mergeSystemFile(bad), 0);

    std::vector<std::string> got = childTexts(editor.root);
    ASSERT_EQ(got.size(), 40u);
    EXPECT_EQ(got[3], "v3/0/1:d3");
    CallNode* restored = findChild(editor.root, 1, 0, "V30", 0, 0, 1, 0);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->description, "d30");
    EXPECT_EQ(findChild(editor.root, 1, 0, "extra5", -1, 0, 1, 0), nullptr);
    int i = 0;
    for (const CallNode* c = editor.root->firstChild; c; c = c->nextSibling, ++i)
        EXPECT_EQ(findChild(editor.root, 1, 0, ("v" + std::to_string(i)).c_str(), 0, 0, 1, 0), c);

    // The restored tree takes further lines and calls as any other.
    ASSERT_EQ(mergeSystemFile(file("more.bss", crlf({"001C{v39}=NYYYYYY508again", "001C{v40}=NYYYYYY508d40"}))), 1);
    got = childTexts(editor.root);
    ASSERT_EQ(got.size(), 41u);
    EXPECT_EQ(got[39], "v39/0/1:again");
    EXPECT_EQ(makeCall(editor.root, 1, 0, "V40"), editor.root->lastChild);
}
