// The mask's IQS command: the IQS dialog, then an import of an IQS file
// (plain or packed with its drawings and calibration files) into a new
// report, or an export of the open report.
#include "reportlib/control/ZarpMess.h"

#include "platform/com/ComError.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "common/SystemClock.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/iqs/IqsArchiveImport.h"
#include "reportlib/iqs/IqsImport.h"
#include "reportlib/iqs/IqsExchange.h"
#include "reportlib/iqs/frmIQS_ImportExport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QCursor>
#include <QGuiApplication>

namespace zarp::control {

using foundation::lib;
using foundation::commonState;
using platform::Prompter;

namespace {

// Takes the choice made in the IQS dialog and runs an import or an export with it. The paths
// travel through the shared MessModule, not through return values: the import may replace
// IqsImportPfad by the file unpacked from an archive, and the export reads its target from there.
// The actual exchange goes through m_iqs, which installIqsExchange points at an exchange object
// wired back to this control by callbacks. An import first settles unsaved changes; an export
// first completes missing marks and ratings, if the user agrees.
constexpr int kTextSaveChanges = 2062;  // "Save changes?"
constexpr int kTextMandatory = 2063;    // "Fill in all mandatory fields."
const QString kDialogTitle = QStringLiteral("Tessaro. Dialog.");

/// The format markers an IQS export needs on every characteristic.
bool marked(const QString& format)
{
    // One marker anywhere in the text is enough, and the comparison is case-sensitive.
    return format.contains(QStringLiteral("#vonbis")) || format.contains(QStringLiteral("#var")) || format.contains(QStringLiteral("#attr"));
}

}  // namespace

// True means the caller may go on and replace the report. That is also the answer, without a
// question, when there is no menu, nothing has changed or the report is read-only.
bool ZarpMess::saveChangesFirst()
{
    if (!m_menue || !m_menue->m_bChange() || m_menue->m_bReadOnly())
        return true;
    if (Prompter::current().question(platform::ResourceModule::ResText(kTextSaveChanges), kDialogTitle)) {
        // Leaves the change flag set, so the changes still count as unsaved after the abort.
        if (!m_menue->CheckPflicht()) {
            Prompter::current().inform(platform::ResourceModule::ResText(kTextMandatory), kDialogTitle, Prompter::Icon::Warning);
            return false;
        }
        m_menue->SendeAlleDaten();
        runCommand(2);
    }
    // Reached after a No as well: declined changes no longer count, and the next call does not ask
    // about them again.
    m_menue->set_m_bChange(false);
    return true;
}

void ZarpMess::IqsImportExport()
{
    int16_t teil = 0;
    // Matches neither branch below, so a dialog that sets no result leads to no action.
    int16_t result = -1;
    {
        // The inner block destroys the dialog before the import or export starts, as both can show
        // messages of their own. Only the two copied numbers outlive it.
        iqs::frmIQS_ImportExport dialog;
        const ControlState& cs = controlState();
        dialog.m_bGesperrt = reportLocked() || m_bLastAreaLocked;
        dialog.m_sArbeitspfad = cs.ArbeitsPfad;
        dialog.m_berBericht = bericht();
        dialog.ComboTeilBerInit();
        dialog.Form_Load();
        // Set after Form_Load, so the dialog opens with part 1 whatever loading put there.
        dialog.m_iTeilBericht = 1;
        dialog.Show();
        teil = dialog.m_iTeilBericht;
        result = dialog.m_iResult;
        dialog.m_berBericht = nullptr;
    }
    if (result == 1)
        iqsImport(teil);
    else if (result == 2)
        iqsExport();
}

// Unpacks first and asks about unsaved changes afterwards, so an archive that cannot be used ends
// the import before the open report is touched.
void ZarpMess::iqsImport(int16_t nTeilBericht)
{
    auto& mm = lib().MessModule;
    QString folderForImport;
    // Only a lower-case ".zip" ending marks an archive; anything else is
    // imported as a plain IQS file.
    if (mm.IqsImportPfad.endsWith(QStringLiteral(".zip"))) {
        const iqs::IqsArchiveOutcome archive =
            iqs::IqsArchiveImport().unpack(platform::PathHelper::toSlashes(mm.IqsImportPfad), platform::PathHelper::toSlashes(mm.LogPfad) + QStringLiteral("iqs/"),
                                           iqsAttachmentFolder(), foundation::SystemClock::now());
        if (archive.status == iqs::IqsArchiveOutcome::Status::Refused) {
            // Said here: the mask's events end quietly on an error.
            QString text = platform::ResourceModule::ResText(archive.textNumber);
            // Placeholders count from 1 while the list counts from 0: args[0] replaces "%s1",
            // args[1] replaces "%s2".
            for (qsizetype i = 0; i < archive.args.size(); ++i)
                text.replace(QStringLiteral("%s") + QString::number(i + 1), archive.args[i]);
            Prompter::current().message(text, commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
            return;
        }
        if (archive.status == iqs::IqsArchiveOutcome::Status::NoXml)
            return;
        // Overwrites the shared path, so later readers of IqsImportPfad see the unpacked XML file
        // and not the archive. The folder stays empty for a plain file.
        mm.IqsImportPfad = archive.xmlFile;
        folderForImport = archive.folder;
    }
    if (!saveChangesFirst())
        return;
    IqsImport(mm.IqsImportPfad, nTeilBericht, folderForImport);
}

// DatenPfad comes first; LogPfad is the fallback when it is empty.
QString ZarpMess::iqsAttachmentFolder()
{
    const auto& mm = lib().MessModule;
    const QString base = mm.DatenPfad.isEmpty() ? mm.LogPfad : mm.DatenPfad;
    return platform::PathHelper::toSlashes(base) + QStringLiteral("iqsanlagen/");
}

// Works in two passes over all parts: the first only checks and asks, the second writes. A No to
// either question therefore ends the export with the report unchanged.
void ZarpMess::iqsExport()
{
    model::Zarp* z = openZarp();
    // The asked flags keep each question to one appearance; its answer then holds for the rows of
    // every part.
    bool formatAsked = false, markFormats = false, okAsked = false, setOk = false, refused = false;
    const QString kFormat = QStringLiteral("format"), kOk = QStringLiteral("ok");
    // A part without the "format" or "ok" column is neither checked nor filled for it, so it
    // cannot block the export.
    auto hasFormat = [&](const model::TeilBericht& tb) { return tb.Symbols().contains(kFormat); };
    auto hasOk = [&](const model::TeilBericht& tb) { return tb.SymPosi(kOk) >= 0; };
    for (int16_t t = 1; t <= z->m_nAnzTeilberichte; ++t) {
        model::TeilBericht* tb = z->teilBericht(t);
        if (!tb)
            continue;
        for (int16_t r = 1; r <= tb->anzmerk(); ++r) {
            if (hasFormat(*tb) && !marked(tb->GetSymString(r, kFormat))) {
                if (!formatAsked) {
                    formatAsked = true;
                    markFormats = Prompter::current().question(
                        QStringLiteral("Es sind nicht alle Merkmale als Attributiv oder Variabel gekennzeichnet!\n"
                                       "Sollen alle nicht gekennzeichneten Merkmale auf ART='Attributiv' gesetzt werden?"),
                        commonState().AppTitle);
                }
                if (!markFormats) {
                    refused = true;
                    break;
                }
            }
            if (hasOk(*tb) && tb->GetSymString(r, kOk).isEmpty()) {
                if (!okAsked) {
                    okAsked = true;
                    setOk = Prompter::current().question(QStringLiteral("Es sind nicht alle Merkmale bewertet worden\n"
                                                                        "Sollen alle nicht bewerteten Merkmale auf Status='n.i.O.' gesetzt werden?"),
                                                         commonState().AppTitle);
                }
                if (!setOk) {
                    refused = true;
                    break;
                }
            }
        }
    }
    if (refused) {
        Prompter::current().inform(QStringLiteral("Für den IQS-Export sind nicht alle Merkmale richtig gekennzeichnet!"), commonState().AppTitle);
        return;
    }
    for (int16_t t = 1; t <= z->m_nAnzTeilberichte; ++t) {
        model::TeilBericht* tb = z->teilBericht(t);
        if (!tb)
            continue;
        // Writes the value to the grid and to the model so that both show the same. SymPosi counts
        // from 0 and the grid column is one higher: position 4 goes to column 5.
        auto put = [&](int16_t r, const QString& sym, const QString& value) {
            if (m_menue)
                m_menue->SetScrollCell(t, r, int16_t(tb->SymPosi(sym) + 1), value);
            tb->SetSymString(r, sym, value);
        };
        for (int16_t r = 1; r <= tb->anzmerk(); ++r) {
            if (markFormats && hasFormat(*tb)) {
                const QString format = tb->GetSymString(r, kFormat);
                // Keeps the existing format and appends the marker: "0.00" becomes "0.00 #attr",
                // an empty format becomes "#attr".
                if (!marked(format))
                    put(r, kFormat, format.isEmpty() ? QStringLiteral("#attr") : format + QStringLiteral(" #attr"));
            }
            if (setOk && hasOk(*tb) && tb->GetSymString(r, kOk).isEmpty())
                put(r, kOk, QStringLiteral("n.i.O."));
        }
    }

    const QString target = lib().MessModule.IqsExportPfad;
    // notAvailable has to leave by an exception, because m_iqs is used right after it without
    // another check. The same holds in IqsImport and IqsExport below.
    if (!m_iqs)
        notAvailable("IqsExport");
    // Only a lower-case ending selects the archive, as in the import: "a.zip" is packed, "a.ZIP"
    // is written as a plain file.
    if (target.endsWith(QStringLiteral(".zip")))
        m_iqs->IqsExportArchive(target);
    else
        m_iqs->IqsExport(target);
}

// The callbacks capture this, so the exchange object must not outlive the control; m_ownIqs ties
// it to the control.
void ZarpMess::installIqsExchange()
{
    iqs::IqsExchange::Context context;
    // Asked for at each use instead of stored, since an import can change which report is open.
    context.report = [this] { return bericht(); };
    // Null when no mapping table is set. Otherwise it points into controlState(), so it is valid
    // only until that table is replaced or cleared.
    context.mapping = []() -> const QList<model::IQSData>* {
        const auto& table = controlState().IQSDaten;
        return table ? &*table : nullptr;
    };
    context.busy = [](bool on) {
        // Without a GUI application there is no cursor to change. Qt stacks override cursors, so
        // each call with true needs one with false.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        if (on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    };
    // Builds a fresh importer for each run. The mask is passed as a function, so the importer gets
    // the one set at the moment it asks; the rows are moved in, not copied.
    context.import = [this](const QString& sFile, int16_t nTeil, const QString& sFolder, QList<model::IQSData> rows) {
        iqs::IqsImport(*m_file, *m_typ, *m_fileHost, [this] { return m_mask; }, std::move(rows)).run(sFile, nTeil, sFolder);
    };
    m_ownIqs = std::make_unique<iqs::IqsExchange>(std::move(context));
    // Calls go through this plain pointer, while m_ownIqs only holds the object. Both must change
    // together when the exchange is replaced.
    m_iqs = m_ownIqs.get();
}

void ZarpMess::IqsImport(const QString& sFile, int16_t nTeilBericht, const QString& sFolder)
{
    if (!m_iqs)
        notAvailable("IqsImport");
    m_iqs->IqsImport(sFile, nTeilBericht, sFolder);
}

void ZarpMess::IqsExport(const QString& sFile)
{
    if (!m_iqs)
        notAvailable("IqsExport");
    m_iqs->IqsExport(sFile);
}

}  // namespace zarp::control
