#pragma once

#include <QString>

namespace zarp::statsample {

QString libraryVersion();

}  // namespace zarp::statsample
