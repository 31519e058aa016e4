// Print form definitions (daten\<form>.frm): any bytes become the definition
// a form sheet reads, as the open report creates it for a DISFORM= line, and
// the sheet's geometry is then chosen the ways the view and the printer do.
#include "fuzz/FuzzEnv.h"

#include "platform/registry/Installation.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/ModelTestEnv.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <exception>

using zarp::printform::PrintForm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size, zarp::model::testenv::freshLibrary))
        return -1;
    zarp::foundation::lib<zarp::foundation::LibraryPaths>().DatenPfad = zarp::platform::Installation::root() + u'/';
    PrintForm::ResetFormGeometrien();
    const QString file = zarp::fuzz::writeInput(QStringLiteral("install/daten/fuzzform.frm"), data, size);

    auto zarp = std::make_shared<zarp::model::Zarp>();
    for (int16_t i = 1; i <= 4; ++i)
        zarp->AddTeilbericht(i, QStringLiteral("Teil"));
    PrintForm sheet{zarp::platform::Prompter::installed()};
    sheet.set_m_zrpAktZarp(zarp);
    try {
        sheet.setSFileName(file);
    } catch (const std::exception&) {
        // A line the sheet cannot store ends the reading; the creator reports it.
    }
    if (sheet.definition().m_nAnzPos < 0 || sheet.definition().m_nAnzPos > PrintForm::kMaxPositions || sheet.definition().m_nAnzScrollPos < 0 ||
        sheet.definition().m_nAnzScrollPos > PrintForm::kMaxPositions)
        zarp::fuzz::fail("position count out of range");
    for (int i = 0; i < sheet.definition().m_nAnzPos; ++i)
        if (!sheet.definition().m_aPos[size_t(i)])
            zarp::fuzz::fail("head field position missing");
    for (int i = 0; i < sheet.definition().m_nAnzScrollPos; ++i)
        if (!sheet.definition().m_aScrollPos[size_t(i)])
            zarp::fuzz::fail("grid column position missing");
    if (zarp::foundation::lib<zarp::foundation::FormSheetState>().g_aFormData.empty())
        zarp::fuzz::fail("geometry list lost its spare entry");

    // What the view, the printer and the open report ask of a sheet next.
    sheet.set_m_iAnzahlForms(2);
    sheet.set_m_iMaxAnzahlLanguage(1);
    sheet.setLanguage(1);
    for (const QString& name : {QString(), QStringLiteral("main")}) {
        try {
            sheet.SetAktGridGeom(name);
        } catch (const std::exception&) {
        }
    }
    try {
        (void)sheet.MapX(1000);
        (void)sheet.MapY(1000);
        sheet.SetupPrinterScale(10800, 15600);
    } catch (const std::exception&) {
    }
    (void)sheet.Proz();
    return 0;
}
