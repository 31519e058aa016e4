#include "statsample/HxStatSample.h"

namespace zarp::statsample {

QString libraryVersion() { return QStringLiteral("1.0"); }

}  // namespace zarp::statsample
