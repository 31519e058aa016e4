#pragma once

#include <cstdint>

namespace zarp::common {

/// The Windows language identifier of the user's locale for the languages
/// the string tables carry (Brazilian Portuguese apart), English otherwise.
int32_t userLanguageId();

}  // namespace zarp::common
