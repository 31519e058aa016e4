#pragma once

#include "common/ui/FormSprache.h"

namespace zarp::printform::forms {

using foundation::ResourceModule::tagged;

}  // namespace zarp::printform::forms
