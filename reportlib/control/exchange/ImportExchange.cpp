#include "reportlib/control/exchange/ImportExchange.h"

#include "common/CommonState.h"
#include "platform/com/MemberRows.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarp::control::exchange {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextFileNotFound = 2263;
constexpr int kTextNoViewer = 2455;
constexpr int16_t kCommandPartNumber = 715;
constexpr int kTextSaveChanges = 2062;  // "Save changes?"
constexpr int kTextMandatory = 2063;    // "Fill in all mandatory fields."
const QString kDialogTitle = QStringLiteral("Tessaro. Dialog.");

void tell(Prompter& prompter, int nText, Prompter::Icon icon, const QString& title = {})
{
    prompter.message(ResText(nText), title.isEmpty() ? foundation::commonState().AppTitle : title, Prompter::Buttons::OkOnly, icon);
}

bool fileExists(const QString& sPfad) { return QFileInfo(platform::PathHelper::toSlashes(sPfad)).isFile(); }

/// The file's own extension, lower-cased: what follows the last "." of the
/// name after the last separator, so a dot in a folder name does not count.
QString endung(const QString& sPfad)
{
    const QString name = sPfad.mid(std::max(sPfad.lastIndexOf(u'\\'), sPfad.lastIndexOf(u'/')) + 1);
    const qsizetype punkt = name.lastIndexOf(u'.');
    return punkt < 0 ? QString() : name.mid(punkt + 1).toLower();
}

}  // namespace


namespace {

ImportExchange& importsOf(com::ComObject& o) { return static_cast<ZarpMess&>(o).imports(); }

}  // namespace

com::RowList ImportExchange::memberRows()
{
    using namespace com::rowNames;
    using com::byRef;
    const com::Rows<&importsOf> rows;
    using I = ImportExchange;
    return {
        // The measuring-protocol import and the helpers every import shares.
        rows.method<&I::ImportMessProtokoll>("ImportMessProtokoll", met(150), byRef("sPfad"), byRef("sTeilbericht")),
        rows.method<&I::WinkelDezimal>("WinkelDezimal", met(151), byRef("sWinkel")),
        rows.method<&I::MapSymOrder>("MapSymOrder", met(152), byRef("sWerte"), byRef("sSymbole")),
        rows.method<&I::MergeIstWerte>("MergeIstWerte", met(153), byRef("sZeile"), byRef("sSuchSpalten"), byRef("nTeilbericht"),
                                       byRef("sModus")),
        rows.method<&I::ImportExterneDaten>("ImportExterneDaten", met(154)),
    };
}

void ImportExchange::ImportExterneDaten()
{
    auto& mm = foundation::lib<foundation::DialogMemory>();
    for (;;) {
        // Option 3 offers the measuring-protocol types as its file types.
        QStringList filter;
        for (int16_t i = 1; i <= m_c.m_messProtokolle.Anzahl(); ++i)
            if (const auto typ = m_c.m_messProtokolle.Typ(i))
                filter << typ->m_sName << typ->m_sTyp;

        import::frmImport dlg(m_c.prompter());
        const ControlState& cs = controlState();
        dlg.EDSFreigabe = cs.EDSFreigabe;
        dlg.SPCFreigabe = cs.QDEImport;
        dlg.Arbeitspfad = cs.ArbeitsPfad;
        dlg.m_iResult = m_c.m_iOption;
        model::Bericht* b = m_c.bericht();
        const auto zarp = b ? b->zrpZarp() : nullptr;
        if (zarp)
            dlg.m_sArtikelNr = zarp->VariSym(foundation::lib<foundation::HostModes>().ArbeitsModus == 1 ? QStringLiteral("a_sach_nr") : QStringLiteral("l_sach_nr"));
        dlg.m_sProtokoll = filter.join(u'|');
        dlg.m_sSyntaxSchema = m_c.excel().schemata().importSchemas();
        dlg.Form_Load();
        dlg.ComboSchema.text = m_c.excel().schemaWahl();
        if (auto* sheet = b ? dynamic_cast<printform::PrintForm*>(b->frdFormular().get()) : nullptr)
            dlg.m_sTeilStr = sheet->Titel();
        dlg.m_berBericht = b;
        dlg.ComboTeilBerInit();
        dlg.showModal();

        const int16_t result = dlg.m_iResult;
        const int16_t typ = dlg.m_iTyp;
        const QString artikelNr = dlg.m_sArtikelNr;
        m_c.m_iOption = dlg.m_iOption;
        m_c.excel().setSchemaWahl(dlg.ComboSchema.text);
        dlg.Form_Unload();
        m_sTeilberichtImport = dlg.m_sTeilBerichtImport;
        m_c.m_file->import().m_sImportTeilbericht = dlg.m_sTeilBerichtImport2;

        QString pfad;
        switch (result) {
        case 0:
            // Back: the wizard is the step before this dialog.
            m_c.vmsDialog_Assistent();
            return;
        case 1: pfad = mm.ImportBerichtPfad; break;
        case 2: pfad = mm.ImportExcelPfad; break;
        case 3: pfad = mm.ImportTeilPfad; break;
        case 4: pfad = mm.ImportEDSPfad; break;
        case 5: {
            com::Args args{vb::Variant(kCommandPartNumber), vb::Variant(artikelNr)};
            m_c.raise(events::VarCommand, args);
            QCoreApplication::processEvents();
            return;
        }
        case -1: return;
        default: break;
        }
        if (pfad.isEmpty())
            continue;  // nothing usable: the dialog again
        if (!fileExists(pfad)) {
            tell(m_c.prompter(), kTextFileNotFound, Prompter::Icon::Warning);
            ImportExterneDaten();
            return;
        }
        switch (result) {
        case 1: berichtDateiOeffnen(pfad); break;
        case 2:
            if (foundation::lib<foundation::HostModes>().GridModeAlle == 1 && typ == 0) {
                m_c.excel().requestTakeOver();
                m_c.m_takeOver.MerkmalUebernahme(QString());
            } else {
                m_c.excel().ExcelImport(pfad);
            }
            break;
        case 3: importVerzweigen(pfad, m_sTeilberichtImport); break;
        case 4: m_c.imds().ImportEDS(pfad); break;
        }
        return;
    }
}

void ImportExchange::importVerzweigen(const QString& sPfad, const QString& sZiel)
{
    // By the file's own extension, not by any text in its path.
    const QString e = endung(sPfad);
    const bool zeichnung = e == u"dxf" || e == u"igs";
    const bool bild = e == u"jpg" || e == u"tif" || e == u"tiff" || e == u"pdf";
    if (zeichnung || bild) {
        if (!controlState().SpicerVorhanden) {
            tell(m_c.prompter(), kTextNoViewer, Prompter::Icon::Critical);
            return;
        }
        if (m_c.m_bCADControl)
            m_c.m_cadExchange.ImportCadXmlViewer(sPfad, sZiel, 0);
        else if (e == u"dxf")
            m_c.m_cadExchange.ImportDXF(sPfad, sZiel, 0);
        else
            m_c.m_cadExchange.ImportIGES(sPfad, sZiel, 0, e == u"igs" ? 0 : 1);
        return;
    }
    if (e == u"dwg" && m_c.m_bCADControl) {
        m_c.m_cadExchange.ImportCadXmlViewer(sPfad, sZiel, 0);
        return;
    }
    if (e == u"xml") {
        m_c.m_cadExchange.ImportCadXmlOLE(sPfad, sZiel);
        return;
    }
    if (e == u"doc" || e == u"docx") {
        m_c.word().ImportWordTabelle(sPfad, sZiel);
        return;
    }
    ImportMessProtokoll(sPfad, sZiel);
}

bool ImportExchange::saveChangesFirst()
{
    if (!m_c.m_menue || !m_c.m_menue->m_bChange() || m_c.m_menue->m_bReadOnly())
        return true;
    if (m_c.prompter().question(ResText(kTextSaveChanges), kDialogTitle)) {
        if (!m_c.m_menue->CheckPflicht()) {
            m_c.prompter().inform(ResText(kTextMandatory), kDialogTitle, Prompter::Icon::Warning);
            return false;
        }
        m_c.m_menue->SendeAlleDaten();
        m_c.runCommand(2);
    }
    m_c.m_menue->set_m_bChange(false);
    return true;
}

void ImportExchange::berichtDateiOeffnen(const QString& sPfad)
{
    if (!saveChangesFirst())
        return;
    m_c.m_file->OpenBerichtFile(sPfad);
}

void ImportExchange::ImportMessProtokoll(const QString& sPfad, const QString& sTeilbericht)
{
    import::ImportOptionen optionen;
    optionen.formatVorgabe = controlState().FormatImport;
    optionen.definitionen = &m_c.messProtokolle();
    import::MessProtokollImport(*m_c.m_file, *m_c.m_typ, *m_c.m_fileHost).ImportMessProtokoll(sPfad, sTeilbericht, optionen);
}

QString ImportExchange::WinkelDezimal(const QString& sWinkel) { return import::WinkelDezimal(sWinkel); }

QString ImportExchange::MapSymOrder(const QString& sWerte, const QString& sSymbole) { return model::ReportFileEngine::MapSymOrder(sWerte, sSymbole); }

bool ImportExchange::MergeIstWerte(const QString& sZeile, const QString& sSuchSpalten, int16_t nTeilbericht, const QString& sModus)
{
    auto& imp = m_c.m_file->import();
    return imp.MergeIstWerte(imp.m_sImportZeilen, sZeile, sSuchSpalten, nTeilbericht, sModus);
}

}  // namespace zarp::control::exchange
