#pragma once

#include "reportlib/foundation/DisplayText.h"

#include <memory>

namespace zarp::mask {

/// The mask library's header text block: the boxed layout, its date line
/// labelled with this library's text for "Date". The defect history's
/// header draws on it.
std::shared_ptr<foundation::DisplayText> newHeaderTextBlock();

}  // namespace zarp::mask
