#include "reportlib/HxZarp.h"

namespace zarp::report {

QString libraryVersion() { return QStringLiteral("2.2.0"); }

}  // namespace zarp::report
