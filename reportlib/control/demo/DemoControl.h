// Start-up shared by the try-out programs: a report control set up as the
// desktop program sets it up, with a sample report loaded.
#pragma once

#include "platform/registry/Installation.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/formview/SurfaceLanguage.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QString>

namespace zarp::control::demo {

/// Starts `c` in English on the installation and loads the report named by
/// `argument` (empty: `fallback`); false when the report does not load.
inline bool startWithReport(ZarpMess& c, const char* argument, const QString& fallback)
{
    c.setZarpwinapp(true);
    c.ServerVersionValue_Event(QStringLiteral("4.30e"));
    c.surfaceLanguage().SetLanguage(1033);
    c.setClientInstallPath(platform::Installation::root() + u'/');
    c.DoWork();
    // The characteristic column list the desktop hands for a VDA type; the
    // desktop-like samples keep their lines in its order.
    c.setSetMerkSym(model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")));
    c.Clear();
    const QString report = argument && argument[0] ? QString::fromLocal8Bit(argument) : fallback;
    return c.LoadMessWerte(report);
}

}  // namespace zarp::control::demo
