// Randomly built systems, written and read back, come back node for node.
#include "files_fixture.h"

#include "files/file_commands.h"
#include "files/writer.h"
#include "platform/text.h"

#include <random>

namespace {

// Builds a tree in place under editor.root from one seeded generator, so a failing seed can be run
// again by itself. nodes_ counts the calls that are kept, without the root; it is checked before
// each addChild, so it stops at 400.
class RandomSystem {
  public:
    explicit RandomSystem(unsigned seed) : rng_(seed) {}

    // Fills the empty tree under editor.root. Every branch below a first-level call keeps the
    // side and conditions of that call: a line looks up its whole path with its own.
    void build() {
        CallNode* root = editor.root;
        setQualifier(root, chance(0.7) ? text(1, kQualifierLimit, false) : "");
        root->description = chance(0.8) ? text(0, kDialogDescriptionLimit, true) : "";
        root->artificial = chance(0.5);
        randomOutcomes(root);
        int first = pick(1, 8);
        for (int i = 0; i < first && nodes_ < 400; ++i) {
            // Drawn once for each first-level call and handed down unchanged. Two first-level
            // calls that differ only in their branch have different keys, so both are kept.
            Branch branch{pick(0, 1), pick(0, kDealerConditionCount - 1), pick(0, kVulConditionCount - 1)};
            addChild(root, branch, 1);
        }
    }

  private:
    struct Branch {
        int weOpen, dealer, vul;
    };

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Bytes a reader takes back as they are: no backslash (pairs of them mean a line break),
    // no control characters; descriptions may hold line breaks; qualifiers no '}'.
    std::string text(int minSize, int maxSize, bool description) {
        std::string out;
        int size = pick(minSize, maxSize);
        while (static_cast<int>(out.size()) < size) {
            int kind = pick(0, 19);
            // A line break takes two bytes. With one byte left, kind 0 falls to the next branch
            // and adds a single high byte, so the loop never passes size.
            if (description && kind == 0 && static_cast<int>(out.size()) + 2 <= size) {
                out += "\r\n";
            } else if (kind < 4) {
                out += static_cast<char>(pick(128, 255));
            } else {
                char c;
                do
                    c = static_cast<char>(pick(32, 126));
                while (c == '\\' || c == '}');
                out += c;
            }
        }
        return std::string(cutText(out, static_cast<std::size_t>(maxSize)));
    }

    // Sets the letters only. The terminator behind them has to stay, since expectSameTree reads
    // outcomes as a C string.
    void randomOutcomes(CallNode* node) {
        for (int i = 0; i < kOutcomeCount; ++i)
            node->outcomes[i] = chance(0.7) ? 'Y' : 'N';
    }

    // The candidate is already linked under parent, so it must be skipped or it would clash with
    // itself. Qualifiers are compared without case, since the reader takes two that differ only in
    // case for the same call.
    bool keyTaken(const CallNode* parent, const CallNode* candidate) {
        for (const CallNode* c = parent->firstChild; c; c = c->nextSibling)
            if (c != candidate && c->level == candidate->level && c->strain == candidate->strain &&
                c->weOpen == candidate->weOpen && c->dealerCondition == candidate->dealerCondition &&
                c->vulCondition == candidate->vulCondition &&
                equalsIgnoringCase(c->qualifier, candidate->qualifier))
                return true;
        return false;
    }

    // Adds one call and the calls below it, down to depth 10. A failed ASSERT leaves only this
    // invocation; the loop that called it goes on.
    void addChild(CallNode* parent, const Branch& branch, int depth) {
        CallDefinition def;
        if (chance(0.75)) {
            def.level = pick(1, kMaxLevel);
            def.strain = pick(0, 4);
        } else {
            def.strain = pick(kCallPass, kCallRedouble);
        }
        def.round = nextRound(parent);
        def.seat = nextSeat(parent);
        def.weOpen = branch.weOpen;
        def.dealerCondition = branch.dealer;
        def.vulCondition = branch.vul;
        std::string qualifier = chance(0.3) ? text(1, kQualifierLimit, false) : "";
        def.qualifier = qualifier;
        CallNode* node = createNode(parent, def);
        ASSERT_NE(node, nullptr);
        if (keyTaken(parent, node)) { // the reader would merge the two: try another call
            deleteNode(node);
            return;
        }
        // Counted only once the key is known to be free, so a dropped duplicate does not use up
        // the limit.
        ++nodes_;

        if (chance(0.6)) define(node);
        if (depth < 10) {
            // Duplicates are dropped, so a node can stay childless even when this is above 0. The
            // last check therefore looks at firstChild, after the loop.
            int children = pick(0, depth < 3 ? 4 : 2);
            for (int i = 0; i < children && nodes_ < 400; ++i)
                addChild(node, branch, depth + 1);
        }
        // A call without a definition comes back only through the lines below it.
        if (!node->firstChild && !carriesDefinition(node)) define(node);
    }

    // A call that is no bid is defined by its description alone. The artificial mark and the
    // outcomes do not count, so they must not be all that is set on a node.
    static bool carriesDefinition(const CallNode* n) {
        if (!n->isBid()) return !n->description.empty();
        return n->disposition != 0 || n->minLength != 0 || n->maxLength != kNoUpperLength ||
               !n->description.empty();
    }

    // Fills the node at random but ends with carriesDefinition true, or the mark and outcomes
    // would have no line to come back from. The 14 is 3 for the star and two digits, plus 11 for
    // the equals sign, artificial mark, six outcomes, disposition and two lengths. Ten calls with
    // 50-byte qualifiers make a path of 540 bytes, which still leaves 442.
    void define(CallNode* node) {
        // A line holds 996 bytes: the prefix, the path, 11 definition characters and the text.
        int room = std::min<int>(kDialogDescriptionLimit, 996 - 14 - static_cast<int>(callPath(node).size()));
        node->description = chance(0.8) ? text(1, room, true) : "";
        if (!node->isBid() && node->description.empty()) node->description = "x";
        if (node->isBid()) {
            node->disposition = pick(0, kDispositionCount - 1);
            if (node->strain != kStrainNotrump) {
                node->minLength = pick(0, 8);
                // Drawn from minLength upward: the reader raises a maximum that is below the
                // minimum, and the pair would come back changed.
                node->maxLength = pick(node->minLength, 8);
            }
            // Disposition 0, unrestricted lengths and an empty text can be drawn together;
            // disposition 1 then makes the definition.
            if (!carriesDefinition(node)) node->disposition = 1;
        }
        node->artificial = chance(0.3);
        randomOutcomes(node);
    }

    std::mt19937 rng_;
    int nodes_ = 0;
};

// Compares the built tree a with the reread tree b. Children are paired in list order, so the
// order of siblings has to survive as well.
void expectSameTree(const CallNode* a, const CallNode* b, const std::string& path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(a->level, b->level);
    EXPECT_EQ(a->strain, b->strain);
    EXPECT_EQ(a->round, b->round);
    EXPECT_EQ(a->seat, b->seat);
    if (a->parent) { // the root's side and conditions are never read back
        EXPECT_EQ(a->weOpen, b->weOpen);
        EXPECT_EQ(a->dealerCondition, b->dealerCondition);
        EXPECT_EQ(a->vulCondition, b->vulCondition);
    }
    EXPECT_STREQ(a->qualifier, b->qualifier);
    EXPECT_EQ(a->artificial, b->artificial);
    EXPECT_EQ(std::string(a->outcomes), std::string(b->outcomes));
    EXPECT_EQ(a->disposition, b->disposition);
    if (a->parent) {
        EXPECT_EQ(a->minLength, b->minLength);
        EXPECT_EQ(a->maxLength, b->maxLength);
    }
    EXPECT_EQ(a->description, b->description);
    EXPECT_EQ(b->origin, kOriginOwn);
    EXPECT_EQ(b->generic, 0);
    const CallNode* x = a->firstChild;
    const CallNode* y = b->firstChild;
    for (; x && y; x = x->nextSibling, y = y->nextSibling)
        expectSameTree(x, y, path + " " + callPath(x));
    // The loop ends with the shorter list, so a missing or extra child at its end shows only here.
    EXPECT_EQ(x == nullptr, y == nullptr) << "the same number of children";
}

} // namespace

class RoundTrip : public FilesTest {};

TEST_F(RoundTrip, RandomSystemsComeBackNodeForNode) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        newSystem();
        RandomSystem(seed).build();
        std::string text;
        ASSERT_TRUE(writeSystemText(text).empty());

        CallNode* original = editor.root;
        // Detached first, so that newSystem leaves the original tree alone; it is still needed for
        // the comparison.
        editor.root = nullptr;
        newSystem();
        ASSERT_TRUE(readSystemText(text, false, "random"))
            << lastLoadFailure().line << ": " << lastLoadFailure().reason;
        expectSameTree(original, editor.root, "root");

        std::string again;
        ASSERT_TRUE(writeSystemText(again).empty());
        EXPECT_EQ(again, text);

        // The editor no longer holds this tree, so the test frees it: the children first, then the
        // root.
        freeChain(original->firstChild);
        delete original;
        // A failed EXPECT does not end the test; stopping here keeps the output to the first
        // failing seed.
        if (HasFailure()) break;
    }
}
