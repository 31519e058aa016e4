/*
 * Moves characteristics between the open report and its surroundings, in a direction chosen per
 * call: either the Excel take-over runs, or the rows ticked in a check list go to the host. The
 * export sends its heading, the report's column and data strings and then the rows, and raises a
 * command once all of them are out. The same check list dialog also serves callers that bring
 * their own rows and want the ticks back.
 */
#include "reportlib/control/exchange/CharacteristicTakeOver.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/CheckListTexts.h"
#include "reportlib/control/Sanduhr.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/control/exchange/ExcelExchange.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/frmMerkKopie.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileKopie.h"
#include "reportlib/model/ReportFileWriter.h"
#include "reportlib/model/Zarp.h"

namespace zarp::control::exchange {

using foundation::frmMerkKopie;
using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextExported = 2191;     // "Data export successful."
constexpr int kTextNoData = 2200;       // "No characteristic data found."
constexpr int kTextNoNumber = 2334;     // "Incomplete characteristic numbers."
constexpr int16_t kCommandExported = 300;
/// The export list's hidden sort key column.
constexpr int kSortSpalte = 7;

void tellUser(Prompter& prompter, const QString& text, Prompter::Icon icon)
{
    prompter.message(text, common::commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
}

}  // namespace

void CharacteristicTakeOver::MerkmalUebernahme(const QString& sKopf)
{
    foundation::callLog().AddLog(QStringLiteral(".MerkmalUebernahme \"") + sKopf + u'"');
    // The flag belongs to one call from the import dialog: whichever way
    // the take-over ends, the next call is an export again.
    if (m_excel.takeOverRequested())
        m_excel.ExcelUebernahme();
    else
        MerkmalExport(sKopf);
}

void CharacteristicTakeOver::MerkmalExport(const QString& sKopf)
{
    // With no report open, or a report without its zrpZarp() data, the export ends silently before
    // any dialog appears.
    model::Bericht* b = m_report.bericht();
    const auto zarp = b ? b->zrpZarp() : nullptr;
    if (!zarp)
        return;
    frmMerkKopie liste(checkListTexts());
    // Reached only for the export direction of the test-plan exchange.
    liste.ButtonSetzen(2);
    for (const auto& s : model::ReportFileKopie::ChecklistenSpalten())
        liste.addSpalte(s.kopf, s.breite);
    // The part report is not a parameter: its number is read from the file engine's copy object,
    // so it must be set there beforehand. If no such part exists, the list stays empty.
    if (const model::TeilBericht* tb = zarp->teilBericht(m_report.fileEngine().kopie().m_nKopieTeil)) {
        for (int16_t j = 1; j <= tb->anzmerk(); ++j) {
            // Characteristics count from 1. Each line is rearranged from the part report's own
            // column order, and the result is kept as the row's tag beside the display texts; the
            // tag is what is sent later.
            const QString zeile = model::ReportFileEngine::MapSymOrder(tb->MerkStr(j) + u'^', tb->Symbols());
            liste.addZeile(model::ReportFileKopie::ChecklistenTexte(zeile), zeile);
        }
    }
    liste.sortiere(kSortSpalte);
    liste.Show();
    // Result 0 sends the host an empty test plan request instead of rows. Of the other results
    // only 1 goes on to export.
    if (liste.m_iResult == 0) {
        m_report.fileHost().TestplanAnfrage(QString());
        return;
    }
    if (liste.m_iResult != 1)
        return;
    if (liste.zeilen().isEmpty()) {
        tellUser(m_prompter, ResText(kTextNoData), Prompter::Icon::Warning);
        return;
    }
    const QStringList gewaehlt = liste.gewaehlteTags();
    // Every row sent needs its characteristic number: the field of "pos"
    // in the host's column order the rows are in.
    const int16_t pos = model::ReportFileWriter::MerkSymPosi(QStringLiteral("pos"));
    // All ticked rows are checked before the first send, so one missing number stops the export
    // without leaving the host a partial one.
    for (const QString& tag : gewaehlt) {
        const QStringList felder = tag.split(u'^');
        // A line ending in the separator splits into one extra empty piece: "1^bore^" gives three,
        // so positions 0 and 1 are tested and 2 is not. A negative pos skips the test.
        if (pos >= 0 && pos < felder.size() - 1 && felder.at(pos).isEmpty()) {
            tellUser(m_prompter, ResText(kTextNoNumber), Prompter::Icon::Warning);
            return;
        }
    }
    {
        Sanduhr sanduhr;
        m_report.fileHost().SendData(sKopf);
        m_report.fileHost().SendData(zarp->SymString());
        m_report.fileHost().SendData(zarp->DataString());
        for (const QString& tag : gewaehlt)
            m_report.fileHost().SendData(tag);
        // Raised after the last row, so the export has been sent in full when the command is
        // handled. The block then ends Sanduhr's life before the closing message opens.
        m_host.raiseCommand(kCommandExported, QString());
    }
    tellUser(m_prompter, ResText(kTextExported), Prompter::Icon::Information);
}

// Writes the ticks into the caller's zeilen whatever the dialog's result, so the caller must look
// at the returned value before acting on them.
int CharacteristicTakeOver::MerkmalCheckliste(const QStringList& kopf, QList<model::IReportFileHost::MerkmalWahl>& zeilen)
{
    frmMerkKopie liste(checkListTexts());
    const auto spalten = model::ReportFileKopie::ChecklistenSpalten();
    // Headings come from the caller, widths from the standard columns at the same position;
    // value(i) yields a default entry if there are more headings than standard columns.
    for (int i = 0; i < kopf.size(); ++i)
        liste.addSpalte(kopf.at(i), spalten.value(i).breite);
    for (const model::IReportFileHost::MerkmalWahl& w : std::as_const(zeilen))
        liste.addZeile(w.spalten, w.zeile);
    liste.Show();
    // Ticks are matched by position, so the list must keep the order in which the rows were added.
    // Sorting it as the export does could give ticks to the wrong rows.
    for (int i = 0; i < zeilen.size(); ++i)
        zeilen[i].gewaehlt = liste.zeilen().at(i).gewaehlt;
    return liste.m_iResult;
}

}  // namespace zarp::control::exchange
