#pragma once

#include <QString>

namespace zarp::statgraph {

QString libraryVersion();

}  // namespace zarp::statgraph
