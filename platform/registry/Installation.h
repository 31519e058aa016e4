#pragma once

#include <QString>

namespace zarp::platform {

/// Where the installation and the per-user folders are.
namespace Installation {

/// The installation folder (daten/, vorlagen/, pcx/, tmp/): ZARP_INSTALL_DIR,
/// else the bundled sample installation. No trailing "/".
QString root();

/// The per-user folder for logs and private temporary files, created on
/// first use and readable by the user only: ZARP_USER_DIR, else
/// $XDG_STATE_HOME/zarp (~/.local/state/zarp). No trailing "/".
QString userDir();

}  // namespace Installation

}  // namespace zarp::platform
