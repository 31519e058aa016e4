#pragma once

#include "platform/vb/Step.h"

namespace zarp::mask {

using vb::step;

}  // namespace zarp::mask
