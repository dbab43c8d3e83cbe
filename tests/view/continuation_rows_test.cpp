// The continuation list's rows without a paint: the order, the variants, what each layout
// offers and the kinds of row.
#include "view/continuation_rows.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/visibility.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ContinuationRows : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        newSystem();
    }
    void TearDown() override { resetEditorState(); }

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
    EXPECT_EQ(static_cast<int>(continuationRows().size()), countContinuationRows());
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
