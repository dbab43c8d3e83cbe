// The painters of the convention card panel and the card pages. They draw into the bidding
// view's paint pass through the hook table (model/upper_hooks.h), which the app fills with them.
#pragma once

class DeviceContext;
struct Rect;

// The panel of card buttons at the bottom of the client area; records the buttons' rectangles.
void paintCardPanel(DeviceContext& dc, const Rect& client);
// The card pages' title bar and, on the defensive carding page, its current view.
void paintCardingPage(DeviceContext& dc, const Rect& client);
