// Runs the characteristic or the cavity analysis on a part report of a
// sample report, as the full-page view's analysis button does.
// Run from the build folder with ZARP_MACHINE_CONFIG=machine.reg:
//   analysis_show [report.bfr] [part report] [merkmal|nester]
#include "platform/registry/Installation.h"
#include "platform/ui/QtPrompter.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/model/Bericht.h"

#include <QApplication>

#include <cstring>

namespace zarp::control {
struct AnalysisAccess {
    static void merkmal(ZarpMess& c) { c.MerkmalAnalyse(); }
    static void nester(ZarpMess& c) { c.NesterAnalyse(); }
};
}  // namespace zarp::control

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using namespace zarp;
    platform::QtPrompter prompter;
    platform::PrompterScope prompterScope(prompter);
    control::ZarpMess c;
    c.setZarpwinapp(true);
    c.ServerVersionValue_Event(QStringLiteral("4.30e"));
    c.SetLanguage(1033);
    c.setClientInstallPath(platform::Installation::root() + u'/');
    c.DoWork();
    c.Clear();
    const QString report = argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZARP_SOURCE_DIR "/examples/tulvor_neu_nester.bfr");
    if (!c.LoadMessWerte(report))
        return 1;
    const int16_t part = argc > 2 ? int16_t(atoi(argv[2])) : int16_t(1);
    c.bericht()->setActivePage(int16_t(part + 1));
    if (argc > 3 && std::strcmp(argv[3], "merkmal") == 0)
        control::AnalysisAccess::merkmal(c);
    else
        control::AnalysisAccess::nester(c);
    c.UserControl_Terminate();
    return 0;
}
