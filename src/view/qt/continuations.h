// The continuation list: the calls that may follow the current position, one page of them from
// editor.scrollOffset on. In the editor layout every legal call (defined or not) on the right,
// 15 rows from y 48; in the viewer layout the defined calls the filters let through, below the
// auction and above the 40-pixel bottom band, under a heading. Each row shows the call's label
// (50 pixels), at the root the call's condition square, its qualifier in blue and the first
// line of its description.
//
// For every row drawn it records offeredRects (view/hit_areas.h) and offeredNode, offeredLevel,
// offeredStrain (EditorState), and it sets offeredTop and offeredCount.
#pragma once

class DeviceContext;
struct Rect;

void drawContinuations(DeviceContext& dc, const Rect& client);
