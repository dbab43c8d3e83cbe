// Where the elements of the view lie, which menu items and buttons are enabled, grayed or
// checked, the scroll bar of the continuation list, and what is repainted after a change.
// These run the real rules over the platform's primitives. Code below the view reaches them
// through the view hooks, which installViewHooks fills.
#pragma once

// SM_CXVSCROLL: the width of a vertical scroll bar.
constexpr int kScrollBarWidth = 17;
constexpr int kRowHeight = 22;
constexpr int kEditorPageRows = 15;

void refreshView();
void resetScroll();
void invalidateView(bool update);
// WM_VSCROLL from the scroll bar: SB_LINEUP 0, SB_LINEDOWN 1, SB_PAGEUP 2, SB_PAGEDOWN 3,
// SB_THUMBPOSITION 4; other codes change nothing.
void onVerticalScroll(int code, int thumbPosition);

// Fills the view hooks of the layers below with refreshView, resetScroll, invalidateView and
// refreshHover; removeViewHooks empties them (a destroyed window has nothing to refresh).
void installViewHooks();
void removeViewHooks();
