#include "maskctl/HxMenue.h"

namespace zarp::mask {

QString libraryVersion() { return QStringLiteral("2.2.0"); }

}  // namespace zarp::mask
