/*
 * Shows the IQS dialog and carries out the import or export chosen in it. The import unpacks a
 * ".zip" first, then has unsaved changes dealt with and hands the file to the IQS exchange. The
 * export marks the report through IqsExportCheck, writes the target and takes the markings back if
 * nothing was written. Both reach the exchange through exchange(), which gives the one built in
 * the constructor until setExchange puts in another. The file paths come from the shared
 * DialogMemory.
 */
#include "reportlib/control/exchange/IqsCommand.h"

#include "common/SystemClock.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "common/CommonState.h"
#include "common/MessModuleDocuments.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/formats/iqs/IqsArchiveImport.h"
#include "reportlib/formats/iqs/IqsExchange.h"
#include "reportlib/formats/iqs/IqsExportCheck.h"
#include "reportlib/formats/iqs/IqsImport.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"

#include <QCursor>
#include <QGuiApplication>

namespace zarp::control::exchange {

using common::commonState;
using foundation::lib;
using platform::Prompter;

// The exchange gets its surroundings as callbacks that look up the report, mapping and mask when
// called, so it follows a change of the open report. Several capture this, which ties the exchange
// to this object's address and lifetime.
IqsCommand::IqsCommand(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, platform::Prompter& prompter,
                       ImportExchange& imports) : m_report(report), m_steps(steps), m_maskRole(maskRole), m_prompter(prompter), m_imports(imports)
{
    iqs::IqsExchange::Context context;
    context.report = [this] { return m_report.bericht(); };
    // Points into the control state's own table, or is null when no table is set.
    context.mapping = []() -> const QList<model::IQSData>* {
        const auto& table = controlState().IQSDaten;
        return table ? &*table : nullptr;
    };
    // Only a GUI application has a cursor to change. Qt stacks override cursors, so each call with
    // true needs one with false, or the wait cursor stays.
    context.busy = [](bool on) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        if (on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    };
    // A new importer for each call; it takes over the rows and asks for the mask only when it
    // needs it.
    context.import = [this](const QString& sFile, int16_t nTeil, const QString& sFolder, QList<model::IQSData> rows) {
        iqs::IqsImport(m_report.fileEngine(), m_report.typeEngine(), m_report.fileHost(), [this] { return m_maskRole.mask(); }, std::move(rows)).run(sFile, nTeil, sFolder);
    };
    context.attachmentFile = &common::MessModule::AnlagenDatei;
    m_own = std::make_unique<iqs::IqsExchange>(std::move(context), m_prompter);
    // m_iqs only observes. setExchange redirects it while m_own keeps the built-in exchange alive.
    m_iqs = m_own.get();
}

IqsCommand::~IqsCommand() = default;

void IqsCommand::run()
{
    int16_t teil = 0;
    // Stands for no choice; results other than 1 and 2 end the command without doing anything.
    int16_t result = -1;
    {
        // The block ends the dialog's life before the import or export starts; only the two
        // numbers are carried out of it.
        iqs::frmIQS_ImportExport dialog(m_prompter);
        const ControlState& cs = controlState();
        // Either lock is enough: the report's own or that of the last area.
        dialog.m_bGesperrt = m_report.reportLocked() || m_maskRole.lastAreaLocked();
        dialog.m_sArbeitspfad = cs.ArbeitsPfad;
        dialog.m_berBericht = m_report.bericht();
        dialog.ComboTeilBerInit();
        dialog.Form_Load();
        dialog.m_iTeilBericht = 1;
        dialog.Show();
        teil = dialog.m_iTeilBericht;
        result = dialog.m_iResult;
        dialog.m_berBericht = nullptr;
    }
    if (result == 1)
        importInto(teil);
    else if (result == 2)
        exportReport();
}

iqs::IIqsExchange& IqsCommand::exchange(const char* member) const
{
    // notAvailable must not return normally, since the line after it dereferences the null
    // pointer.
    if (!m_iqs)
        m_steps.notAvailable(member);
    return *m_iqs;
}

void IqsCommand::importInto(int16_t nTeilBericht)
{
    auto& mm = lib<foundation::DialogMemory>();
    QString folderForImport;
    // Only a lower-case ".zip" ending marks an archive; anything else is
    // imported as a plain IQS file.
    if (mm.IqsImportPfad.endsWith(QStringLiteral(".zip"))) {
        const iqs::IqsArchiveOutcome archive =
            iqs::IqsArchiveImport().unpack(platform::PathHelper::toSlashes(mm.IqsImportPfad), platform::PathHelper::toSlashes(lib<foundation::LibraryPaths>().LogPfad) + QStringLiteral("iqs/"),
                                           attachmentFolder(), common::SystemClock::now());
        if (archive.status == iqs::IqsArchiveOutcome::Status::Refused) {
            // Said here: the mask's events end quietly on an error.
            QString text = platform::ResourceModule::ResText(archive.textNumber);
            // Placeholders count from 1 and the arguments from 0: "%s1" is replaced by args[0],
            // "%s2" by args[1].
            for (qsizetype i = 0; i < archive.args.size(); ++i)
                text.replace(QStringLiteral("%s") + QString::number(i + 1), archive.args[i]);
            m_prompter.message(text, commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
            return;
        }
        // An archive without an XML file ends the import with no message from here.
        if (archive.status == iqs::IqsArchiveOutcome::Status::NoXml)
            return;
        // From here on the remembered path names the unpacked XML file and no longer the archive.
        mm.IqsImportPfad = archive.xmlFile;
        folderForImport = archive.folder;
    }
    // Asked only after unpacking, so a refused archive never brings up the question about unsaved
    // changes.
    if (!m_imports.saveChangesFirst())
        return;
    exchange("IqsImport").IqsImport(mm.IqsImportPfad, nTeilBericht, folderForImport);
}

QString IqsCommand::attachmentFolder()
{
    const auto& mm = lib<foundation::LibraryPaths>();
    // The data folder comes first; the log folder stands in when none is set.
    const QString base = mm.DatenPfad.isEmpty() ? mm.LogPfad : mm.DatenPfad;
    return platform::PathHelper::toSlashes(base) + QStringLiteral("iqsanlagen/");
}

void IqsCommand::exportReport()
{
    // Needs an open report, as the result is dereferenced at once.
    model::Zarp& zarp = *m_report.openZarp();
    // Mirrors a changed cell in the mask; without a mask menu only the report itself changes. The
    // undo uses it as well, so display and report stay alike.
    const auto shown = [this](int16_t t, int16_t r, int16_t col, const QString& value) {
        if (m_maskRole.menue())
            m_maskRole.menue()->SetScrollCell(t, r, col, value);
    };
    // Collects what prepare changed; undo needs this list to restore the report.
    QList<iqs::IqsExportCheck::Change> marked;
    if (!iqs::IqsExportCheck::prepare(zarp, m_prompter, shown, &marked))
        return;
    const QString target = lib<foundation::DialogMemory>().IqsExportPfad;
    bool written = false;
    try {
        // Fetched inside the try so that an unavailable exchange also has its markings undone
        // before the error goes on.
        iqs::IIqsExchange& iqs = exchange("IqsExport");
        written = target.endsWith(QStringLiteral(".zip")) ? iqs.IqsExportArchive(target) : iqs.IqsExport(target);
    } catch (...) {
        iqs::IqsExportCheck::undo(zarp, marked, shown);
        throw;
    }
    // The markings were made for this export: one that wrote nothing leaves
    // the report as it was.
    if (!written)
        iqs::IqsExportCheck::undo(zarp, marked, shown);
}

}  // namespace zarp::control::exchange
