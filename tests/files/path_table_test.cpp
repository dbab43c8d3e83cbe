// The table a reading of lines out of tree order finds their steps in: a step is matched
// exactly from its entry, by its parent, its call with side and conditions, and its
// qualifier, ignoring only the case of ASCII letters.
#include "files_fixture.h"

#include "files/path_table.h"

#include <string>
#include <vector>

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Step {
    CallLine line;
    CallToken token;
    std::uint64_t hash = 0;
    std::uint32_t keys = 0;
};

// The step `text` after the root, under `dealer`, with its hash and keys as a reading makes them.
Step stepOf(const std::string& text, int dealer = 0) {
    Step s;
    s.line.weOpen = 1;
    s.line.dealer = dealer;
    s.token.level = 1;
    s.token.strain = 0;
    s.token.qualifier = text;
    s.hash = PathTable::continuePath(PathTable::pathStart(s.line, 0), s.token);
    s.keys = PathTable::stepKeys(PathTable::lineKeys(s.line, 0), s.token);
    return s;
}

const CallNode* find(const PathTable& table, const std::string& text, const CallNode* parent) {
    const Step s = stepOf(text);
    bool complete = false;
    return table.find(s.hash, s.keys, parent, s.token.qualifier, complete);
}

} // namespace

class PathTableTest : public FilesTest {};

// For each length from 1 to 50 bytes, a qualifier of letters, the bytes next to them ('@', '[',
// '`'), a digit and a UTF-8 letter: it is found with any of its ASCII letters in the other
// case, and not with any one byte changed (a non-letter by the 0x20 that tells the cases of
// letters apart), another parent or another dealer condition; one byte fewer is the
// qualifier one byte shorter.
TEST_F(PathTableTest, AStepIsFoundByItsQualifierIgnoringTheCaseOfAsciiLettersOnly) {
    newSystem();
    PathTable table;
    table.start(editor.root, 0);
    ASSERT_TRUE(table.active());
    const std::string pattern = "aB@[`z9\xC3\xA9Qr";
    std::string base;
    while (base.size() < 50)
        base += pattern;
    std::vector<const CallNode*> nodes; // by length, from 1
    for (std::size_t length = 1; length <= 50; ++length) {
        SCOPED_TRACE(length);
        const std::string text = base.substr(0, length);
        CallNode* node = createNode(editor.root, callAfter(editor.root, 1, 0, 0, 0, 1, text));
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(std::string(node->qualifier), text);
        table.enter(stepOf(text).hash, node, true);
        nodes.push_back(node);

        std::string flipped = text;
        for (char& c : flipped)
            if (isAsciiLetter(c)) c = static_cast<char>(c ^ 0x20);
        EXPECT_EQ(find(table, text, editor.root), node);
        EXPECT_EQ(find(table, flipped, editor.root), node);
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = text;
            changed[at] =
                isAsciiLetter(text[at])
                    ? static_cast<char>(text[at] == 'z' || text[at] == 'Z' ? text[at] - 1 : text[at] + 1)
                    : static_cast<char>(text[at] ^ 0x20);
            EXPECT_EQ(find(table, changed, editor.root), nullptr) << "byte " << at;
            // The text decides even where the hash leads to the entry.
            bool complete = false;
            EXPECT_EQ(table.find(stepOf(text).hash, stepOf(text).keys, editor.root, changed, complete),
                      nullptr)
                << "byte " << at;
        }
        if (length > 1) {
            EXPECT_EQ(find(table, text.substr(0, length - 1), editor.root), nodes[length - 2]);
        }
        EXPECT_EQ(find(table, text, node), nullptr); // another parent

        // So do the keys.
        Step other = stepOf(text, 1);
        bool complete = false;
        EXPECT_EQ(table.find(stepOf(text).hash, other.keys, editor.root, text, complete), nullptr);
        EXPECT_EQ(table.find(stepOf(text).hash, stepOf(text).keys, editor.root, text, complete), node);
        EXPECT_TRUE(complete);
    }
}
