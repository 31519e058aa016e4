/*
 * Supplies the code-page folder as a path fixed at compile time.
 */
#include "platform/pdf/CodePages.h"

namespace zarp::pdf {

QString bundledCodePageFolder() { return QStringLiteral(ZARP_CODEPAGE_DIR); }

}  // namespace zarp::pdf
