#pragma once

#include "platform/registry/Installation.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/values/ValuesState.h"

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
inline void desktopStart(ZarpMess& c)
{
    c.setZarpwinapp(true);
    c.ServerVersionValue_Event(QStringLiteral("4.30e"));
    c.SetLanguage(1033);
    // The column list it hands for a VDA type; the samples keep their
    // characteristic lines in its order.
    c.setSetMerkSym(model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")));
    c.setClientInstallPath(platform::Installation::root() + u'/');
}

}  // namespace zarp::control::testenv
