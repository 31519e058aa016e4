#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <QString>

namespace zarp::foundation {

/// The folders the report library works in, set by each report control's
/// creation.
struct LibraryPaths {
    QString DatenPfad;  ///< data folder in the slash form ending with "/", or empty; written by setDatenPfad
    QString LogPfad;    ///< start-log and temporary folder ending with "/"
};

template <>
LibraryPaths& lib<LibraryPaths>();

/// The one writer of the data folder: the registry's folder at start, a
/// host's ClientInstallPath on the report or the settings control all end in
/// the same form, so that a folder given either way is the same folder.
void setDatenPfad(const QString& folder);

}  // namespace zarp::foundation
