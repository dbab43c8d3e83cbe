// The hooks through which the bidding view reaches the convention card code, which lies above
// it. The card code fills them at start-up; while a hook is nullptr the view draws nothing in
// its place and a release over a card panel button does nothing.
//
//   paintCardPanelHook(dc, client)
//       Draws the convention card panel into the paint pass's back buffer and records its
//       buttons in panelButtonRects, rowButtonRects, rowButtonCommands and rowButtonCount
//       (view/hit_areas.h; the pass has emptied them before). paintView calls it
//         - in the viewer layout without a card screen, as the very last drawing step, so that
//           the panel lies over everything else (the pop-up included);
//         - on a card screen (card chooser or conventions manager), after the screen's labels
//           and before the title band.
//   paintCardingPageHook(dc, client)
//       Draws the card pages at the root of the viewer layout, right after the frame and the
//       labels: on root page 1 the card page's title (the system header box is drawn after it),
//       on root page 2 the defensive carding page.
//   cardPanelButtonReleasedHook(identity)
//       Performs the action of column button `identity` (0..3) and clears the pressed button.
//       onButtonUp calls it when the left button comes up inside that button's rectangle.
//       Row buttons need no hook: their release sends rowButtonCommands[identity - 10].
//
// `dc` is the paint pass's DeviceContext (platform/qt/device_context.h) over the back buffer,
// with the client area (0, 0, clientRight, clientBottom) in logical pixels. The painters select
// their own font, brush and text colour and restore nothing.
#pragma once

class DeviceContext;
struct Rect;

extern void (*paintCardPanelHook)(DeviceContext& dc, const Rect& client);
extern void (*paintCardingPageHook)(DeviceContext& dc, const Rect& client);
extern void (*cardPanelButtonReleasedHook)(int identity);
