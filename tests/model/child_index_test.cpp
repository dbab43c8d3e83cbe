#include "model_fixture.h"

#include "model/child_index.h"
#include "model/visibility.h"
#include "platform/text.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace {

// The lookup rules read straight off the child list: the first child, in sibling order, with
// the call, the side (unless generic), the generic mark, the filters, the qualifier ignoring
// case (when one is asked for) and the conditions (unless dealer is negative).
CallNode* firstByScan(const CallNode* parent, int level, int strain, const char* qualifier, int dealer,
                      int vul, int weOpen, int generic) {
    for (CallNode* c = parent->firstChild; c; c = c->nextSibling) {
        if (c->level != level || c->strain != strain) continue;
        if (c->generic == 0 && c->weOpen != weOpen) continue;
        if (c->generic != generic) continue;
        if (!matchesFilters(c)) continue;
        if (qualifier && !equalsIgnoringCase(qualifier, c->qualifier)) continue;
        if (dealer >= 0 && (c->dealerCondition != dealer || c->vulCondition != vul)) continue;
        return c;
    }
    return nullptr;
}

CallNode* firstCallByScan(const CallNode* parent, int level, int strain, std::string_view qualifier) {
    for (CallNode* c = parent->firstChild; c; c = c->nextSibling)
        if (c->level == level && c->strain == strain && equalsIgnoringCase(qualifier, c->qualifier)) return c;
    return nullptr;
}

} // namespace

using ChildIndexes = ModelTest;

// Many children of few calls, then a long random run of lookups, additions, deletions and
// changed qualifiers: every lookup gives what reading the list in order gives.
TEST_F(ChildIndexes, LookupsAgreeWithReadingTheListThroughAdditionsDeletionsAndRenames) {
    // Qualifiers that differ only in case, the empty one, and one at the limit.
    static const std::string atLimit(50, 'q');
    const char* qualifiers[] = {"", "weak", "WEAK", "Weak", "strong", atLimit.c_str()};
    std::mt19937 rng(14);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    CallNode* parent = play("1C");
    bool indexSeen = false;
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        std::vector<CallNode*> list = children(parent);
        int level = pick(1, 2), strain = pick(0, 1);
        const char* qualifier = qualifiers[pick(0, 5)];
        int op = pick(0, 9);
        if (op <= 2 || list.size() < 20) {
            CallNode* made = addCall(parent, level, strain, qualifier, pick(0, 1), pick(0, 2) * 2);
            made->weOpen = pick(0, 1);
            made->generic = pick(0, 5) == 0;
        } else if (op == 3 && list.size() > 30) {
            deleteNode(list[static_cast<std::size_t>(pick(0, static_cast<int>(list.size()) - 1))]);
        } else if (op == 4) {
            setQualifier(list[static_cast<std::size_t>(pick(0, static_cast<int>(list.size()) - 1))],
                         qualifier);
        } else if (op == 5) {
            CallNode* expected = firstCallByScan(parent, level, strain, qualifier);
            CallNode* made = makeCall(parent, level, strain, qualifier);
            ASSERT_NE(made, nullptr);
            if (expected)
                EXPECT_EQ(made, expected);
            else
                EXPECT_EQ(made, parent->lastChild);
        } else {
            if (pick(0, 3) == 0) {
                editor.editorMode = 0;
                editor.dealerFilter = pick(0, 1);
                editor.vulFilter = pick(0, 4);
            }
            const char* asked = pick(0, 4) == 0 ? nullptr : qualifier;
            int dealer = pick(-1, 1), vul = pick(0, 2) * 2, weOpen = pick(0, 1), generic = pick(0, 5) == 0;
            EXPECT_EQ(findChild(parent, level, strain, asked, dealer, vul, weOpen, generic),
                      firstByScan(parent, level, strain, asked, dealer, vul, weOpen, generic));
            editor.editorMode = 1;
        }
        indexSeen = indexSeen || hasChildIndex(parent);
    }
    EXPECT_TRUE(indexSeen) << "the run never used an index";
    EXPECT_TREE_SOUND();
}

TEST_F(ChildIndexes, DeletedChildrenAreNeverFoundAndTheNextMatchIs) {
    CallNode* parent = play("1C");
    std::vector<CallNode*> weak;
    for (int i = 0; i < 40; ++i) {
        CallNode* c = addCall(parent, 1, 3, i % 2 ? "weak" : "other", i % 4 < 2 ? 0 : 1);
        if (i % 2) weak.push_back(c);
    }
    // A lookup that reads the whole list leaves an index behind for the next ones.
    ASSERT_EQ(findChild(parent, 1, 3, "none", -1, 0, 1, 0), nullptr);
    ASSERT_TRUE(hasChildIndex(parent));
    ASSERT_EQ(findChild(parent, 1, 3, "WEAK", 0, 0, 1, 0), weak[0]);

    // The first match, then the last child of the list (the last one the index had entered).
    deleteNode(weak[0]);
    EXPECT_EQ(findChild(parent, 1, 3, "weak", 0, 0, 1, 0), weak[2]);
    EXPECT_EQ(findChild(parent, 1, 3, "weak", -1, 0, 1, 0), weak[1]);
    deleteNode(parent->lastChild);
    // A child appended after the deletions is entered behind the ones before it.
    CallNode* late = addCall(parent, 1, 3, "Weak", 1);
    deleteNode(weak[1]);
    EXPECT_EQ(findChild(parent, 1, 3, "weak", 1, 0, 1, 0), weak[3]);
    for (std::size_t i = 2; i < weak.size() - 1; ++i)
        deleteNode(weak[i]);
    EXPECT_EQ(findChild(parent, 1, 3, "weak", -1, 0, 1, 0), late);
    deleteNode(late);
    EXPECT_EQ(findChild(parent, 1, 3, "weak", -1, 0, 1, 0), nullptr);
    EXPECT_EQ(makeCall(parent, 1, 3, "other"), parent->firstChild);
    EXPECT_TREE_SOUND();
}

TEST_F(ChildIndexes, ARenamedChildIsFoundByItsNewQualifierOnly) {
    CallNode* parent = play("1C");
    for (int i = 0; i < 30; ++i)
        addCall(parent, 1, 2, "v" + std::to_string(i));
    CallNode* renamed = findChild(parent, 1, 2, "v25", -1, 0, 1, 0);
    ASSERT_NE(renamed, nullptr);
    ASSERT_TRUE(hasChildIndex(parent));
    setQualifier(renamed, "Renamed");
    EXPECT_EQ(findChild(parent, 1, 2, "v25", -1, 0, 1, 0), nullptr);
    EXPECT_EQ(findChild(parent, 1, 2, "RENAMED", -1, 0, 1, 0), renamed);
}

TEST_F(ChildIndexes, EmptyingAChildListLeavesNothingToFind) {
    CallNode* parent = play("1C");
    for (int i = 0; i < 30; ++i)
        addCall(parent, 2, 0, "x");
    ASSERT_EQ(findChild(parent, 2, 0, "y", 0, 0, 1, 0), nullptr);
    ASSERT_TRUE(hasChildIndex(parent));
    ASSERT_NE(findChild(parent, 2, 0, "x", 0, 0, 1, 0), nullptr);
    // Freeing a whole list (as freeTree does below the root) drops the index of its parent.
    freeChain(parent->firstChild);
    parent->firstChild = parent->lastChild = nullptr;
    EXPECT_FALSE(hasChildIndex(parent));
    EXPECT_EQ(findChild(parent, 2, 0, "x", 0, 0, 1, 0), nullptr);
    EXPECT_EQ(makeCall(parent, 2, 0, "x"), parent->firstChild);
}

// Paste merges with the first copy under the current filters, found through the index of a
// destination with many children.
TEST_F(ChildIndexes, PastingIntoAWideDestinationFindsTheEarlierCopies) {
    CallNode* source = play("1D");
    for (int i = 0; i < 25; ++i) {
        CallNode* c = addCall(source, 2, i % 5, "k" + std::to_string(i / 5));
        addCall(c, 0, kCallPass);
    }
    CallNode* dest = play("1S");
    clearMarks();
    pasteContinuations(source, dest);
    int nodes = countNodes(editor.root);
    ASSERT_EQ(children(dest).size(), 25u);

    children(source)[7]->disposition = 11;
    pasteContinuations(source, dest);
    EXPECT_EQ(countNodes(editor.root), nodes);
    EXPECT_EQ(children(dest)[7]->disposition, 11);
    EXPECT_TRUE(hasChildIndex(dest));

    // Another filter gives new copies once, each behind the first ones.
    editor.vulFilter = 4;
    pasteContinuations(source, dest);
    pasteContinuations(source, dest);
    EXPECT_EQ(countNodes(editor.root), nodes + 50);
    EXPECT_EQ(children(dest)[25]->vulCondition, 4);
    EXPECT_EQ(findChild(dest, 2, 2, "K1", 0, 4, editor.weOpen, 0), children(dest)[25 + 7]);
    EXPECT_TREE_SOUND();
}

// Through the index, a qualifier is found in any case of its ASCII letters wherever they stand
// in it, and nothing else is: neither the bytes beside the letters nor those of UTF-8
// sequences whose low seven bits are letters.
TEST_F(ChildIndexes, QualifiersMeetIgnoringTheCaseOfTheirAsciiLettersOnly) {
    struct Case {
        const char* stored;
        const char* asked;
        bool same;
    };
    const Case cases[] = {
        {"abc", "ABC", true},
        {"abcdefgh", "abcdefgH", true},
        {"abcdefghi", "abcdefghI", true},
        {"forcing one round", "FORCING ONE ROUND", true},
        {"Weak two in a MAJOR, 5-10", "wEAK TWO IN A major, 5-10", true},
        {"@", "`", false},
        {"a[", "A{", false},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", false},
        {"abcdefg\xC1", "abcdefg\xE1", false},
    };
    CallNode* parent = play("1C");
    for (int i = 0; i < 8; ++i)
        addCall(parent, 2, 1, "other" + std::to_string(i));
    std::vector<CallNode*> stored;
    for (const Case& c : cases)
        stored.push_back(addCall(parent, 2, 1, c.stored));
    ASSERT_EQ(findChild(parent, 2, 1, "other7", 0, 0, 1, 0), children(parent)[7]);
    ASSERT_TRUE(hasChildIndex(parent));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].asked);
        ChildCandidates candidates(parent, 2, 1, cases[i].asked);
        EXPECT_EQ(candidates.next(), cases[i].same ? stored[i] : nullptr);
    }
}

// Qualifiers chosen so that a hash every process computes alike (FNV-1a over the call and the
// folded qualifier) would put them all in a few neighbouring slots: a file of them made each
// lookup read every one (80,000 such lines took 25 s to load instead of 0.05 s). The index
// spreads them as any other qualifiers.
TEST_F(ChildIndexes, QualifiersChosenToCrowdOneRunOfSlotsAreSpreadAsAnyOthers) {
    auto fixedHash = [](std::string_view qualifier) { // for 1C
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](unsigned char byte) {
            h ^= byte;
            h *= 1099511628211ull;
        };
        mix(1);
        mix(0);
        for (char c : qualifier)
            mix(static_cast<unsigned char>(c));
        return static_cast<std::size_t>(h ^ (h >> 29));
    };
    CallNode* parent = play("1D");
    const std::size_t count = 1000, mask = 4096 - 1; // the table for 1,000 children
    std::size_t made = 0;
    char qualifier[24];
    for (unsigned long long i = 0; made < count; ++i) {
        int size = std::snprintf(qualifier, sizeof qualifier, "v%llu", i);
        if ((fixedHash(std::string_view(qualifier, static_cast<std::size_t>(size))) & mask) >= 8) continue;
        addCall(parent, 1, 0, qualifier);
        ++made;
    }
    ASSERT_EQ(findChild(parent, 1, 0, "none", -1, 0, 1, 0), nullptr);
    ASSERT_TRUE(hasChildIndex(parent));
    EXPECT_LT(longestChildIndexRun(parent), 60u); // about 1,000 with the fixed hash
    EXPECT_EQ(findChild(parent, 1, 0, "V0", -1, 0, 1, 0), nullptr);
    EXPECT_EQ(findChild(parent, 1, 0, parent->lastChild->qualifier, -1, 0, 1, 0), parent->lastChild);
}
