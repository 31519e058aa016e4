// Calibration files (daten\<name>.kdn): any bytes become the calibration a
// form sheet reads after its definition; the sheet then writes its stretch
// and shift back, which must keep every other line and read back the same.
#include "fuzz/FuzzEnv.h"

#include "platform/registry/Installation.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/tests/ModelTestEnv.h"
#include "reportlib/printform/layout/PrintForm.h"

using zarp::printform::PrintForm;

namespace {

int otherLines(const QString& path)
{
    int n = 0;
    for (const QString& line : zarp::platform::TextFile::readLines(path).value_or(QStringList{}))
        if (line.startsWith(QLatin1String("LOGO")))
            ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size, zarp::model::testenv::freshLibrary))
        return -1;
    zarp::foundation::lib<zarp::foundation::LibraryPaths>().DatenPfad = zarp::platform::Installation::root() + u'/';
    const QString file = zarp::fuzz::writeInput(QStringLiteral("install/daten/fuzzkdn.kdn"), data, size);
    const int logoLines = otherLines(file);

    PrintForm sheet{zarp::platform::Prompter::installed()};
    sheet.setSName(QStringLiteral("fuzzkdn"));
    sheet.ReadPrivateData(sheet.sName());
    sheet.setUserCalibration(7, -3, sheet.definition().m_dblUserXFak, sheet.definition().m_dblUserYFak);
    if (!sheet.WritePrivateData())
        zarp::fuzz::fail("calibration not written");
    if (otherLines(file) != logoLines)
        zarp::fuzz::fail("logo lines lost", QString::number(logoLines));

    PrintForm again{zarp::platform::Prompter::installed()};
    again.setSName(sheet.sName());
    again.ReadPrivateData(again.sName());
    if (again.definition().m_nUserXAdd != 7 || again.definition().m_nUserYAdd != -3 || again.definition().m_bPrinterKdn != sheet.definition().m_bPrinterKdn)
        zarp::fuzz::fail("calibration does not read back");
    return 0;
}
