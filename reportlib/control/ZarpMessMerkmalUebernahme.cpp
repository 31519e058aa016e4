// The characteristic take-over through the check list frmMerkKopie: rows
// of an Excel workbook into part reports by the chosen import schema, the
// lines of a part report out to another module of the suite, and the
// test-plan rows that the host sends back.

#include "platform/com/ComError.h"
#include "platform/office/Workbook.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/Sanduhr.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/export/excel/import/ExcelMerkmalUebernahme.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/frmMerkKopie.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileKopie.h"
#include "reportlib/model/ReportFileWriter.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <optional>
#include <set>

namespace zarp::control {

using foundation::frmMerkKopie;
using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextCaption = 1140;      // "Accept characteristics"
constexpr int kTextBack = 2111;         // "< &Back"
constexpr int kTextAccept = 1048;       // "&Accept"
constexpr int kTextCancel = 1017;       // "Cancel"
constexpr int kTextExport = 2131;       // "Export"
constexpr int kTextImport = 2141;       // "Import"
constexpr int kTextPartMissing = 2066;  // "Part report not found."
constexpr int kTextNoSymbols = 2067;    // "Semantics not found."
constexpr int kTextImported = 2068;     // "Data imported successfully."
constexpr int kTextImportError = 2070;  // "Error while importing data."
constexpr int kTextExported = 2191;     // "Data export successful."
constexpr int kTextNoData = 2200;       // "No characteristic data found."
constexpr int kTextNoNumber = 2334;     // "Incomplete characteristic numbers."
constexpr int16_t kCommandExported = 300;
/// The export list's hidden sort key column.
constexpr int kSortSpalte = 7;

void tell(const QString& text, Prompter::Icon icon)
{
    Prompter::current().message(text, foundation::commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
}

frmMerkKopie::Beschriftung texte()
{
    return {ResText(kTextCaption), ResText(kTextBack), ResText(kTextAccept), ResText(kTextCancel), ResText(kTextExport), ResText(kTextImport)};
}

/// Width in twips of a text in the control's font (15 twips a pixel).
int breiteInTwips(const QString& text)
{
    const QFont font = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
    return QFontMetrics(font).horizontalAdvance(text) * 15;
}

}  // namespace

void ZarpMess::MerkmalUebernahme(const QString& sKopf)
{
    foundation::callLog().AddLog(QStringLiteral(".MerkmalUebernahme \"") + sKopf + u'"');
    // The flag belongs to one call from the import dialog: whichever way
    // the take-over ends, the next call is an export again.
    if (std::exchange(m_bExcelUebernahme, false))
        ExcelUebernahme();
    else
        MerkmalExport(sKopf);
}

void ZarpMess::ExcelUebernahme()
{
    if (!m_schemata.schemaEnde() && !m_schemata.inSchema())
        return;
    // The first schema of the name chosen in the import dialog; without one
    // the schema of the take-over before.
    for (int16_t i = 1; i <= m_schemata.anzSchemas(); ++i)
        if (m_schemata.schema(i)->m_sName == m_sSchemaWahl) {
            m_schemata.setAktSchema(i);
            break;
        }
    const auto schema = m_schemata.schema(m_schemata.aktSchema());
    model::Bericht* b = bericht();
    if (!schema || !b || !b->zrpZarp()) {
        tell(ResText(kTextImportError), Prompter::Icon::Critical);
        return;
    }
    // The rows start where the chosen schema says; the last values read from
    // any schema only when it says nothing.
    const int16_t startZeile = schema->m_iAnfangsZeile > 0 ? schema->m_iAnfangsZeile : m_schemata.startZeile();
    const QString startSpalte = schema->m_sHauptSpalte.isEmpty() ? m_schemata.startSpalte() : schema->m_sHauptSpalte;

    using Engine = excelimport::ExcelMerkmalUebernahme;
    frmMerkKopie liste(texte());
    try {
        const platform::office::Workbook mappe = platform::office::Workbook::open(foundation::lib().MessModule.ImportExcelPfad);
        for (const auto& s : Engine::spalten(*schema, breiteInTwips))
            liste.addSpalte(s.kopf, s.breite);
        for (const auto& z : Engine::zeilen(*schema, mappe, startZeile, startSpalte))
            liste.addZeile(QStringList{QString()} + z.texte, z.tag);
    } catch (const vb::VbError& err) {
        // A workbook the office stand-in cannot open or read names the cause.
        tell(err.description(), Prompter::Icon::Critical);
        return;
    }
    liste.Show();
    if (liste.m_iResult == 0) {
        ImportExterneDaten();
        return;
    }
    if (liste.m_iResult != 1)
        return;

    // Lines already taken stay when a later row stops the take-over; the
    // part reports that got lines are shown in every case, and the pointer
    // is back before anything is told.
    std::set<int16_t> gefuellt;
    const int anzahl = int(liste.zeilen().size());
    std::optional<Sanduhr> sanduhr;
    auto abschluss = [&] {
        sanduhr.reset();
        setImportProgress(anzahl, 0, false);
        if (gefuellt.empty())
            return;
        m_fileHost->LocFormular(1);
        for (const int16_t n : gefuellt)
            if (m_mask)
                m_mask->GridEnable(n, true);
    };
    try {
        sanduhr.emplace();
        setImportProgress(anzahl, 0, true);
        QString teilName;
        for (int i = 0; i < anzahl; ++i) {
            const auto& zeile = liste.zeilen().at(i);
            if (!zeile.gewaehlt)
                continue;
            setImportProgress(anzahl, i + 1, true);
            // A row whose key no map entry knows goes where the row before went.
            const auto z = Engine::zuordnung(*schema, zeile.tag.section(u'^', 1, 1));
            if (z.gefunden)
                teilName = z.teilbericht;
            // An empty name would match the first entry of the type's block:
            // a first row without map entry has no part report.
            const int16_t n = teilName.isEmpty() ? int16_t(0) : SchemaTeilberichtNr(teilName);
            const model::TeilBericht* tb = n >= 1 ? b->zrpZarp()->teilBericht(n) : nullptr;
            if (!tb) {
                abschluss();
                tell(u'\'' + teilName + QStringLiteral("' ") + ResText(kTextPartMissing), Prompter::Icon::Information);
                return;
            }
            const QString symbole = SchemaTbSymZeile();
            if (symbole.isEmpty()) {
                abschluss();
                tell(ResText(kTextNoSymbols), Prompter::Icon::None);
                return;
            }
            // New lines follow the part report's lines; nothing is replaced.
            m_file->reader().setPosition(n, int16_t(tb->anzmerk() + 1));
            TransData(QStringLiteral("MERK=") + MapSymOrder(Engine::zeile(zeile.tag, z.ersatz), symbole));
            gefuellt.insert(n);
        }
    } catch (const std::exception&) {
        abschluss();
        tell(ResText(kTextImportError), Prompter::Icon::Critical);
        return;
    }
    abschluss();
    tell(ResText(kTextImported), Prompter::Icon::Information);
    if (m_mask)
        m_mask->tabStrip_Click();
}

void ZarpMess::MerkmalExport(const QString& sKopf)
{
    model::Bericht* b = bericht();
    const auto zarp = b ? b->zrpZarp() : nullptr;
    if (!zarp)
        return;
    frmMerkKopie liste(texte());
    // Reached only for the export direction of the test-plan exchange.
    liste.ButtonSetzen(2);
    for (const auto& s : model::ReportFileKopie::ChecklistenSpalten())
        liste.addSpalte(s.kopf, s.breite);
    if (const model::TeilBericht* tb = zarp->teilBericht(m_file->kopie().m_nKopieTeil)) {
        for (int16_t j = 1; j <= tb->anzmerk(); ++j) {
            const QString zeile = MapSymOrder(tb->MerkStr(j) + u'^', tb->Symbols());
            liste.addZeile(model::ReportFileKopie::ChecklistenTexte(zeile), zeile);
        }
    }
    liste.sortiere(kSortSpalte);
    liste.Show();
    if (liste.m_iResult == 0) {
        m_fileHost->TestplanAnfrage(QString());
        return;
    }
    if (liste.m_iResult != 1)
        return;
    if (liste.zeilen().isEmpty()) {
        tell(ResText(kTextNoData), Prompter::Icon::Warning);
        return;
    }
    const QStringList gewaehlt = liste.gewaehlteTags();
    // Every row sent needs its characteristic number: the field of "pos"
    // in the host's column order the rows are in.
    const int16_t pos = model::ReportFileWriter::MerkSymPosi(QStringLiteral("pos"));
    for (const QString& tag : gewaehlt) {
        const QStringList felder = tag.split(u'^');
        if (pos >= 0 && pos < felder.size() - 1 && felder.at(pos).isEmpty()) {
            tell(ResText(kTextNoNumber), Prompter::Icon::Warning);
            return;
        }
    }
    {
        Sanduhr sanduhr;
        m_fileHost->SendData(sKopf);
        m_fileHost->SendData(zarp->SymString());
        m_fileHost->SendData(zarp->DataString());
        for (const QString& tag : gewaehlt)
            m_fileHost->SendData(tag);
        raiseCommand(kCommandExported, QString());
    }
    tell(ResText(kTextExported), Prompter::Icon::Information);
}

int ZarpMess::FileHost::MerkmalCheckliste(const QStringList& kopf, QList<MerkmalWahl>& zeilen)
{
    frmMerkKopie liste(texte());
    const auto spalten = model::ReportFileKopie::ChecklistenSpalten();
    for (int i = 0; i < kopf.size(); ++i)
        liste.addSpalte(kopf.at(i), spalten.value(i).breite);
    for (const MerkmalWahl& w : std::as_const(zeilen))
        liste.addZeile(w.spalten, w.zeile);
    liste.Show();
    for (int i = 0; i < zeilen.size(); ++i)
        zeilen[i].gewaehlt = liste.zeilen().at(i).gewaehlt;
    return liste.m_iResult;
}

void ZarpMess::FileHost::TestplanAnfrage(const QString& sKopfDaten)
{
    try {
        m_c.AssistentTestplaene(sKopfDaten);
    } catch (const com::ComError& e) {
        // A step that is not there yet says so instead of doing nothing.
        if (e.code() != com::hr::E_NOTIMPL)
            throw;
        tell(e.description(), Prompter::Icon::Warning);
    }
}

}  // namespace zarp::control
