// The continuation list's rows without a paint: the order, the variants, what each layout
// offers and the kinds of row.
#include "view/continuation_rows.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/navigation.h"
#include "model/visibility.h"
#include "support/fake_platform.h"
#include "view/hit_areas.h"
#include "view/pointer.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ContinuationRows : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetViewState();
        newSystem();
    }
    void TearDown() override {
        resetEditorState();
        resetViewState();
    }

    CallNode* add(CallNode* parent, int level, int strain, const char* qualifier = "", int vul = 0) {
        return createNode(parent, callAfter(parent, level, strain, vul, 0, editor.weOpen, qualifier));
    }

    // The rows as "1C 1C{b}* ..." ('*' a defined row, '~' an included one), the first `n`.
    static std::string rows(std::size_t n = 100) {
        std::string out;
        for (const ContinuationRow& r : continuationRows()) {
            if (n-- == 0) break;
            if (!out.empty()) out += ' ';
            out += r.level == 0 ? std::string(r.strain == 1   ? "P"
                                              : r.strain == 2 ? "X"
                                                              : "XX")
                                : std::to_string(r.level) + "CDHSN"[r.strain];
            if (r.node && r.node->qualifier[0]) out += std::string("{") + r.node->qualifier + "}";
            out += r.kind == RowKind::Defined ? "*" : r.kind == RowKind::Included ? "~" : "";
        }
        return out;
    }

    FakePlatform fake;
};

} // namespace

TEST_F(ContinuationRows, EditorOffersEveryLegalCallInTheListsOrder) {
    // At the root: the 35 bids from 1C, and each row knows its place in the whole list.
    std::vector<ContinuationRow> root = continuationRows();
    ASSERT_EQ(root.size(), 35u);
    EXPECT_EQ(root.back().place, 34);
    EXPECT_EQ(rows(3), "1C 1D 1H");

    // After 1H, Constructive off: Pass and Double, then the bids from 1S; 1S defined twice.
    editor.constructive = 0;
    CallNode* oneHeart = add(editor.root, 1, 2);
    editor.current = oneHeart;
    add(oneHeart, 1, 3);
    add(oneHeart, 1, 3, "b");
    EXPECT_EQ(rows(6), "P X 1S* 1S{b}* 1N 2C");
    EXPECT_EQ(static_cast<int>(continuationRows().size()), continuationRowCount());
}

TEST_F(ContinuationRows, ViewerOffersTheDefinedCallsTheFiltersShowAndIncludedRowsAreMarked) {
    CallNode* clubs = add(editor.root, 1, 0);
    add(editor.root, 1, 0, "strong", 1); // a variant for one vulnerability only
    add(editor.root, 2, 0)->origin = kOriginIncluded;
    EXPECT_EQ(rows(4), "1C* 1C{strong}* 1D 1H");
    EXPECT_EQ(continuationRows()[1].node, clubs->nextSibling);

    editor.editorMode = 0;
    EXPECT_EQ(rows(), "1C* 1C{strong}* 2C~");
    editor.vulFilter = 2; // a filter the variant does not fit
    EXPECT_EQ(rows(), "1C* 2C~");

    // Inside material from an included file only its calls are offered, in the editor too.
    editor.editorMode = 1;
    editor.current = editor.root->lastChild;
    editor.constructive = 0;
    EXPECT_EQ(rows(), "");

    // Beyond the last offered round nothing is.
    CallNode* late = editor.root;
    for (int i = 0; i < 45; ++i)
        late = add(late, 0, 1);
    editor.current = late;
    EXPECT_TRUE(continuationRows().empty());
}

TEST_F(ContinuationRows, MovesThroughTheListAndMakesCallsByTheirCallWithoutAPaint) {
    // 1NT is made from its row of the root's list; Constructive lets the opponent pass.
    const std::vector<ContinuationRow> openings = continuationRows();
    const ContinuationRow& notrump = openings[4];
    ASSERT_EQ(notrump.level, 1);
    ASSERT_EQ(notrump.strain, kStrainNotrump);
    makeOfferedCall({notrump.level, notrump.strain, notrump.node}, false);
    CallNode* pass = editor.current;
    ASSERT_EQ(pass->strain, kCallPass);
    ASSERT_EQ(pass->parent->level, 1);
    EXPECT_EQ(pass->parent->strain, kStrainNotrump);

    // The responses start at 2C; the defined 2C and its variant each take a row, the rest of
    // the bids follow undefined.
    CallNode* stayman = add(pass, 2, kStrainClubs);
    CallNode* puppet = add(pass, 2, kStrainClubs, "puppet");
    std::vector<ContinuationRow> responses = continuationRows();
    ASSERT_EQ(responses.size(), 31u);
    EXPECT_EQ(rows(3), "2C* 2C{puppet}* 2D");

    // A page further down holds the rows from the scroll offset on, in their places, and the
    // offered table says the same: the pointer hits what the list shows, painted or not.
    viewState.scrollOffset = 1;
    const ContinuationPage page = layOutContinuations(fake.client);
    ASSERT_TRUE(page.shown);
    EXPECT_EQ(page.total, 31);
    ASSERT_EQ(page.rows.size(), 15u);
    EXPECT_EQ(page.rows[0].node, puppet);
    EXPECT_EQ(page.rows[0].place, 1);
    EXPECT_EQ(viewState.offeredCount, 14);
    EXPECT_EQ(viewState.offeredNode[0], puppet);
    EXPECT_EQ(viewState.offeredStrain[1], kStrainDiamonds);
    EXPECT_EQ(viewState.offeredRects[1].top, page.top + kRowHeight);
    EXPECT_EQ(viewState.offeredRects[1].left, kEditorListLeft);

    // A click on the label of the page's second row makes 2D, by its call.
    const Rect label = viewState.offeredRects[1];
    onButtonDown(label.left + 5, label.top + 5);
    onButtonUp(label.left + 5, label.top + 5);
    ASSERT_EQ(editor.current->parent->level, 2);
    EXPECT_EQ(editor.current->parent->strain, kStrainDiamonds);
    EXPECT_EQ(editor.current->parent->parent, pass);

    // Back at the responses, the variant is made by its node: the tree keeps its two 2C.
    editor.current = pass;
    const ContinuationRow variant = continuationRows()[1];
    makeOfferedCall({variant.level, variant.strain, variant.node}, false);
    EXPECT_EQ(editor.current->parent, puppet);
    EXPECT_NE(editor.current->parent, stayman);
}
