// Helpers for the model tests: a fixture with a fresh system and a recording platform,
// auctions made through the public operations, and checks of a whole tree's links.
#pragma once

#include "model/call_node.h"
#include "model/editor_state.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// Every link of the tree below `root`: each child list runs from firstChild to lastChild
// through nextSibling/prevSibling, the ends have no outer neighbour, every child's parent is
// the node whose list holds it. Returns "" or the first broken link found.
std::string treeLinkFault(const CallNode* root);

// Seats and rounds: every node stands one seat after its parent (4 followed by 1 and a new
// round). Returns "" or the first node that does not.
std::string seatFault(const CallNode* root);

// Every qualifier is a zero-terminated text of at most 50 bytes.
std::string qualifierFault(const CallNode* root);

// Makes the calls of `calls` ("1H P X XX 2N{Strong}", separated by blanks) one after the
// other with makeCall, starting after `from`; returns the last node (editor.current).
CallNode* play(CallNode* from, std::string_view calls);
CallNode* play(std::string_view calls); // from the root

// A call after `parent` made with createNode: the next seat and round, the given qualifier and
// conditions, weOpen = editor.weOpen; everything else as createNode's defaults.
CallNode* addCall(CallNode* parent, int level, int strain, std::string_view qualifier = "", int dealer = 0,
                  int vul = 0);

// The children of `node`, in order.
std::vector<CallNode*> children(const CallNode* node);

// The path of `node` from the root, as "1H P 2C{x}".
std::string auctionOf(const CallNode* node);

// The remembered path from the root, as auctionOf writes it: at every node its first marked child.
std::string rememberedPath();

int countNodes(const CallNode* root);

// Unmarks every node below the root (the root keeps its mark).
void clearMarks();

// A fresh system under the recording platform; the state is reset before and after.
class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    FakePlatform fake;
};

// Asserts the link, seat and qualifier checks on the whole tree.
#define EXPECT_TREE_SOUND()                                                                                  \
    do {                                                                                                     \
        EXPECT_EQ(treeLinkFault(editor.root), "");                                                           \
        EXPECT_EQ(seatFault(editor.root), "");                                                               \
        EXPECT_EQ(qualifierFault(editor.root), "");                                                          \
    } while (0)
