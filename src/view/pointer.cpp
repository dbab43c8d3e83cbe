#include "view/pointer.h"

#include "model/editor_state.h"
#include "model/navigation.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"
#include "view/layout.h"
#include "view/pointer_keys.h"
#include "view/view_state.h"

namespace {

// Rows scrolled by one notch of the wheel.
constexpr int kWheelRows = 3;

// Each kind of element keeps to its own range of keys.
static_assert(rowKey(kOfferedRowLimit - 1) < rowLabelKey(0));
static_assert(columnButtonKey(kPanelButtonCount - 1) < rowButtonKey(0));
static_assert(seatOfKey(auctionKey(1, 4)) == 4 &&
              roundOfKey(auctionKey(kAuctionCellLimit, 4)) == kAuctionCellLimit);

bool isOutsidePoint(int x, int y) {
    return x == -1 && y == -1;
}

// The key of the continuation row under the point, -1 when none. The rows are laid out for the
// state as it is now, not as the last paint found it.
int rowKeyAt(int x, int y) {
    layOutContinuations(platform().clientRect());
    for (int i = 0; i <= viewState.offeredCount && i < kOfferedRectLimit; ++i) {
        const Rect& r = viewState.offeredRects[i];
        if (r.contains(x, y))
            return (x < r.left + kLabelWidth || !editor.editorMode) ? rowLabelKey(i) : rowKey(i);
    }
    return kNoKey;
}

// The call shown as the call at hand: the current one, or in Constructive mode the call before
// the automatic Pass.
const CallNode* auctionTarget() {
    const CallNode* current = editor.current;
    if (current && editor.constructive && current->parent) return current->parent;
    return current;
}

// The key of the auction call under the point, from the target back to the first call; the
// opponents' automatic passes of Constructive mode cannot be hit. -1 when none.
int auctionKeyAt(int x, int y, const CallNode** hit = nullptr) {
    for (const CallNode* n = auctionTarget(); n && n->parent; n = n->parent) {
        if (editor.constructive && (n->seat == 1 || n->seat == 3)) continue;
        const int index = auctionCellIndex(n->round, n->seat);
        if (index >= 0 && viewState.auctionCellRects[index].contains(x, y)) {
            if (hit) *hit = n;
            return auctionKey(n->round, n->seat);
        }
    }
    return kNoKey;
}

// The card panel button under the point (a row button before a column button), -1 when none.
int cardButtonAt(int x, int y) {
    int id = kNoKey;
    for (int i = 0; i < kPanelButtonCount; ++i)
        if (viewState.panelButtonRects[i].contains(x, y)) {
            id = columnButtonKey(i);
            break;
        }
    for (int i = 0; i < viewState.rowButtonCount && i < kRowButtonLimit; ++i)
        if (viewState.rowButtonRects[i].contains(x, y)) {
            id = rowButtonKey(i);
            break;
        }
    return id;
}

// A change of a hover key changes only the element that lost it, the one that got it, their
// tooltips and the pop-up: only those are repainted (the paint pass repaints a pop-up that comes
// up elsewhere). Pressing and releasing repaint the whole view.
void invalidateArea(int left, int top, int right, int bottom) {
    if (right > left && bottom > top) platform().invalidateRect({left, top, right, bottom});
}

void invalidatePopup() {
    if (viewState.popupRect.width() > 0)
        invalidateArea(viewState.popupRect.left, viewState.popupRect.top, viewState.popupRect.right,
                       viewState.popupRect.bottom);
}

void invalidateRowHover(int key) {
    const int row = rowOfKey(key);
    if (key < 0 || row > viewState.offeredCount || row >= kOfferedRectLimit) return;
    const Rect& r = viewState.offeredRects[row];
    invalidateArea(r.left, r.top - kTooltipRise, r.right, r.bottom + 1); // with the tooltip above it
}

void invalidateAuctionHover(int key) {
    const int index = key < 0 ? -1 : auctionCellIndex(roundOfKey(key), seatOfKey(key));
    if (index < 0) return;
    const Rect& r = viewState.auctionCellRects[index];
    // The tooltip above the cell may be pushed left to stay inside the view.
    invalidateArea(0, r.top < kTooltipRise ? 0 : r.top - kTooltipRise, platform().clientRect().right,
                   r.bottom);
}

void invalidateCardButton(int id) {
    const Rect* r = nullptr;
    if (id >= 0 && id < kPanelButtonCount) r = &viewState.panelButtonRects[id];
    if (isRowButtonKey(id) && rowButtonOfKey(id) < kRowButtonLimit)
        r = &viewState.rowButtonRects[rowButtonOfKey(id)];
    if (r) invalidateArea(r->left - 1, r->top - 1, r->right + 1, r->bottom + 1);
}

void rowHoverChanged(int old) {
    invalidateRowHover(old);
    invalidateRowHover(viewState.offeredHover);
    invalidatePopup();
}

void auctionHoverChanged(int old) {
    invalidateAuctionHover(old);
    invalidateAuctionHover(viewState.auctionHover);
    invalidatePopup();
}

} // namespace

void onPointerLeave() {
    // Nothing is lit, and with nothing pressed the view lets the pointer go.
    onPointerMove(-1, -1);
    if (viewState.offeredPressed == kNoKey && viewState.auctionPressed == kNoKey &&
        viewState.captureCount != 0) {
        platform().releaseMouseCapture();
        --viewState.captureCount;
    }
}

void onPointerMove(int x, int y) {
    const Rect client = platform().clientRect();
    if (!isOutsidePoint(x, y) && (!client.contains(x, y) || platform().isChildControlAt({x, y}))) {
        onPointerLeave();
        return;
    }
    if (!isOutsidePoint(x, y) && viewState.captureCount == 0) {
        platform().captureMouse();
        ++viewState.captureCount;
    }

    // While a row or a call is pressed, only that element can light up.
    int old = viewState.offeredHover;
    viewState.offeredHover = rowKeyAt(x, y);
    if (viewState.offeredPressed >= 0 && viewState.offeredPressed != viewState.offeredHover)
        viewState.offeredHover = kNoKey;
    if (viewState.auctionPressed != kNoKey) viewState.offeredHover = kNoKey;
    if (viewState.offeredHover != old) rowHoverChanged(old);
    if (viewState.offeredPressed >= 0) return;

    old = viewState.auctionHover;
    viewState.auctionHover = auctionKeyAt(x, y);
    if (viewState.auctionPressed >= 0 && viewState.auctionPressed != viewState.auctionHover)
        viewState.auctionHover = kNoKey;
    if (viewState.auctionHover != old) auctionHoverChanged(old);
    if (viewState.offeredPressed != kNoKey || viewState.auctionPressed != kNoKey || editor.editorMode) return;

    old = viewState.cardButtonHover;
    viewState.cardButtonHover = cardButtonAt(x, y);
    if (viewState.cardButtonPressed >= 0 && viewState.cardButtonPressed != viewState.cardButtonHover)
        viewState.cardButtonHover = kNoKey;
    if (viewState.cardButtonHover != old) {
        invalidateCardButton(old);
        invalidateCardButton(viewState.cardButtonHover);
    }
}

void onButtonDown(int x, int y) {
    platform().focusMainWindow();

    const int row = rowKeyAt(x, y);
    if (row != kNoKey) {
        viewState.offeredPressed = row;
        invalidateView(true);
        return;
    }

    const CallNode* hit = nullptr;
    const int key = auctionKeyAt(x, y, &hit);
    if (key != kNoKey) {
        // The call at hand cannot be pressed in the viewer, nor defined when it came from an
        // included file.
        const CallNode* target = auctionTarget();
        const bool inert = hit == target && (!editor.editorMode || target->origin == kOriginIncluded);
        if (!inert) viewState.auctionPressed = key;
    }
    if (viewState.auctionHover != kNoKey) invalidateView(true);

    if (viewState.offeredPressed == kNoKey && viewState.auctionPressed == kNoKey && !editor.editorMode) {
        for (int i = 0; i < kPanelButtonCount; ++i)
            if (viewState.panelButtonRects[i].contains(x, y)) {
                viewState.cardButtonPressed = columnButtonKey(i);
                invalidateView(true);
                break;
            }
        for (int i = 0; i < viewState.rowButtonCount && i < kRowButtonLimit; ++i)
            if (viewState.rowButtonRects[i].contains(x, y)) {
                viewState.cardButtonPressed = rowButtonKey(i);
                invalidateView(true);
                break;
            }
    }
}

void onButtonUp(int x, int y) {
    const int button = viewState.cardButtonPressed;
    if (isRowButtonKey(button)) {
        viewState.cardButtonPressed = kNoKey;
        viewState.cardButtonHover = kNoKey;
        const int i = rowButtonOfKey(button);
        if (i < viewState.rowButtonCount && i < kRowButtonLimit && viewState.rowButtonRects[i].contains(x, y))
            platform().sendCommand(viewState.rowButtonCommands[i]);
        invalidateView(false);
        refreshHover();
        return;
    }
    if (button >= 0) {
        if (button < kPanelButtonCount && viewState.panelButtonRects[button].contains(x, y) &&
            upperHooks.cardPanelButtonReleased) {
            releaseCardPanelButton(button);
        } else {
            viewState.cardButtonPressed = kNoKey;
            refreshView();
            refreshHover();
            invalidateView(false);
        }
        return;
    }

    if (viewState.offeredPressed >= 0) {
        const int key = viewState.offeredPressed;
        const int row = rowOfKey(key);
        viewState.offeredPressed = kNoKey;
        layOutContinuations(platform().clientRect());
        if (row <= viewState.offeredCount && row < kOfferedRectLimit) {
            Rect r = viewState.offeredRects[row];
            if (isRowLabelKey(key) && editor.editorMode) r.right = r.left + kLabelWidth;
            if (r.contains(x, y))
                makeOfferedCall(
                    {viewState.offeredLevel[row], viewState.offeredStrain[row], viewState.offeredNode[row]},
                    !isRowLabelKey(key));
        }
        invalidateView(true);
        refreshHover();
        return;
    }

    if (viewState.auctionPressed >= 0) {
        const int key = viewState.auctionPressed;
        const int index = auctionCellIndex(roundOfKey(key), seatOfKey(key));
        // Cleared first: nothing stays pressed while the Define dialog that the click may open
        // is up.
        viewState.auctionPressed = kNoKey;
        if (index >= 0 && viewState.auctionCellRects[index].contains(x, y))
            goToAuctionCall(roundOfKey(key), seatOfKey(key));
        invalidateView(true);
        refreshHover();
    }
}

void refreshHover() {
    const Point p = platform().cursorPosition();
    onPointerMove(p.x, p.y);
}

void onWheel(int steps) {
    // Only a list that has more rows than its page can scroll; in the viewer's card pages the
    // scroll bar is hidden, and so is the list.
    if (!viewState.scrollBar || !platform().isControlVisible(kControlScrollBar)) return;
    const ScrollAction action = steps > 0 ? ScrollAction::LineUp : ScrollAction::LineDown;
    const int notches = steps > 0 ? steps : -steps;
    for (int i = 0; i < notches * kWheelRows; ++i)
        onVerticalScroll(action);
    refreshHover();
}
