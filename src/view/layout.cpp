#include "view/layout.h"

#include "model/editor_state.h"
#include "model/history.h"
#include "model/upper_hooks.h"
#include "platform/command_ids.h"
#include "platform/platform.h"
#include "platform/window_metrics.h"
#include "view/continuation_rows.h"
#include "view/hit_areas.h"
#include "view/pointer.h"
#include "view/view_state.h"

#include <algorithm>
#include <string>

namespace {

// Bottom band + list heading + the auction's heading row: what a page of the viewer's list
// cannot use besides the auction rows.
constexpr int kViewerFixedHeight = kViewerBottomBand + kViewerHeading + kRowHeight;

void setItem(int command, bool enabled) {
    platform().enableMenuItem(command, enabled);
}

// A menu item and the button of the same number.
void setItemAndButton(int command, bool enabled) {
    platform().enableMenuItem(command, enabled);
    platform().enableControl(command, enabled);
}

bool atRoot() {
    return !editor.current || !editor.current->parent;
}

// The node whose round decides the height of the viewer's auction box: in Constructive mode the
// current node is the automatic Pass, and the box ends with our call before it.
const CallNode* auctionEnd() {
    const CallNode* n = editor.current;
    if (n && editor.constructive && n->parent) n = n->parent;
    return n;
}

// A child of the current node that continues the remembered path (automatic Passes beyond the
// last offered round do not count).
bool hasPathChild() {
    if (!editor.current) return false;
    for (const CallNode* c = editor.current->firstChild; c; c = c->nextSibling)
        if (c->onPath && c->round < 13) return true;
    return false;
}

int pageSize() {
    return editor.editorMode ? editorPageRows(platform().clientRect()) : viewState.pageRows;
}

void refreshScrollBar() {
    Rect client = platform().clientRect();
    if (!viewState.scrollBar) {
        Rect where{client.right - kScrollBarWidth, kEditorListTop, client.right, client.bottom};
        if (!platform().createScrollBar(where)) return;
        viewState.scrollBar = true;
    }
    const int total = continuationRowCount();
    if (!editor.editorMode) {
        const CallNode* n = auctionEnd();
        int round = n ? n->round : kRootRound;
        // A client area too low for one row gives an empty page, never a negative one.
        viewState.pageRows = std::clamp(
            (client.bottom - kViewerFixedHeight - kRowHeight * round) / kRowHeight, 0, kOfferedRectLimit);
        int top = client.bottom - kViewerBottomBand - kRowHeight * viewState.pageRows;
        platform().moveScrollBar(
            {client.right - kScrollBarWidth, top, client.right, top + kRowHeight * viewState.pageRows});
    } else {
        // A window that grows keeps the bar at its right edge and down to its bottom.
        platform().moveScrollBar(
            {client.right - kScrollBarWidth, kEditorListTop, client.right, client.bottom});
    }
    int page = pageSize();
    if (total > page && editor.cardScreen == CardScreen::None) {
        platform().showScrollBar(editor.rootPage == RootPage::Bidding || editor.editorMode);
        platform().setScrollRange(0, total - page);
    } else {
        platform().showScrollBar(false);
    }
}

// "&Undo Define 2♣": the item names the step; an '&' of the name is no mnemonic.
std::string historyItemText(const char* verb, const std::string& label) {
    std::string text = verb;
    if (!label.empty()) text += ' ';
    for (char c : label) {
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

// Edit > Undo and Redo: enabled while there is a step to take, never under a card screen.
void refreshHistoryItems(bool noCardScreen) {
    setItem(kCmdUndo, canUndo() && noCardScreen);
    setItem(kCmdRedo, canRedo() && noCardScreen);
    platform().setMenuItemText(kCmdUndo, historyItemText("&Undo", undoLabel()));
    platform().setMenuItemText(kCmdRedo, historyItemText("&Redo", redoLabel()));
}

// A card screen takes over the window: the manager is left by Top and Up; under the chooser
// Open, Save As and Editor are grayed; neither screen offers Constructive or the filter boxes.
void refreshUnderCardScreen() {
    if (editor.cardScreen != CardScreen::Conventions) {
        setItem(kCmdOpen, false);
        setItem(kCmdSaveAs, false);
    } else {
        setItemAndButton(kCmdTop, true);
        setItemAndButton(kCmdUp, true);
    }
    setItem(kCmdConstructive, false);
    if (editor.cardScreen != CardScreen::Conventions) setItem(kCmdEditor, false);
    platform().showControl(kDealerBox, false);
    platform().showControl(kVulBox, false);
}

} // namespace

int editorPageRows(const Rect& client) {
    const int extra = std::max(0, client.bottom - kEditorClientHeight) / kRowHeight;
    return std::min(kEditorPageRows + extra, kOfferedRectLimit);
}

bool isLeastLayout(const Rect& client) {
    return editor.editorMode ? client.right <= kEditorClientWidth && client.bottom <= kEditorClientHeight
                             : client.right <= kViewerClientWidth && client.bottom <= kViewerClientHeight;
}

void refreshView() {
    const CallNode* current = editor.current;
    const bool editorMode = editor.editorMode != 0;
    const bool noCardScreen = editor.cardScreen == CardScreen::None;
    const bool notRoot = current && current != editor.root;

    // Each step below may override what an earlier one set; the order matters.
    setItemAndButton(kCmdTop, current && current->parent && noCardScreen);
    platform().checkMenuItem(kCmdTooltips, editor.tooltips != 0);
    platform().checkMenuItem(kCmdEditor, editorMode);
    // Bottom's menu item starts grayed; the remembered path decides it again below.
    setItem(kCmdBottom, false);
    // Constructive needs our side to open.
    platform().checkMenuItem(kCmdWeOpen, editor.weOpen != 0);
    setItem(kCmdConstructive, editor.weOpen != 0);
    platform().checkMenuItem(kCmdConstructive, editor.constructive != 0);
    platform().enableControl(kCmdUp, notRoot);
    platform().enableControl(kCmdCopy, notRoot && editorMode);
    setItem(kCmdCopy, notRoot && noCardScreen);
    setItem(kCmdUp, notRoot && noCardScreen);
    setItem(kCmdDelete, notRoot && noCardScreen);
    // Editing commands belong to the editor layout without a card screen.
    if (editorMode && noCardScreen) {
        setItem(kCmdWeOpen, true);
        setItem(kCmdNew, true);
        setItem(kCmdSave, true);
        setItem(kCmdMerge, true);
        setItemAndButton(kCmdDefine, current && current->origin == kOriginOwn);
    } else {
        for (int command : {kCmdCopy, kCmdDefine, kCmdMerge, kCmdNew, kCmdWeOpen, kCmdDelete})
            setItem(command, false);
        platform().enableControl(kCmdDefine, false);
        // At the root of the viewer, Up and Top lead back to the card summary page.
        if (!notRoot && editor.rootPage != RootPage::CardSummary && noCardScreen) {
            setItemAndButton(kCmdUp, true);
            setItemAndButton(kCmdTop, true);
        }
    }
    // Hosted outside the Work mode, or with the card chooser, the host owns the file.
    if (editor.hostWindow && (editor.hostMode != 2 || editor.cardScreen == CardScreen::Chooser)) {
        setItem(kCmdEditor, false);
        setItem(kCmdOpen, false);
        setItem(kCmdSave, false);
    }
    const bool down = hasPathChild();
    platform().enableControl(kCmdDown, down);
    platform().enableControl(kCmdBottom, down);
    setItem(kCmdDown, down && noCardScreen);
    setItem(kCmdBottom, down && noCardScreen);
    // On the summary page Down and Bottom return to the page last chosen there.
    const bool viewerAtRoot = !editorMode && atRoot();
    if (viewerAtRoot && editor.rootPage == RootPage::CardSummary && editor.cardView != CardView::None &&
        noCardScreen) {
        setItemAndButton(kCmdDown, true);
        setItemAndButton(kCmdBottom, true);
    }
    // A card screen, or the carding page at the root, has nothing below it.
    if (!noCardScreen || (viewerAtRoot && editor.rootPage == RootPage::Carding)) {
        setItemAndButton(kCmdDown, false);
        setItemAndButton(kCmdBottom, false);
    }
    setItemAndButton(kCmdPaste,
                     editor.copySource && editor.copySource != current && editorMode && noCardScreen);
    refreshHistoryItems(noCardScreen);
    refreshScrollBar();
    // In the viewer the filter boxes belong to the root's continuation page.
    if (!editorMode && noCardScreen) {
        bool wanted = atRoot() && editor.rootPage == RootPage::Bidding;
        if (platform().isControlVisible(kVulBox) != wanted) {
            platform().showControl(kVulBox, wanted);
            platform().showControl(kDealerBox, wanted);
            platform().invalidateAll();
        }
    }
    // The host's Work mode may always open, save and switch modes.
    if (editor.cardScreen != CardScreen::Chooser && editor.hostMode == 2) {
        for (int command : {kCmdOpen, kCmdSaveAs, kCmdConstructive, kCmdEditor})
            setItem(command, true);
    }
    if (!noCardScreen) refreshUnderCardScreen();
    // Find and Go to auction move through the tree wherever no card screen covers it; Paste
    // shifted is offered where Paste is.
    for (int command : {kCmdFind, kCmdFindNext, kCmdFindPrevious, kCmdGoToAuction})
        setItem(command, noCardScreen);
    setItem(kCmdPasteShifted,
            editor.copySource && editor.copySource != current && editorMode && noCardScreen);
}

void resetScroll() {
    if (!viewState.scrollBar) return;
    viewState.scrollOffset = 0;
    platform().setScrollPos(0);
    invalidateView(false);
}

void invalidateView(bool update) {
    Rect client = platform().clientRect();
    const int right = client.right;
    const int bottom = client.bottom;
    auto invalidate = [](int left, int top, int r, int b) { platform().invalidateRect({left, top, r, b}); };

    if (editor.cardScreen == CardScreen::Chooser) {
        // The chooser's list boxes paint themselves; only the panel below them follows the model.
        invalidate(0, 300, right, bottom);
    } else if (editor.cardScreen == CardScreen::Conventions) {
        invalidate(0, 405, right, bottom);
        invalidate(0, 0, right, 34);
    } else if (editor.editorMode) {
        const ContinuationPage page = layOutContinuations(client);
        int listRight = page.total > editorPageRows(client) ? right - kScrollBarWidth : right;
        invalidate(0, 40, kEditorListLeft, bottom - 30);   // the auction
        invalidate(kEditorListLeft, 0, listRight, bottom); // the continuations, not under the scroll bar
        invalidate(kConditionSquareRect.left, kConditionSquareRect.top, kConditionSquareRect.right + 1,
                   kConditionSquareRect.bottom + 1);
    } else {
        const ContinuationPage page = layOutContinuations(client);
        int listRight = page.total > viewState.pageRows && editor.rootPage == RootPage::Bidding
                            ? right - kScrollBarWidth
                            : right;
        // At the root's continuation page the filter boxes stand above the list.
        if (!(atRoot() && editor.rootPage == RootPage::Bidding))
            invalidate(0, 0, right, viewState.offeredTop);
        invalidate(0, viewState.offeredTop - 30, listRight, bottom - kViewerBottomBand);
        invalidate(0, bottom - kViewerBottomBand, right, bottom);
    }
    if (update) platform().updateWindow();
}

void onVerticalScroll(ScrollAction action, int thumbPosition) {
    const int old = viewState.scrollOffset;
    const int page = pageSize();
    int offset = old;
    switch (action) {
    case ScrollAction::LineUp:
        offset = old - 1;
        break;
    case ScrollAction::LineDown:
        offset = old + 1;
        break;
    case ScrollAction::PageUp:
        offset = old - page + 1;
        break;
    case ScrollAction::PageDown:
        offset = old + page - 1;
        break;
    case ScrollAction::ThumbPosition:
        offset = thumbPosition;
        break;
    default:
        return;
    }
    // The largest offset still fills a page. When the list fits on one page that is below 0,
    // and the list then stays at its first row.
    offset = std::min(offset, continuationRowCount() - page);
    offset = std::max(offset, 0);
    if (offset == old) return;
    viewState.scrollOffset = offset;
    platform().setScrollPos(offset);
    invalidateView(true);
}
