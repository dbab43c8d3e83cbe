// The commands of the view's look: zoom and four-colour suits. They change viewOptions
// (view/view_options.h), which the settings file keeps, and ask the window to follow.
#pragma once

// 1: the next zoom step up, -1: down, 0: back to 100 %.
void zoomCommand(int direction);
void fourColorSuitsCommand();
