// The import dispatcher: the import dialog prepared from the control's
// state, the choices kept for the next dialog, and the chosen file handed to
// the import that suits it.

#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarp::control {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextFileNotFound = 2263;
constexpr int kTextNoViewer = 2455;
constexpr int16_t kCommandPartNumber = 715;

void tell(int nText, Prompter::Icon icon, const QString& title = {})
{
    Prompter::current().message(ResText(nText), title.isEmpty() ? foundation::commonState().AppTitle : title, Prompter::Buttons::OkOnly, icon);
}

bool fileExists(const QString& sPfad) { return QFileInfo(platform::PathHelper::toSlashes(sPfad)).isFile(); }

/// The file's own extension, lower-cased: what follows the last "." of the
/// name after the last separator, so a dot in a folder name does not count.
QString endung(const QString& sPfad)
{
    // Without a separator both searches give -1, so the name starts at 0 and is the whole string.
    // "C:\a.b\Teil.PDF" gives the name "Teil.PDF" and the result "pdf"; "C:\a.b\Teil" gives an
    // empty string.
    const QString name = sPfad.mid(std::max(sPfad.lastIndexOf(u'\\'), sPfad.lastIndexOf(u'/')) + 1);
    const qsizetype punkt = name.lastIndexOf(u'.');
    return punkt < 0 ? QString() : name.mid(punkt + 1).toLower();
}

}  // namespace

// Shows the dialog, keeps its choices in the control and the engine, then starts the import that
// fits the result. The choices are kept before the result is examined, so they last even when the
// dialog ends with -1 or 0.
void ZarpMess::ImportExterneDaten()
{
    auto& mm = foundation::lib().MessModule;
    for (;;) {
        // Option 3 offers the measuring-protocol types as its file types.
        QStringList filter;
        // Typ counts from 1 and each type adds two entries, so two types become
        // name1|type1|name2|type2 once joined; a number without a type is skipped.
        for (int16_t i = 1; i <= m_messProtokolle.Anzahl(); ++i)
            if (const auto typ = m_messProtokolle.Typ(i))
                filter << typ->m_sName << typ->m_sTyp;

        import::frmImport dlg;
        const ControlState& cs = controlState();
        dlg.EDSFreigabe = cs.EDSFreigabe;
        dlg.SPCFreigabe = cs.QDEImport;
        dlg.Arbeitspfad = cs.ArbeitsPfad;
        // m_iResult carries the last choice into the dialog and the outcome out of it.
        dlg.m_iResult = m_iOption;
        model::Bericht* b = bericht();
        const auto zarp = b ? b->zrpZarp() : nullptr;
        if (zarp)
            dlg.m_sArtikelNr = zarp->VariSym(mm.ArbeitsModus == 1 ? QStringLiteral("a_sach_nr") : QStringLiteral("l_sach_nr"));
        dlg.m_sProtokoll = filter.join(u'|');
        dlg.m_sSyntaxSchema = m_excel.schemata().importSchemas();
        dlg.Form_Load();
        dlg.ComboSchema.text = m_excel.schemaWahl();
        // The title is filled in only when the report's form really is a PrintForm; a null form or
        // another kind leaves m_sTeilStr alone.
        if (auto* sheet = b ? dynamic_cast<printform::PrintForm*>(b->frdFormular().get()) : nullptr)
            dlg.m_sTeilStr = sheet->Titel();
        dlg.m_berBericht = b;
        dlg.ComboTeilBerInit();
        dlg.showModal();

        const int16_t result = dlg.m_iResult;
        const int16_t typ = dlg.m_iTyp;
        const QString artikelNr = dlg.m_sArtikelNr;
        m_iOption = dlg.m_iOption;
        m_excel.setSchemaWahl(dlg.ComboSchema.text);
        dlg.Form_Unload();
        m_sTeilberichtImport = dlg.m_sTeilBerichtImport;
        m_file->import().m_sImportTeilbericht = dlg.m_sTeilBerichtImport2;

        QString pfad;
        switch (result) {
        case 0:
            // Back: the wizard is the step before this dialog.
            vmsDialog_Assistent();
            return;
        case 1: pfad = mm.ImportBerichtPfad; break;
        case 2: pfad = mm.ImportExcelPfad; break;
        case 3: pfad = mm.ImportTeilPfad; break;
        case 4: pfad = mm.ImportEDSPfad; break;
        case 5: {
            // This result needs no file: the part number goes to the host as a VarCommand event,
            // and the import ends here.
            com::Args args{vb::Variant(kCommandPartNumber), vb::Variant(artikelNr)};
            raise(events::VarCommand, args);
            QCoreApplication::processEvents();
            return;
        }
        case -1: return;
        default: break;
        }
        // Also reached with a result not listed above, as pfad is then still empty.
        if (pfad.isEmpty())
            continue;  // nothing usable: the dialog again
        if (!fileExists(pfad)) {
            tell(kTextFileNotFound, Prompter::Icon::Warning);
            // Starts over with a fresh call; the return after it keeps this one from going on with
            // the missing path.
            ImportExterneDaten();
            return;
        }
        switch (result) {
        case 1: berichtDateiOeffnen(pfad); break;
        case 2:
            // Here the take-over is requested first and then run by MerkmalUebernahme; pfad isn't
            // passed on, unlike in the plain Excel import.
            if (mm.GridModeAlle == 1 && typ == 0) {
                m_excel.requestTakeOver();
                MerkmalUebernahme(QString());
            } else {
                m_excel.ExcelImport(pfad);
            }
            break;
        case 3: importVerzweigen(pfad, m_sTeilberichtImport); break;
        case 4: m_imds.ImportEDS(pfad); break;
        }
        return;
    }
}

void ZarpMess::importVerzweigen(const QString& sPfad, const QString& sZiel)
{
    // By the file's own extension, not by any text in its path.
    const QString e = endung(sPfad);
    const bool zeichnung = e == u"dxf" || e == u"igs";
    const bool bild = e == u"jpg" || e == u"tif" || e == u"tiff" || e == u"pdf";
    if (zeichnung || bild) {
        // Flag mode 31 raises SpicerVorhanden; without it drawings and pictures are refused with a
        // message and nothing is imported.
        if (!controlState().SpicerVorhanden) {
            tell(kTextNoViewer, Prompter::Icon::Critical);
            return;
        }
        // The CAD control takes drawings and pictures alike. Without it dxf has its own import and
        // the rest share ImportIGES, whose last argument is 0 for igs and 1 for a picture such as
        // tif.
        if (m_bCADControl)
            ImportCadXmlViewer(sPfad, sZiel, 0);
        else if (e == u"dxf")
            ImportDXF(sPfad, sZiel, 0);
        else
            ImportIGES(sPfad, sZiel, 0, e == u"igs" ? 0 : 1);
        return;
    }
    if (e == u"dwg" && m_bCADControl) {
        ImportCadXmlViewer(sPfad, sZiel, 0);
        return;
    }
    if (e == u"xml") {
        ImportCadXmlOLE(sPfad, sZiel);
        return;
    }
    if (e == u"doc" || e == u"docx") {
        m_word.ImportWordTabelle(sPfad, sZiel);
        return;
    }
    // Whatever was not handled above lands here, including a file without an extension.
    ImportMessProtokoll(sPfad, sZiel);
}

void ZarpMess::berichtDateiOeffnen(const QString& sPfad)
{
    // A false answer stops before the open report is replaced, so sPfad isn't opened.
    if (!saveChangesFirst())
        return;
    m_file->OpenBerichtFile(sPfad);
}

}  // namespace zarp::control
