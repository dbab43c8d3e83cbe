// The continuation list: draws the page that continuationPage (view/continuation_rows.h) gives,
// one page of the list from the scroll offset on. In the editor layout every legal call
// (defined or not) on the right, from y 48; in the viewer layout the defined calls the filters
// let through, below the auction and above the 40-pixel bottom band, under a heading. Each row
// shows the call's label (50 pixels), at the root the call's condition square, its qualifier in
// blue and the first line of its description. It draws only: which rows stand where, and what
// the pointer can hit, the page says.
#pragma once

class DeviceContext;
struct ContinuationPage;
struct Rect;

void drawContinuations(DeviceContext& dc, const Rect& client, const ContinuationPage& page);
