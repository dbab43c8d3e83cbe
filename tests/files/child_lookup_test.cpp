// The loader's lookups among many siblings of one call: what a file says, in the order it says
// it, through loads, merges and a failed merge's restore.
#include "files_fixture.h"

#include "model/child_index.h"
#include "model/include_list.h"
#include "support/tree_dump.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// "001C{v0}=…", "001C{v1}=…", … with the description "d<i>".
std::string variants(int count, const char* prefix = "001C", const char* group = "v") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(prefix) + "{" + group + std::to_string(i) + "}=NYYYYYY508d" + std::to_string(i) +
                "\r\n";
    return text;
}

std::vector<std::string> childTexts(const CallNode* node) {
    std::vector<std::string> out;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        out.push_back(std::string(c->qualifier) + "/" + std::to_string(c->dealerCondition) + "/" +
                      std::to_string(c->weOpen) + ":" + std::string(c->description));
    return out;
}

// Call lines whose paths share their starts with the lines before them in every way and almost
// every way: the same calls under another side, other conditions, a qualifier in other case.
std::vector<std::string> similarLines(unsigned seed, int count) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Qualifiers of one to fourteen bytes, equal but for case or differing in one byte; the
    // last differ only in UTF-8 letters, whose case does not count.
    const char* calls[] = {"1C",
                           "1D",
                           "P",
                           "1C{x}",
                           "1C{X}",
                           "2N",
                           "D",
                           "1H{Natural}",
                           "1H{nATURAL}",
                           "1H{Natural1}",
                           "1H{Natural2}",
                           "2C{ab cd ef}",
                           "2C{AB CD EF}",
                           "2C{Long Suit CLUB}",
                           "2C{long suit club}",
                           "2C{long suit clux}",
                           "3S{c\u0153ur}",
                           "3S{C\u0152UR}"};
    std::vector<std::string> path;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Mostly one token more or fewer than the line before, as a written file goes.
        int keep = std::min<int>(static_cast<int>(path.size()),
                                 pick(0, 5) ? static_cast<int>(path.size()) : pick(0, 3));
        if (pick(0, 2) == 0 && keep > 0) --keep;
        path.resize(static_cast<std::size_t>(keep));
        if (path.size() < 6) path.push_back(calls[pick(0, static_cast<int>(std::size(calls)) - 1)]);
        std::string line = std::string(pick(0, 3) == 0 ? "*" : "") + std::to_string(pick(0, 1)) +
                           std::to_string(pick(0, 1) * 2);
        for (const std::string& call : path)
            line += call;
        bool suit = path.back().size() >= 2 && path.back()[0] != 'P' && path.back()[1] != 'N';
        bool bid = path.back()[0] >= '1' && path.back()[0] <= '7';
        line += std::string("=") + (pick(0, 1) ? "Y" : "N") + "YNYNYN";
        if (bid) line += std::to_string(pick(0, 9));
        if (bid && suit) line += std::to_string(pick(0, 4)) + std::to_string(pick(4, 8));
        if (pick(0, 2)) line += "d" + std::to_string(i);
        lines.push_back(line);
    }
    return lines;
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

    std::string bad =
        file("bad.bss", variants(30, "001C", "extra") + crlf({"001C{v3}=NYYYYYY508changed", "x"}));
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
    ASSERT_EQ(
        mergeSystemFile(file("more.bss", crlf({"001C{v39}=NYYYYYY508again", "001C{v40}=NYYYYYY508d40"}))), 1);
    got = childTexts(editor.root);
    ASSERT_EQ(got.size(), 41u);
    EXPECT_EQ(got[39], "v39/0/1:again");
    EXPECT_EQ(makeCall(editor.root, 1, 0, "V40"), editor.root->lastChild);
}

// The tree that `own` and then `convention`, an included file over it, make read as files and
// read one line at a time (so that nothing is carried from line to line), each dumped.
void readTogetherAndOneByOne(const std::vector<std::string>& own, const std::vector<std::string>& convention,
                             std::string& together, std::string& oneByOne) {
    for (std::string* dump : {&together, &oneByOne}) {
        newSystem();
        editor.loadingInclude = nullptr;
        for (bool included : {false, true}) {
            const std::vector<std::string>& lines = included ? convention : own;
            if (included) editor.loadingInclude = addInclude("c.bss", 0);
            if (dump == &together) {
                std::string text;
                for (const std::string& l : lines)
                    text += l + "\r\n";
                ASSERT_TRUE(readSystemText(text, included, "t.bss"));
            } else {
                for (const std::string& l : lines)
                    ASSERT_TRUE(readSystemText(l + "\r\n", included, "t.bss")) << l;
            }
        }
        editor.loadingInclude = nullptr;
        dumpTree(editor.root, *dump);
    }
}

// A line reaches the nodes of the line before it without looking them up again; read one line
// at a time, the same file makes the same tree, for the system's own lines and for an
// included file's over them.
TEST_F(ChildLookup, LinesFindTheSameNodesWhetherReadTogetherOrOneByOne) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::string together, oneByOne;
        readTogetherAndOneByOne(similarLines(seed, 300), similarLines(seed + 100, 300), together, oneByOne);
        EXPECT_EQ(together, oneByOne);
        EXPECT_GT(countNodes(editor.root), 100);
    }
}

// Lines in random order, as no save writes them, find their nodes by their whole paths once
// the reading sees that they do not follow each other; they make the tree that reading them
// one at a time makes: for the own file into an empty system and for the included one into a
// full one, with calls that differ only by the case of a qualifier, by side or by conditions,
// and generic lines (from the middle of the file on, each marked, so that the lines read
// alone are generic too) that meet whichever side opened.
TEST_F(ChildLookup, LinesInRandomOrderFindTheSameNodesAsLinesReadOneByOne) {
    for (unsigned seed : {5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        std::vector<std::vector<std::string>> files = {similarLines(seed, 600),
                                                       similarLines(seed + 100, 600)};
        for (std::vector<std::string>& lines : files) {
            std::shuffle(lines.begin(), lines.end(), std::mt19937(seed));
            for (std::size_t k = lines.size() / 2; k < lines.size(); ++k)
                lines[k] = "?" + lines[k];
        }
        std::string together, oneByOne;
        readTogetherAndOneByOne(files[0], files[1], together, oneByOne);
        EXPECT_EQ(together, oneByOne);
        EXPECT_GT(countNodes(editor.root), 500);
    }
}

namespace {

std::vector<int> gObservedLines;

void recordLine(CallNode*, bool, const CallLine&, const std::string&, int line) {
    gObservedLines.push_back(line);
}

} // namespace

// Lines out of tree order are read ahead of the line applied, yet applied in file order, call
// lines and others alike, up to a line that cannot be read: the failure names that line, and
// no line after it is applied. An include line in an included file stops it the same way.
TEST_F(ChildLookup, AShuffledFileIsAppliedInFileOrderUpToALineThatCannotBeRead) {
    struct Case {
        bool included;
        std::size_t at;   // 0-based place of the stopping line
        const char* line; // the stopping line
        const char* reason;
    };
    for (const Case& c : {Case{false, 299, "001C{open=NYYYYYY508x", "qualifier group not closed"},
                          Case{true, 249, "+conv.bss", "include line in an included file"}}) {
        SCOPED_TRACE(c.line);
        newSystem();
        editor.loadFailure = LoadFailure{};
        std::vector<std::string> lines = similarLines(9, 400);
        std::shuffle(lines.begin(), lines.end(), std::mt19937(9));
        if (!c.included) lines[150] = "+conv.bss"; // an include line read ahead takes its turn too
        lines[c.at] = c.line;
        std::string text;
        for (const std::string& l : lines)
            text += l + "\r\n";
        gObservedLines.clear();
        setCallLineObserver(recordLine);
        if (c.included) editor.loadingInclude = addInclude("c.bss", 0);
        const bool read = readSystemText(text, c.included, "s.bss");
        setCallLineObserver(nullptr);
        editor.loadingInclude = nullptr;
        EXPECT_FALSE(read);
        EXPECT_EQ(lastLoadFailure().line, static_cast<int>(c.at) + 1);
        EXPECT_EQ(lastLoadFailure().reason, c.reason);
        std::vector<int> expected;
        for (int n = 1; n <= static_cast<int>(c.at); ++n)
            if (c.included || n != 151) expected.push_back(n);
        EXPECT_EQ(gObservedLines, expected);
        if (!c.included) {
            ASSERT_NE(editor.includeList, nullptr);
            EXPECT_STREQ(editor.includeList->name, "conv.bss");
        }
    }
}
