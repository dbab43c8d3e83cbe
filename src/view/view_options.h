// What the user chose for the look of the view beyond its fixed layout: the zoom, four-colour
// suits and the size the window was left at in each layout. The settings file keeps them
// (app/settings.h); the view and the main window read them.
#pragma once

constexpr int kZoomDefault = 100;
constexpr int kZoomMinimum = 75;
constexpr int kZoomMaximum = 300;

struct ViewOptions {
    int zoom = kZoomDefault; // percent
    bool fourColorSuits = false;
    // The client area's size in pixels as the user left it; 0 where the layout's least size
    // is wanted.
    int editorWidth = 0;
    int editorHeight = 0;
    int viewerWidth = 0;
    int viewerHeight = 0;
};

extern ViewOptions viewOptions;

// A zoom in percent kept within 75..300.
int clampZoom(int percent);
// The zoom steps of Zoom in and Zoom out: 75, 90, 100, 110, 125, 150, 175, 200, 250, 300.
// The next step above or below `percent`; `percent` itself at either end.
int nextZoomStep(int percent, bool larger);
