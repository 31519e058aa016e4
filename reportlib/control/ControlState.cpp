/*
 * Keeps one library-wide ControlState: controlState() returns it by reference, and
 * resetControlState() overwrites it in place with the defaults.
 */
#include "reportlib/control/ControlState.h"

#include "reportlib/foundation/LibraryBag.h"

ZARP_LIBRARY_BAG(zarp::control::ControlState)

namespace zarp::control {

ControlState& controlState() { return foundation::lib<ControlState>(); }

void resetControlState() { controlState() = ControlState(); }

}  // namespace zarp::control
