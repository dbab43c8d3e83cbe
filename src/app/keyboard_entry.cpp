/*
 * Turns typed characters and list keys into calls. Characters go through keyboardEntry.keys, which
 * yields calls or refusals; makeTypedCall looks a call up in the current rows and hands the match
 * to makeOfferedCall, or returns a reason that becomes the message. The ring is a place in the
 * whole list plus the position it was set at, so it stops counting as shown when editor.current
 * changes. Both ways make a call only while listShown holds.
 */
#include "app/keyboard_entry.h"

#include "model/call_node.h"
#include "model/editor_state.h"
#include "model/navigation.h"
#include "model/upper_hooks.h"
#include "model/visibility.h"
#include "platform/platform.h"
#include "view/continuation_rows.h"
#include "view/layout.h"
#include "view/view_state.h"

#include <algorithm>
#include <vector>

KeyboardEntry keyboardEntry;

namespace {

// A null editor.current gives false, so code behind this test may use the pointer.
bool listShown() {
    return editor.current && editor.cardScreen == CardScreen::None &&
           (editor.editorMode || editor.rootPage == RootPage::Bidding);
}

// The calls from the first one down to the current position.
std::vector<EnteredCall> auctionCalls() {
    std::vector<EnteredCall> calls;
    // The walk goes upwards and leaves out the node without a parent, so at the root the list is
    // empty; the reversal below restores the order of the calls.
    for (const CallNode* n = editor.current; n && n->parent; n = n->parent)
        calls.push_back({n->level, n->strain});
    std::reverse(calls.begin(), calls.end());
    return calls;
}

// Needs a current position, which makeTypedCall has tested. The first reason that applies is the
// one given, so the order of the tests matters.
std::string whyNotOffered(EnteredCall call) {
    const CallNode* current = editor.current;
    const std::string name = enteredCallText(call);
    if (current->round > kLastOfferedRound || (current->round == kLastOfferedRound && current->seat == 4))
        return "No call can follow here: the list goes no further into an auction.";
    if (call.level == 0 && editor.constructive)
        return name + " is not offered while Constructive is on: the opponents pass throughout.";
    std::string why = whyIllegal(auctionCalls(), call);
    if (!why.empty()) return why;
    if (editor.editorMode) return name + " is not offered here: only the calls of the included file are.";
    // A child with this call and the same weOpen exists but got no row, so the text points to the
    // conditions rather than calling it undefined.
    for (const CallNode* c = current->firstChild; c; c = c->nextSibling)
        if (c->level == call.level && c->strain == call.strain && c->weOpen == editor.weOpen && !c->generic)
            return name + " is defined here only for other dealer or vulnerability conditions.";
    return name + " is not defined here.";
}

int pageRows() {
    // At least 1: with a page of 0, showRing would scroll a row past the one it wants to show.
    return std::max(1, editor.editorMode ? editorPageRows(platform().clientRect()) : viewState.pageRows);
}

// Needs rowCount of at least 1, as clamp requires ordered bounds. Moves past either end stop there
// and do not wrap.
void showRing(int place, int rowCount) {
    place = std::clamp(place, 0, rowCount - 1);
    keyboardEntry.ringShown = true;
    keyboardEntry.ringPlace = place;
    keyboardEntry.ringAt = editor.current;
    const int page = pageRows();
    // Scrolls just far enough: with 10 rows from offset 0, place 12 asks for offset 12 - 10 + 1 =
    // 3, which makes it the bottom row.
    if (place < viewState.scrollOffset)
        onVerticalScroll(ScrollAction::ThumbPosition, place);
    else if (place >= viewState.scrollOffset + page)
        onVerticalScroll(ScrollAction::ThumbPosition, place - page + 1);
    requestInvalidateView(false);
}

void hideRing() {
    if (!keyboardEntry.ringShown) return;
    keyboardEntry.ringShown = false;
    requestInvalidateView(false);
}

void refuse(std::string why) {
    keyboardEntry.message = std::move(why);
}

} // namespace

std::string makeTypedCall(EnteredCall call) {
    if (!listShown()) return "Calls are typed where the list of calls is shown.";
    const std::vector<ContinuationRow> rows = continuationRows();
    // Points into `rows`, so the vector must outlive the call to makeOfferedCall.
    const ContinuationRow* chosen = nullptr;
    for (const ContinuationRow& r : rows) {
        if (r.level != call.level || r.strain != call.strain) continue;
        // Of several variants the one on the remembered path, else the first.
        if (!chosen || (r.node && r.node->onPath && !(chosen->node && chosen->node->onPath))) chosen = &r;
    }
    if (!chosen) return whyNotOffered(call);
    keyboardEntry.ringShown = false;
    makeOfferedCall({chosen->level, chosen->strain, chosen->node}, false);
    platform().focusMainWindow();
    requestRefreshHover();
    return {};
}

void onTypedCharacter(char c) {
    // An old refusal goes with the next key, whether or not that key is accepted.
    keyboardEntry.message.clear();
    const bool doubleLegal = editor.current && isCallLegal(kCallDouble);
    // One key can yield several results, taken in order; a step that is neither a refusal nor a
    // call needs nothing here.
    for (const CallKeys::Result& r : keyboardEntry.keys.key(c, doubleLegal)) {
        if (r.step == CallKeys::Step::Refused) refuse(r.reason);
        if (r.step != CallKeys::Step::Call) continue;
        std::string why = makeTypedCall(r.call);
        if (!why.empty()) {
            // What was typed after a refused call belongs to it.
            keyboardEntry.keys.clear();
            refuse(why);
            break;
        }
    }
}

// Ends the waiting input with at most one result. Unlike onTypedCharacter it leaves the old
// message in place unless a new refusal replaces it.
void onTypingPause() {
    const CallKeys::Result r = keyboardEntry.keys.finish();
    if (r.step == CallKeys::Step::Refused) refuse(r.reason);
    if (r.step == CallKeys::Step::Call) {
        std::string why = makeTypedCall(r.call);
        if (!why.empty()) refuse(why);
    }
}

bool onTypedBackspace() {
    if (keyboardEntry.keys.waiting().empty()) return false;
    // Drops everything that waits, not just the last key.
    keyboardEntry.keys.clear();
    keyboardEntry.message.clear();
    return true;
}

int ringPageRow() {
    if (!keyboardEntry.ringShown || keyboardEntry.ringAt != editor.current || !listShown()) return -1;
    // Turns the list place into a page row: place 12 at offset 3 is row 9. A ring scrolled off
    // above the page comes out negative and gives -1.
    const int row = keyboardEntry.ringPlace - viewState.scrollOffset;
    return row >= 0 && row <= viewState.offeredCount ? row : -1;
}

int ringPlaceShown() {
    return keyboardEntry.ringShown && keyboardEntry.ringAt == editor.current && listShown()
               ? keyboardEntry.ringPlace
               : -1;
}

bool onListKey(ListKey key) {
    // A ring left behind at another position is dropped first, so the key is treated as if none
    // were shown.
    if (keyboardEntry.ringShown && keyboardEntry.ringAt != editor.current) keyboardEntry.ringShown = false;
    if (!listShown()) return false;
    const std::vector<ContinuationRow> rows = continuationRows();
    const int count = static_cast<int>(rows.size());
    if (!keyboardEntry.ringShown) {
        // Only the page keys start a ring; the others are handed back for their usual use.
        if (key != ListKey::PageDown && key != ListKey::PageUp) return false;
        // The first press only places the ring and does not page on. With an empty list the key is
        // still taken, but no ring appears.
        if (count > 0) showRing(std::min(viewState.scrollOffset, count - 1), count);
        return true;
    }
    if (count == 0) {
        hideRing();
        // With no row to act on, Enter goes back to its usual meaning while the other keys are
        // swallowed.
        return key != ListKey::Enter;
    }
    // The rows are built anew for each key and may be fewer than when the ring was placed.
    const int place = std::min(keyboardEntry.ringPlace, count - 1);
    // One less than a page, so a page of 10 moves the ring by 9; a page of 1 still moves it by 1.
    const int step = std::max(1, pageRows() - 1);
    switch (key) {
    case ListKey::Up:
        showRing(place - 1, count);
        break;
    case ListKey::Down:
        showRing(place + 1, count);
        break;
    case ListKey::PageUp:
        showRing(place - step, count);
        break;
    case ListKey::PageDown:
        showRing(place + step, count);
        break;
    case ListKey::Escape:
        hideRing();
        break;
    case ListKey::Enter:
    case ListKey::Space: {
        const ContinuationRow& row = rows[static_cast<std::size_t>(place)];
        keyboardEntry.ringShown = false;
        // The row's own node is passed, so among several variants of a call the ringed one is
        // made, where makeTypedCall has to choose.
        makeOfferedCall({row.level, row.strain, row.node}, key == ListKey::Space);
        platform().focusMainWindow();
        requestRefreshHover();
        break;
    }
    }
    return true;
}
