/*
 * Sets up a sheet's state before it is paged or drawn: the bound report and part report, the form
 * picture, the user's calibration and the folders. Writes go to m_loadedDef and are at once
 * visible through m_def, a reference to the same object. The geometry list belongs to the library,
 * so resetting it affects every sheet.
 */
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Zarp.h"

#include <QObject>

namespace zarp::printform {

PrintForm::PrintForm(platform::Prompter& prompter) : m_prompter(prompter) {}

PrintForm::~PrintForm() = default;

void PrintForm::ResetFormGeometrien()
{
    auto& list = foundation::lib<foundation::FormSheetState>().g_aFormData;
    list.clear();
    list.push_back(std::make_shared<clsFormData>());
}

void PrintForm::EraseFormGeometrien() { foundation::lib<foundation::FormSheetState>().g_aFormData.clear(); }

void PrintForm::set_m_zrpAktZarp(std::shared_ptr<model::Zarp> zarp)
{
    // Binding another report leaves the part report pointer as it was; setTeilNr fetches the new
    // one.
    m_pag.m_zrpAktZarp = std::move(zarp);
    if (!m_pag.m_zrpAktZarp)
        m_pag.m_tbTeilBericht = nullptr;
}

void PrintForm::setTeilNr(int16_t n)
{
    // Stored before the check, so the number stays changed even when error 91 is thrown.
    m_pag.m_nTeilNr = n;
    if (!m_pag.m_zrpAktZarp)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    m_pag.m_tbTeilBericht = m_pag.m_zrpAktZarp->teilBericht(n);
}

void PrintForm::setSFormName(const QString& s)
{
    m_view.m_sFormName = s;
    m_loadedDef.m_sErstForm = s;
}

void PrintForm::DisplayFormGeo(int32_t, int32_t) {}

void PrintForm::setUserCalibration(int16_t xAdd, int16_t yAdd, double xFak, double yFak)
{
    m_loadedDef.m_nUserXAdd = xAdd;
    m_loadedDef.m_nUserYAdd = yAdd;
    m_loadedDef.m_dblUserXFak = xFak;
    m_loadedDef.m_dblUserYFak = yFak;
}

QString PrintForm::pictureFolder() const
{
    // DatenPfad must end in a separator: "D:\daten\" gives "D:\daten\vorlagen\", the folder
    // templatesFolder returns too.
    const QString& daten = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    return daten.isEmpty() ? m_def.m_sPelmoraPath + QStringLiteral("\\pcx\\") : daten + QStringLiteral("vorlagen\\");
}

QString PrintForm::templatesFolder() const
{
    const QString& daten = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    return daten.isEmpty() ? m_def.m_sPelmoraPath + QStringLiteral("\\vorlagen\\") : daten + QStringLiteral("vorlagen\\");
}


void PrintForm::paint() { Display(); }

}  // namespace zarp::printform
