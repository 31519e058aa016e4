/*
 * Models the IQS import and export dialog as plain control data, without drawing a window.
 * ComboTeilBerInit gathers the part reports first, Form_Load then copies them into the combo box
 * and picks the starting mode, and Show passes the object to the registered shower. The option
 * clicks write m_iResult straight away and Cancel overwrites it, so the result counts once hidden
 * is true. Browsed paths go into the library's DialogMemory as well as into the text controls.
 */
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"

#include "platform/com/ComError.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

namespace zarp::iqs {

namespace {

// A static inside the function is constructed at the first call, so setShower also works from
// another file's static initialiser. It starts as an empty function, which Show tests for.
frmIQS_ImportExport::Shower& shower()
{
    static frmIQS_ImportExport::Shower s;
    return s;
}

}  // namespace

// One shower serves all dialog objects; a later call replaces it, and an empty function makes Show
// raise its error again.
void frmIQS_ImportExport::setShower(Shower s) { shower() = std::move(s); }

frmIQS_ImportExport::frmIQS_ImportExport(platform::Prompter& prompter) : m_prompter(prompter) {}
// Defined here because the header only forward-declares ClsDialog, and unique_ptr needs the
// complete type to delete it.
frmIQS_ImportExport::~frmIQS_ImportExport() = default;

void frmIQS_ImportExport::Form_Load()
{
    using platform::ResourceModule::ResText;
    Caption = ResText(2142);
    optImport.text = ResText(2143);
    optImport.bold = true;
    Label3.text = ResText(2144);
    cmdImportDurchsuch.text = QStringLiteral("....");
    Label4.text = ResText(2283);
    ComboTeilberichtImport.items = m_names;
    // With an empty list the index is -1, and value(0) gives an empty string instead of reading
    // out of range.
    ComboTeilberichtImport.index = m_names.isEmpty() ? -1 : 0;
    ComboTeilberichtImport.text = m_names.value(0);
    optExport.text = ResText(2145);
    optExport.bold = true;
    Label1.text = ResText(2125);
    cmdExportDurchsuch.text = QStringLiteral("....");
    cmdCancel.text = ResText(1017);
    // Calling the click methods directly brings m_iResult, the enabled controls and the caption of
    // cmdOK into agreement before the user does anything.
    if (m_bGesperrt) {
        optImport.enabled = false;
        optExport_Click();
    } else {
        optImport.enabled = true;
        optImport_Click();
    }
    const auto& mm = foundation::lib<foundation::DialogMemory>();
    txtDateiPfadImport.text = mm.IqsImportPfad;
    txtDateiPfadExport.text = mm.IqsExportPfad;
}

void frmIQS_ImportExport::optImport_Click()
{
    // The result is fixed by the mode, not by OK: cmdOK_Click just hides the dialog and leaves
    // this 1 standing.
    m_iResult = 1;
    optImport.value = true;
    optExport.value = false;
    cmdOK.text = platform::ResourceModule::ResText(2134);
    for (Control* c : {&txtDateiPfadImport, &cmdImportDurchsuch, &Label3, &Label4, &ComboTeilberichtImport})
        c->enabled = true;
    for (Control* c : {&txtDateiPfadExport, &cmdExportDurchsuch, &Label1})
        c->enabled = false;
}

void frmIQS_ImportExport::optExport_Click()
{
    m_iResult = 2;
    optImport.value = false;
    optExport.value = true;
    cmdOK.text = platform::ResourceModule::ResText(2116);
    for (Control* c : {&txtDateiPfadImport, &cmdImportDurchsuch, &Label3, &Label4, &ComboTeilberichtImport})
        c->enabled = false;
    for (Control* c : {&txtDateiPfadExport, &cmdExportDurchsuch, &Label1})
        c->enabled = true;
}

void frmIQS_ImportExport::cmdImportDurchsuch_Click() { browse(true); }
void frmIQS_ImportExport::cmdExportDurchsuch_Click() { browse(false); }

void frmIQS_ImportExport::browse(bool import)
{
    using platform::ResourceModule::ResText;
    // Import and export each keep a dialog object of their own, created at its first use; the
    // settings below are applied again on each call.
    auto& dlg = import ? m_importDialog : m_exportDialog;
    if (!dlg)
        dlg = std::make_unique<foundation::ClsDialog>(m_prompter);
    const QString t = ResText(2176);
    dlg->setFilter(t + QStringLiteral(" (*.xml)| *.xml|") + t + QStringLiteral(" (*.zip)| *.zip"));
    dlg->setFileName(QStringLiteral("*.xml"));
    dlg->setDefaultExt(QString());
    dlg->setCancelError(false);
    dlg->setInitDir(m_sArbeitspfad);
    dlg->setDialogTitle(ResText(import ? 2177 : 2175));
    dlg->setFlags(import ? 4 : 6);
    if (import)
        dlg->ShowOpen();
    else
        dlg->ShowSave();
    // With the cancel error off, a cancelled choice shows only in the name: empty, or still the
    // "*.xml" set above.
    const QString f = dlg->FileName();
    if (f.isEmpty() || f == u"*.xml")
        return;
    // Stored at once, so the path stays remembered even if this dialog is cancelled afterwards.
    auto& mm = foundation::lib<foundation::DialogMemory>();
    (import ? mm.IqsImportPfad : mm.IqsExportPfad) = f;
    (import ? txtDateiPfadImport : txtDateiPfadExport).text = f;
}

void frmIQS_ImportExport::ComboTeilberichtImport_Click(int nPos)
{
    ComboTeilberichtImport.index = nPos;
    ComboTeilberichtImport.text = m_names.value(nPos);
    chooseTeilBericht(nPos);
}

void frmIQS_ImportExport::cmdOK_Click() { hidden = true; }

void frmIQS_ImportExport::cmdCancel_Click()
{
    m_iResult = -1;
    hidden = true;
}

void frmIQS_ImportExport::Form_QueryUnload() { cmdCancel_Click(); }

void frmIQS_ImportExport::ComboTeilBerInit()
{
    // Both lists grow in step, because the combo box position indexes m_numbers. Part reports 1
    // Maßprüfung, 2 Ergebnisse, 3 Funktionsprüfung and 4 Maße list Ergebnisse and Maße with the
    // numbers 2 and 4, so position 1 chooses part report 4.
    m_names.clear();
    m_numbers.clear();
    // The import fills these part reports by name itself.
    static const QStringList byName{QStringLiteral("Funktionsprüfung"), QStringLiteral("Maßprüfung"), QStringLiteral("Werkstoffprüfung"),
                                    QStringLiteral("Inhaltsstoffe"), QStringLiteral("Inhaltsstoffe 1")};
    try {
        if (!m_berBericht || !m_berBericht->zrpZarp())
            return;
        const model::Zarp& z = *m_berBericht->zrpZarp();
        for (int16_t n = 1; n <= z.m_nAnzTeilberichte; ++n) {
            const model::TeilBericht* tb = z.teilBericht(n);
            if (!tb || byName.contains(tb->Name()))
                continue;
            m_names << tb->Name();
            m_numbers << n;
        }
    } catch (const std::exception&) {
        // An unreadable report gives an empty list.
    }
}

void frmIQS_ImportExport::chooseTeilBericht(int nPos)
{
    // A position outside the list, such as -1 for no selection, keeps the number chosen before.
    if (nPos >= 0 && nPos < m_numbers.size())
        m_iTeilBericht = m_numbers[nPos];
}

void frmIQS_ImportExport::Show()
{
    if (!shower())
        throw com::ComError(com::hr::E_NOTIMPL,
                            QStringLiteral("frmIQS_ImportExport is not available in this version of the report library."));
    shower()(*this);
}

}  // namespace zarp::iqs
