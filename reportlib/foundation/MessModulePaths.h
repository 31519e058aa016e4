#pragma once

#include <QString>

#include <cstdint>

namespace zarp::platform {
class Prompter;
}

namespace zarp::foundation::MessModule {

/// Maps a form-server path onto the local data folder, in place: every "/"
/// becomes "\"; then, only when LibraryPaths::DatenPfad is set, the first
/// "\data\" becomes "daten\" and the first "\pcx\" "vorlagen\" (the server's
/// folders data and pcx are the local daten and vorlagen).
void PfadAnpassen(QString& sPfad);

/// Lets the user pick a folder through prompter, starting at the desktop;
/// empty when cancelled.
QString OrdnerWahl(const QString& sTitel, platform::Prompter& prompter);

/// The start-up of every control of the library: the "tmp" folder of the
/// installation folder (Registry::suiteInstallFolder), and the data folder
/// "HxZarp/" below the registered forms folder or the user's
/// application-data folder, with its "vorlagen/", "daten/" and "tmp/"
/// folders; sets MessModule.DatenPfad and LogPfad. A folder that cannot be
/// made is reported through prompter and leaves the data folder empty.
void StartOrdner(platform::Prompter& prompter);

}  // namespace zarp::foundation::MessModule
