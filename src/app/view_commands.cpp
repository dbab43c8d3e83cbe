/*
 * Each command stores its new value in viewOptions before it calls applyViewOptions, which is
 * passed no arguments.
 */
#include "app/view_commands.h"

#include "platform/platform.h"
#include "view/view_options.h"

void zoomCommand(int direction) {
    const int zoom = direction == 0 ? kZoomDefault : nextZoomStep(viewOptions.zoom, direction > 0);
    // Direction 0 when already at kZoomDefault ends here, with nothing to apply.
    if (zoom == viewOptions.zoom) return;
    viewOptions.zoom = zoom;
    platform().applyViewOptions();
}

void fourColorSuitsCommand() {
    viewOptions.fourColorSuits = !viewOptions.fourColorSuits;
    platform().applyViewOptions();
}
