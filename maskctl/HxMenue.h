#pragma once

#include <QString>

namespace zarp::mask {

QString libraryVersion();

}  // namespace zarp::mask
