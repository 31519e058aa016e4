#include "reportlib/control/ControlState.h"

namespace zarp::control {

namespace {
ControlState& instance()
{
    static ControlState s;
    return s;
}
}  // namespace

ControlState& controlState() { return instance(); }

void resetControlState() { instance() = ControlState(); }

}  // namespace zarp::control
