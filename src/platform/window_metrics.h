// The main window's fixed sizes, in pixels. The editor layout's window is 700 wide around a
// client area of 694 x 379; the viewer's window is 400 x 500 outside, around 394 x 450. The menu
// bar lies outside the client area.
#pragma once

constexpr int kWindowFrameWidth = 6;
constexpr int kEditorWindowWidth = 700;
constexpr int kEditorClientWidth = kEditorWindowWidth - kWindowFrameWidth;
constexpr int kEditorClientHeight = 379;
constexpr int kViewerWindowWidth = 400;
constexpr int kViewerWindowHeight = 500;
constexpr int kViewerClientWidth = kViewerWindowWidth - kWindowFrameWidth;
constexpr int kViewerClientHeight = 450;
