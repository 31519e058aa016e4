// Auto-save of the open report, and its restore offer at the start of work.
#include "reportlib/control/values/AutoSave.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/AutoSaveFiles.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostVersion.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/control/formview/FullPageView.h"
#include "reportlib/foundation/ClsLogging.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/model/ReportSession.h"
#include "platform/vb/Conversions.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zarp::control {

namespace {
constexpr int kTextRestore = 1609;

/// A digest of a file's content; empty when it cannot be read.
QByteArray contentDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result();
}
}  // namespace

AutoSave::AutoSave(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter,
                   MeasuredValues& measuredValues)
    : m_report(report), m_steps(steps), m_maskRole(maskRole), m_host(host), m_prompter(prompter), m_measuredValues(measuredValues)
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Timer1_Timer(); });
}

void AutoSave::AutoSave_Freigabe_Event()
{
    foundation::callLog().AddLog(QStringLiteral(".AutoSave_Freigabe_Event"));
    controlState().AutoSaveFreigabe = true;
}

void AutoSave::start()
{
    if (!m_bAutoSave)
        return;
    m_bLblAuto = true;
    if (m_nAutoSaveMinuten > 0 && m_nAutoSaveMinuten < 100) {
        m_timer.setInterval(int(m_nAutoSaveMinuten) * 600);
        m_timer.start();
    }
}

void AutoSave::removeFiles()
{
    if (!m_bAutoSave)
        return;
    const QString file = AutoSaveFile();
    const bool own = !file.isEmpty() && file == m_writtenFile && !m_writtenDigest.isEmpty() && contentDigest(file) == m_writtenDigest;
    m_writtenFile.clear();
    m_writtenDigest.clear();
    if (own)
        QFile::remove(file);
}

QString AutoSave::AutoSaveFile() const
{
    const QString name = AutoSaveFiles::fileName(m_report.berichtstyp());
    const QString folder = AutoSaveFiles::folder();
    return name.isEmpty() || folder.isEmpty() ? QString() : folder + name;
}

void AutoSave::Timer1_Timer()
{
    // A tick while the host's synchronous step is open does not count.
    if (m_host.syncing())
        return;
    if (++m_nAutoSaveTicks != 100)
        return;
    if (model::session().EditLocked) {
        m_nAutoSaveTicks = 0;  // the save waits another full interval
        return;
    }
    m_nAutoSaveTicks = 0;
    m_bLblAutoBold = true;
    try {
        if (m_measuredValues.entryWindowOpen())
            mergeDialogValues();
    } catch (...) {
    }
    try {
        writeAutoSave();
    } catch (...) {
        // A failed write leaves the previous auto-save file in place.
    }
}

void AutoSave::mergeDialogValues()
{
    const auto& zarp = m_report.typeEngine().m_zrpZarp;
    if (m_sAutoSaveWerte.isEmpty() || !zarp)
        return;
    model::TeilBericht* tb = zarp->teilBericht(m_measuredValues.part());
    if (!tb)
        return;
    const int16_t column = tb->SymPosi(QStringLiteral("ist1"));
    auto put = [&](int16_t merkmal, const QString& value) {
        QStringList items = tb->MerkStr(merkmal).split(u'^');
        if (column < 0 || column >= items.size())
            return;
        items[column] = value;
        // Every item but the last, each followed by "^".
        items.removeLast();
        tb->SetMerkStr(merkmal, items.join(u'^') + u'^');
    };
    if (controlState().AlleMerkmale == 1) {
        const QStringList values = m_sAutoSaveWerte.split(u'^');
        for (qsizetype k = 0; k + 1 < values.size(); ++k)
            try {
                put(int16_t(k + 1), values[k]);
            } catch (...) {
            }
    } else {
        put(int16_t(vb::Val(m_sAutoSaveWerte.section(u'^', 1, 1))), m_sAutoSaveWerte.section(u'^', 0, 0));
    }
}

void AutoSave::writeAutoSave()
{
    const QString path = AutoSaveFile();
    if (path.isEmpty() || !m_report.bericht())
        return;
    // Only this library reads it back: it keeps every character as UTF-16.
    // A write that fails (a temporary folder that cannot be written) is
    // ignored: the auto-save runs in the background of the user's work.
    if (m_report.fileEngine().SendMessWerteQuietly(path, model::ReportFileWriter::FremdeZeichen::Unicode)) {
        m_writtenFile = path;
        m_writtenDigest = contentDigest(path);
    }
    m_bLblAutoBold = false;
}

bool AutoSave::RestoreAutoSave()
{
    const QString file = AutoSaveFile();
    if (file.isEmpty() || !QFile::exists(file))
        return true;
    bool result = true;
    const bool load = !controlState().AutoSaveFreigabe &&
                      m_prompter.message(platform::ResourceModule::ResText(kTextRestore), common::commonState().AppTitle,
                                         platform::Prompter::Buttons::YesNo, platform::Prompter::Icon::Warning) == platform::Prompter::Yes;
    if (load) {
        m_host.raiseCommand(205, QString(), WaitForm::None);
        HostVersionGate& version = m_host.hostVersionGate();
        const bool oldHost = version.oldHost;
        version.oldHost = true;  // the file's type needs no acceptance
        m_bLaden = true;
        m_steps.Clear();
        if (m_steps.InitState() > 0) {
            m_bLaden = false;
            version.oldHost = oldHost;
            return true;  // the file stays under its name
        }
        try {
            m_steps.LoadMessWerte(file);
        } catch (...) {
        }
        m_bLaden = false;
        result = false;
        try {
            if (model::Bericht* b = m_report.bericht()) {
                const QDateTime now = common::SystemClock::now();
                b->hist().AddHist(QStringLiteral("11^") + now.toString(QStringLiteral("dd.MM.yy")) + u'^' +
                                  now.toString(QStringLiteral("hh:mm:ss")) + u'^' + b->User() + QStringLiteral("^^"));
            }
            if (m_maskRole.mask())
                m_maskRole.mask()->setChangeMode(true);
        } catch (...) {
        }
        version.oldHost = oldHost;
    }
    // Kept under a new name, whichever the answer; a failed move leaves the
    // file to be offered again.
    const model::Bericht* b = m_report.bericht();
    QFile::rename(file, AutoSaveFiles::keptName(file, b ? b->User() : QString(), common::SystemClock::now()));
    return result;
}

}  // namespace zarp::control
