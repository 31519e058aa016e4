// Runs the characteristic or the cavity analysis on a part report of a
// sample report, as the full-page view's analysis button does.
// Run from the build folder with ZARP_MACHINE_CONFIG=machine.reg:
//   analysis_show [report.bfr] [part report] [merkmal|nester]
#include "platform/ui/QtPrompter.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/demo/DemoControl.h"
#include "reportlib/control/values/CharacteristicAnalysis.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/values/ui/AnalyseWindow.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using namespace zarp;
    platform::QtPrompter prompter;
    platform::PrompterScope prompterScope(prompter);
    values::AnalyseWindow::install();
    control::ZarpMess c;
    if (!control::demo::startWithReport(c, argc > 1 ? argv[1] : nullptr, QStringLiteral(ZARP_SOURCE_DIR "/examples/tulvor_neu_nester.bfr")))
        return 1;
    const int16_t part = argc > 2 ? int16_t(atoi(argv[2])) : int16_t(1);
    c.bericht()->setActivePage(int16_t(part + 1));
    if (argc > 3 && std::strcmp(argv[3], "merkmal") == 0)
        c.analysis().MerkmalAnalyse();
    else
        c.analysis().NesterAnalyse();
    c.UserControl_Terminate();
    return 0;
}
