#include "view/continuation_rows.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/visibility.h"
#include "view/hit_areas.h"
#include "view/view_state.h"

#include <algorithm>

namespace {

struct Call {
    int level;
    int strain;
};

Call lowestSufficientBid(const CallNode* current) {
    for (const CallNode* n = current; n; n = n->parent)
        if (n->level > 0)
            return n->strain >= kStrainNotrump ? Call{n->level + 1, kStrainClubs}
                                               : Call{n->level, n->strain + 1};
    return {1, kStrainClubs};
}

Call nextCall(Call c) {
    if (c.level > 0 && c.strain >= kStrainNotrump) return {c.level + 1, kStrainClubs};
    return {c.level, c.strain + 1};
}

CallNode* nextVariant(const CallNode* node) {
    for (CallNode* s = node->nextSibling; s; s = s->nextSibling)
        if (s->level == node->level && s->strain == node->strain && s->weOpen == editor.weOpen &&
            s->generic == 0 && matchesFilters(s))
            return s;
    return nullptr;
}

} // namespace

// The same walk as the list's paint: Pass, Double and Redouble where legal, then the bids from
// the lowest sufficient one; each defined call with its variants, an undefined one only in the
// editor layout and not inside material from an included file.
std::vector<ContinuationRow> continuationRows(int upTo) {
    std::vector<ContinuationRow> rows;
    CallNode* current = editor.current;
    if (!current || current->round > kLastOfferedRound ||
        (current->round == kLastOfferedRound && current->seat == 4))
        return rows;
    const bool editorMode = editor.editorMode != 0;
    const bool included =
        current->origin == kOriginIncluded || (current->parent && current->parent->origin == kOriginIncluded);
    const Call lowest = lowestSufficientBid(current);
    Call call{0, kCallPass};
    CallNode* node = nullptr;
    while (!(call.level > kMaxLevel || (call.level == kMaxLevel && call.strain > kStrainNotrump)) &&
           static_cast<int>(rows.size()) < upTo) {
        if (call.level == 0) {
            if (call.strain > kCallRedouble) {
                call = lowest;
                continue;
            }
            if (!isCallLegal(call.strain)) {
                call = nextCall(call);
                continue;
            }
        }
        if (!node) {
            node = findChild(current, call.level, call.strain, nullptr, -1, -1, editor.weOpen, 0);
            if (!node && (!editorMode || included)) {
                call = nextCall(call);
                continue;
            }
        }
        const RowKind kind = !node                             ? RowKind::Undefined
                             : node->origin == kOriginIncluded ? RowKind::Included
                                                               : RowKind::Defined;
        rows.push_back({call.level, call.strain, node, kind, static_cast<int>(rows.size())});
        if (CallNode* variant = node ? nextVariant(node) : nullptr) {
            node = variant;
        } else {
            node = nullptr;
            call = nextCall(call);
        }
    }
    return rows;
}

int continuationRowCount() {
    return static_cast<int>(continuationRows().size());
}

namespace {

// The bottom of what stands above the viewer's list: the auction (at most 12 call rows below
// its heading row), or at the root the filter boxes.
int viewerHeaderBottom() {
    const CallNode* current = editor.current;
    if (current == editor.root) return kRootHeaderBottom;
    const CallNode* n = current;
    if (editor.constructive && n->parent) n = n->parent;
    return std::min(kViewerAuctionTop + kRowHeight * n->round,
                    kViewerAuctionTop + kRowHeight * kAuctionRowLimit);
}

} // namespace

ContinuationPage continuationPage(const Rect& client) {
    ContinuationPage page;
    const CallNode* current = editor.current;
    const bool editorMode = editor.editorMode != 0;
    // The viewer's card pages and card screens take the list's place.
    if (!editorMode && (editor.rootPage != RootPage::Bidding || editor.cardScreen != CardScreen::None))
        return page;
    if (!current || current->round > kLastOfferedRound ||
        (current->round == kLastOfferedRound && current->seat == 4))
        return page;
    page.shown = true;
    std::vector<ContinuationRow> rows = continuationRows();
    page.total = static_cast<int>(rows.size());

    if (editorMode) {
        page.rowsPerPage = editorPageRows(client);
        page.top = kEditorListTop;
    } else {
        const int limit = client.bottom - kViewerBottomBand;
        page.rowsPerPage = std::max(0, (limit - viewerHeaderBottom() - kViewerHeading) / kRowHeight);
        page.top = limit - kRowHeight * page.rowsPerPage - 1;
        page.heading = true;
    }
    // The tables hold a page of at most kOfferedRectLimit rows; a taller client area shows no more.
    page.rowsPerPage = std::min(page.rowsPerPage, kOfferedRectLimit);

    page.left = editorMode ? kEditorListLeft : 0;
    page.width = client.right - page.left;
    if (page.total > (editorMode ? page.rowsPerPage : viewState.pageRows)) page.width -= kScrollBarWidth;

    // The rows of the page: those from scrollOffset on, as many as it holds.
    const int first = std::max(0, viewState.scrollOffset);
    const int end = std::min(page.total, first + page.rowsPerPage);
    if (first < end) page.rows.assign(rows.begin() + first, rows.begin() + end);
    return page;
}

ContinuationPage layOutContinuations(const Rect& client) {
    ContinuationPage page = continuationPage(client);
    if (page.shown) viewState.offeredTop = page.top;
    const int count = static_cast<int>(page.rows.size());
    for (int k = 0; k < count; ++k) {
        const ContinuationRow& row = page.rows[k];
        viewState.offeredRects[k] = page.rowRect(k);
        viewState.offeredNode[k] = row.node;
        viewState.offeredLevel[k] = row.level;
        viewState.offeredStrain[k] = row.strain;
    }
    viewState.offeredCount = count - 1;
    return page;
}
