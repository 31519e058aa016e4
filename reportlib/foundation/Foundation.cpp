/*
 * Returns a fixed folder name built from a string literal at compile time.
 */
#include "reportlib/foundation/Foundation.h"

namespace zarp::foundation {

QString suiteFolderName() { return QStringLiteral("tessaro"); }

}  // namespace zarp::foundation
