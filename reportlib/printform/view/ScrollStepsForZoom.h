#pragma once

#include <cstdint>

class QObject;

namespace zarp::printform {

/// Range and steps of the form view's vertical scroll bar (its position is
/// a percentage of the part of the form below the visible area).
struct ScrollSteps {
    int16_t max = 100;
    int16_t step = 20;  ///< small and large step alike
};

/// zoom10: the view's zoom times 10; height: its visible height in units of
/// 100 twips.
ScrollSteps ScrollStepsForZoom(double zoom10, int16_t height);

/// Sets "maximum", "singleStep", "pageStep" and then "value" = "minimum" of
/// the scroll bar (by property name, as the sheet reaches its controls).
void applyScrollStepsForZoom(QObject* scrollBar, double zoom10, int16_t height);

}  // namespace zarp::printform
