#pragma once

#include <QString>

namespace zarp::mask {

/// Title of the mask library's message boxes (the library's application title).
inline QString dialogTitle() { return QStringLiteral("HxMenue"); }

}  // namespace zarp::mask
