/*
 * Turns a workbook into reports: einlesen checks the start and end markers, then builds one report
 * per data row in the host's single open report and sends it before the next row starts. For a dvi
 * run, exportLauf then loads the report lines handed back by the host into that same open report
 * and writes Excel files, named by exportDatei. The open report and the host's answer flag are
 * shared by all steps. Reading the answer clears the flag, so each answer has to be fetched right
 * after the command it belongs to.
 */
#include "reportlib/formats/excel/import/ExcelBerichteImport.h"

#include "common/CommonState.h"
#include "common/MessModuleDocuments.h"
#include "common/modTextFile.h"
#include "platform/office/Workbook.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/History.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace zarp::excelimport {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

// Resource numbers for ResText. The code fills "%s" by replace and "%1" by arg, so a changed text
// must keep its placeholder.
constexpr int kTextBadImportFile = 2079;   // "Error in import file."
constexpr int kTextWrongFormat = 2088;     // "Wrong file format selected."
constexpr int kTextExportFailed = 2287;    // "Export failed"
constexpr int kTextExcelColumn = 2394;     // "Excel column"
constexpr int kTextImportedBefore = 2396;  // "These data have already been imported. ..."
constexpr int kTextNoPath = 2397;          // "Export path not specified"
constexpr int kTextNoTemplate = 2398;      // "Export template not specified"
constexpr int kTextNoData = 2432;          // "No data in Excel file found."
constexpr int kTextMoreThan = 2448;        // "More than %s reports have been imported."
constexpr int kTextCancelImport = 2449;    // "Cancel the import?"
constexpr int kTextConfirmFolder = 2872;   // "The workbook names the export folder %1. Export the reports there?"
constexpr int kTextReplaceFile = 2873;     // "The file %1 exists. Replace it?"

// The markers are compared with the whole trimmed cell, case included. kExcelExport heads the line
// sent with a dvi report and is also how exportLauf recognises that line when it comes back.
const QString kStart = QStringLiteral("^IMPORT_START^");
const QString kEnde = QStringLiteral("^IMPORT_END^");
const QString kExcelExport = QStringLiteral("EXCELEXPORT=");

// Callers compare the result with Yes, so any other answer counts as a no.
Prompter::Answer frage(Prompter& prompter, const QString& text, Prompter::Icon icon)
{
    return prompter.message(text, common::commonState().AppTitle, Prompter::Buttons::YesNo, icon);
}

void sage(Prompter& prompter, const QString& text, Prompter::Icon icon)
{
    prompter.message(text, common::commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
}

/// One ROW entry of a batch schema.
struct Eintrag {
    QString symbol, spalte, art, wertArt, wertArtFeld;
    int16_t blatt = 0;
};

// Part reports are tried in order from 1 and the first fitting name wins. Null means that none
// fits, so callers have to check.
model::TeilBericht* teilNamens(model::Zarp& zarp, const std::function<bool(const QString&)>& passt)
{
    for (int16_t i = 1; i <= zarp.m_nAnzTeilberichte; ++i)
        if (model::TeilBericht* tb = zarp.teilBericht(i); tb && passt(tb->Name()))
            return tb;
    return nullptr;
}

}  // namespace

// The number "12/34" gives "12_34.xlsx" in the folder; "..\x" first becomes ".._x" and then
// "_x.xlsx".
QString ExcelBerichteImport::exportDatei(const QString& sOrdner, const QString& sBerichtNr)
{
    QString name;
    for (const QChar c : sBerichtNr.trimmed()) {
        const bool sicher = c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u' ';
        name += sicher ? c : QChar(u'_');
    }
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // A number made of dots or blanks alone ends here, as ".xlsx" would be no usable name.
    if (name.trimmed().isEmpty())
        return {};
    const QString ordner = common::modTextFile::nativePath(sOrdner);
    const QString datei = QDir(ordner).absoluteFilePath(name + QStringLiteral(".xlsx"));
    // One component: the file lies directly in its folder.
    if (QFileInfo(datei).absolutePath() != QDir(ordner).absolutePath())
        return {};
    return datei;
}

// All checks of the sheet come before the first report is sent. False means that the user stopped
// the run, a marker or data row was missing, the row limit was reached, or the host reported
// failed reports at the end.
bool ExcelBerichteImport::einlesen(const model::SchemaSyntax& schemaIn, const Einstellungen& e)
{
    const QString mappe = m_mappe.name();
    if (e.dvi) {
        // An answer to 808 means the host knows this workbook already. Yes ends the run here,
        // before this method has touched the open report.
        m_host.befehl(808, mappe);
        if (m_host.hostAntwort()
            && frage(m_prompter, u'\'' + mappe + QStringLiteral("' ") + ResText(kTextImportedBefore), Prompter::Icon::Question) == Prompter::Yes)
            return false;
    }
    QStringList log;
    // Reading the arrays means moving index members, which the const parameter does not allow,
    // hence the copy.
    model::SchemaSyntax schema = schemaIn;
    const int startZeile = schema.m_iAnfangsZeile;
    const QString haupt = schema.m_sHauptSpalte;
    auto hauptZelle = [&](int zeile) { return m_mappe.cellText(1, haupt + QString::number(zeile)).trimmed(); };

    QList<Eintrag> eintraege;
    for (int16_t i = 0; i <= schema.uboundTransArrayRow(); ++i) {
        // The four indices move together, so that symbol, kind and value kind come from the same
        // entry.
        schema.rowindex = schema.artindex = schema.wertartindex = schema.wertartfeldindex = i;
        const QStringList p = schema.TransArrayRow().split(u':');
        if (p.size() < 3)
            continue;
        // "ROW=l_b_nr:C1:2" gives symbol "l_b_nr", column "C" (the last character is cut off) and
        // sheet 2. Entries with fewer than three parts were skipped above.
        eintraege << Eintrag{p[0].mid(4), p[1].left(p[1].size() - 1), schema.TransArrayArt(), schema.TransArrayWertArt(),
                             schema.TransArrayWertArtFeld(), vb::CInt(vb::Val(p[2]))};
    }
    auto wert = [&](const Eintrag& en, int zeile) { return m_mappe.cellText(en.blatt, en.spalte + QString::number(zeile)); };

    // Common exit for a stopped run: the answer is read just to clear the flag, so that a later
    // run does not take it for its own, and a new empty report replaces the half-built one.
    auto stopp = [&](int nText) {
        m_host.hostAntwort();
        m_host.neuerBericht();
        sage(m_prompter, ResText(nText), Prompter::Icon::Warning);
        return false;
    };
    if (hauptZelle(1) != kStart)
        return stopp(kTextWrongFormat);
    // The row test also keeps addresses such as "A0" from being read.
    if (startZeile < 1 || hauptZelle(startZeile) == kEnde)
        return stopp(kTextNoData);
    // The end marker must be there before any report goes to the host: a
    // row without any value in the main column or the entries is the end
    // of the sheet's data.
    int endZeile = startZeile;
    // With start row 2 and a limit of 100000, the marker may stand in row 100002 at the latest,
    // since it is tested before the limit.
    for (;; ++endZeile) {
        const QString h = hauptZelle(endZeile);
        if (h == kEnde)
            break;
        bool leer = h.isEmpty();
        for (qsizetype i = 0; leer && i < eintraege.size(); ++i)
            leer = wert(eintraege[i], endZeile).isEmpty();
        if (leer || endZeile - startZeile >= e.maxZeilen)
            return stopp(kTextWrongFormat);
    }

    // Every report of the run is built in the open report, emptied first:
    // the report that was open has been given up, and nothing of it (id,
    // properties, cover values, history) may be stored with the first row.
    m_host.bericht().Clear();
    int anzahl = 0;
    for (int zeile = startZeile; zeile < endZeile; ++zeile) {
        ++anzahl;
        // Fetched anew for each row, so no reference is held across the clearing and the host
        // calls that end the previous row.
        model::Bericht& bericht = m_host.bericht();
        model::Zarp& zarp = *bericht.zrpZarp();
        QString werteZeile, exportWerte;
        bool volet5Begonnen = false;
        for (const Eintrag& en : eintraege) {
            QString v = wert(en, zeile);
            // Empty cells are added too, which keeps the logged values in the order of the schema
            // entries.
            werteZeile += u'^' + v;
            if (v.isEmpty())
                continue;
            // A cell holding exactly the agreed value is a tick: the symbol gets "ja", not the
            // cell's text.
            if (v == en.wertArt && en.wertArtFeld == u"ok") {
                zarp.SetVariSym(QStringLiteral("ja"), en.symbol, 0);
            } else if (en.art != u"2" && (en.symbol == u"export_path" || en.symbol == u"export_type")) {
                // Export values go into the EXCELEXPORT line instead of the report. They are
                // joined in schema order, and exportLauf reads the template first and the folder
                // second.
                exportWerte += v + u'^';
            } else if (en.art != u"2") {
                // "12/05/2024" becomes "12.05.2024". The length test protects the access to v[5].
                if (e.dvi && v.size() >= 6 && v[2] == u'/' && v[5] == u'/')
                    v.replace(u'/', u'.');
                zarp.SetVariSym(v, en.symbol, 0);
            } else if (e.dvi) {
                if (model::TeilBericht* tb = teilNamens(zarp, [](const QString& n) { return n.compare(u"volet5", Qt::CaseInsensitive) == 0; })) {
                    if (!volet5Begonnen) {
                        tb->AddMerkStr(1, QStringLiteral("T^"));
                        tb->SetSymString(1, QStringLiteral("v14n"), QStringLiteral("O"));
                        volet5Begonnen = true;
                    }
                    tb->SetSymString(1, en.symbol, v);
                }
            } else if (model::TeilBericht* tb =
                           teilNamens(zarp, [](const QString& n) { return n == u"Freigabebericht" || n == u"Sonstiges"; })) {
                const int16_t k = en.symbol == u"sonstiges_txt01" ? 1 : en.symbol == u"sonstiges_txt02" ? 2 : en.symbol == u"sonstiges_txt03" ? 3 : 0;
                if (k)
                    tb->AddMerkStr(k, QString(v).remove(u'\t') + QStringLiteral("^^"));
            }
        }
        // Mode 2 sets no value.
        if (e.arbeitsModus == 0)
            zarp.SetVariSym(QStringLiteral("lieferant"), QStringLiteral("arbeitsweise"), 0);
        else if (e.arbeitsModus == 1)
            zarp.SetVariSym(QStringLiteral("abnehmer"), QStringLiteral("arbeitsweise"), 0);
        // Taken once, so date and time of the history entry belong to the same moment even around
        // midnight.
        const QDateTime jetzt = QDateTime::currentDateTime();
        bericht.hist().AddHist(QStringLiteral("2^") + jetzt.toString(QStringLiteral("dd.MM.yy")) + u'^' + jetzt.toString(QStringLiteral("hh:mm:ss"))
                               + u'^' + bericht.User() + u'^' + mappe + u'^');
        // The report lines go out first and the command last; a dvi report has its export line in
        // between. With no export values in the row, the settings chosen before the run fill that
        // line.
        m_host.berichtSenden();
        if (e.dvi) {
            m_host.zeileSenden(kExcelExport + (exportWerte.isEmpty() ? e.vorlage + u'^' + e.exportPfad + u'^' : exportWerte));
            m_host.befehl(807, QString());
        } else {
            m_host.befehl(82, QString());
        }
        // An answer does not stop the run. It is kept with the row's values, and the log is
        // written only if the closing command 809 is answered as well.
        if (const auto antwort = m_host.hostAntwort())
            log << ResText(kTextExcelColumn) + u'=' + *antwort + QStringLiteral("\r\n => ") + werteZeile;
        // Empty cells are skipped when a row is read, so without this a value of the previous row
        // would stay in the next report.
        bericht.Clear();
        // Asked after exactly 500 and 1000 rows. On cancel, the reports sent so far remain with
        // the host.
        if (anzahl == 500 || anzahl == 1000) {
            const QString text = QString(ResText(kTextMoreThan)).replace(QStringLiteral("%s"), QString::number(anzahl)) + QStringLiteral("\r\n")
                                 + ResText(kTextCancelImport);
            if (frage(m_prompter, text, Prompter::Icon::Warning) == Prompter::Yes) {
                m_host.berichtLeeren();
                m_host.exportDatenLeeren();
                return stopp(kTextNoData);
            }
        }
    }

    m_host.berichtLeeren();
    if (e.dvi) {
        m_host.befehl(809, QString());
        // An answer to 809 means failed reports: the log is written and shown, and no export takes
        // place.
        if (const auto antwort = m_host.hostAntwort()) {
            m_host.neuerBericht();
            auto f = common::modTextFile::CreateTextFile(e.logDatei, platform::FileAccess::Private);
            f->WriteLine(QStringLiteral("ERROR DATA"));
            for (const QString& eintrag : log)
                f->WriteLine(eintrag);
            // Closed before it is opened for the user, so that the whole text is in the file.
            f->Close();
            sage(m_prompter, u'\'' + mappe + QStringLiteral("' ") + ResText(kTextBadImportFile), Prompter::Icon::Critical);
            common::MessModule::DateiOeffnen(e.logDatei, m_prompter);
            return false;
        }
        exportLauf(e);
    }
    // Must follow exportLauf, which reads these lines.
    m_host.exportDatenLeeren();
    m_host.neuerBericht();
    return true;
}

// Each non-empty element is one report. Template and folder are kept outside the loop, so an
// element without a valid export line uses the last ones read.
void ExcelBerichteImport::exportLauf(const Einstellungen& e)
{
    QString vorlage, ordner;
    // Folders the workbook named are used once the user has agreed to each.
    QSet<QString> bestaetigt{e.exportPfad}, abgelehnt;
    for (const QString& element : m_host.exportDaten()) {
        if (element.isEmpty())
            continue;
        // One element can hold several lines, parted by a vertical tab or a line feed.
        for (const QString& zeile : QString(element).replace(QChar(11), u'\n').split(u'\n')) {
            if (!zeile.startsWith(kExcelExport)) {
                if (!zeile.isEmpty())
                    m_host.zeileLaden(zeile);
                continue;
            }
            const QStringList f = zeile.mid(kExcelExport.size()).split(u'^');
            // "T^C:\Out\^" splits into three parts, the last one empty; lines with another count
            // are ignored.
            if (f.size() == 3) {
                vorlage = f[0];
                ordner = f[1];
            }
        }
        const QString warnung = ResText(kTextExportFailed) + QStringLiteral(" -> ");
        if (ordner.isEmpty()) {
            sage(m_prompter, warnung + ResText(kTextNoPath), Prompter::Icon::Warning);
        } else if (vorlage.isEmpty()) {
            sage(m_prompter, warnung + ResText(kTextNoTemplate), Prompter::Icon::Warning);
        } else {
            // The user is asked once per folder and run, and a refusal is remembered too. Folders
            // are compared as text, so another spelling asks again.
            if (!bestaetigt.contains(ordner) && !abgelehnt.contains(ordner)) {
                const bool ja = frage(m_prompter, ResText(kTextConfirmFolder).arg(ordner), Prompter::Icon::Question) == Prompter::Yes;
                (ja ? bestaetigt : abgelehnt).insert(ordner);
            }
            // A refused folder leaves the file name empty, which leads to the warning below with
            // the folder's name.
            const QString datei =
                bestaetigt.contains(ordner) ? exportDatei(ordner, m_host.bericht().zrpZarp()->VariSym(QStringLiteral("l_b_nr"))) : QString();
            // True without a question when there is no file name or no such file yet.
            const bool ersetzen = datei.isEmpty() || !QFileInfo::exists(datei)
                                  || frage(m_prompter, ResText(kTextReplaceFile).arg(datei), Prompter::Icon::Question) == Prompter::Yes;
            // The order of the tests matters: exportieren runs only with a file name and the
            // user's consent.
            if (datei.isEmpty() || !ersetzen || !m_host.exportieren(datei, vorlage))
                sage(m_prompter, warnung + u'\'' + (datei.isEmpty() ? ordner : datei) + u'\'', Prompter::Icon::Warning);
            m_host.berichtLeeren();
        }
    }
}

}  // namespace zarp::excelimport
