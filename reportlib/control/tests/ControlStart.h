#pragma once

#include "platform/registry/Installation.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/control/formview/SurfaceLanguage.h"

namespace zarp::control::testenv {

/// Every library-wide state of the report library back to its start.
inline void resetStates()
{
    foundation::resetLibraryState();
    model::resetModelState();
    resetControlState();
    values::resetValuesState();
}

/// Configures c as the desktop program does, on the sample installation.
inline void desktopStart(ZarpMess& c, int32_t langNr = 1033)
{
    c.setZarpwinapp(true);
    c.ServerVersionValue_Event(QStringLiteral("4.30e"));
    c.surfaceLanguage().SetLanguage(langNr);
    c.setClientInstallPath(platform::Installation::root() + u'/');
}

/// Loads `file` into c as the desktop program opens a report: with the
/// characteristic column list it hands for a VDA type, in whose order the
/// desktop-like samples keep their lines.
inline bool loadAsTheDesktop(ZarpMess& c, const QString& file)
{
    c.setSetMerkSym(model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")));
    return c.LoadMessWerte(file);
}

}  // namespace zarp::control::testenv
