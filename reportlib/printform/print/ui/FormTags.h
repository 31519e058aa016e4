#pragma once

#include "common/ui/FormSprache.h"

namespace zarp::printform::forms {

using common::ResourceModule::tagged;

}  // namespace zarp::printform::forms
