// Opens the measured-value entry window on characteristic 2 of the
// dimensions part report of a sample report, as its evaluation button does.
// Run from the build folder with ZARP_MACHINE_CONFIG=machine.reg.
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/demo/DemoControl.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/values/ui/frmZarpWerte.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using namespace zarp;
    values::frmZarpWerte::install();
    control::ZarpMess c;
    if (!control::demo::startWithReport(c, argc > 1 ? argv[1] : nullptr, QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")))
        return 1;
    const int16_t row = argc > 2 ? int16_t(atoi(argv[2])) : int16_t(2);
    const QString cell = c.get_merkmal_wert(2, row).section(u'^', 7, 7);
    const QString result = c.measuredValues().ShowMeasuredValues(2, row, 8, cell);
    qInfo("%s", qPrintable(result));
    c.UserControl_Terminate();
    return 0;
}
