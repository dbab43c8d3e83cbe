/*
 * Holds the view's options, and clamps a zoom percentage or moves it to a neighbouring step.
 */
#include "view/view_options.h"

#include <algorithm>
#include <iterator>

ViewOptions viewOptions;

namespace {

// Ascending order matters: the first match is then the nearest step, 120 giving 125 or 110.
constexpr int kZoomSteps[] = {75, 90, 100, 110, 125, 150, 175, 200, 250, 300};

} // namespace

int clampZoom(int percent) {
    return std::clamp(percent, kZoomMinimum, kZoomMaximum);
}

int nextZoomStep(int percent, bool larger) {
    if (larger) {
        for (int step : kZoomSteps)
            if (step > percent) return step;
        return clampZoom(percent);
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < percent) return *it;
    return clampZoom(percent);
}
