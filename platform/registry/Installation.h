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
/// $XDG_STATE_HOME/zarp (~/.local/state/zarp). When that folder cannot be
/// made, or is a link or another user's, a user-only folder in the system's
/// temporary folder ("zarp-<uid>", or a fresh random name when that one is
/// taken). Never a symbolic link; empty only when no folder can be made.
/// No trailing "/".
QString userDir();

}  // namespace Installation

}  // namespace zarp::platform
