#include "statgraph/HxStatGraph.h"

namespace zarp::statgraph {

QString libraryVersion() { return QStringLiteral("1.0"); }

}  // namespace zarp::statgraph
