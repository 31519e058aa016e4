// The IMDS hand-over: the control passes an IMDS file's lines to its host,
// which interprets them, and waits in the waiting window for the host's
// progress.

#include "reportlib/control/exchange/ImdsExchange.h"

#include "common/CommonState.h"
#include "platform/com/MemberRows.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/Sanduhr.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/dialogs/frmWaiting.h"
#include "reportlib/formats/imds/ImdsDatei.h"
#include "reportlib/foundation/ClsLogging.h"

namespace zarp::control::exchange {

ImdsExchange::ImdsExchange(HostEvents& host, platform::Prompter& prompter) : m_host(host), m_prompter(prompter) {}

ImdsExchange::~ImdsExchange() = default;

void ImdsExchange::ImportEDS(const QString& sPfad)
{
    foundation::callLog().AddLog(QStringLiteral(".ImportEDS \"") + sPfad + u'"');
    try {
        Sanduhr sanduhr;
        const auto send = [this](const QString& line) {
            com::Args args{vb::Variant(line)};
            m_host.raise(events::SendData, args);
        };
        send(imdsimport::ImdsArtZeile(sPfad));
        const int anzahl = imdsimport::ImdsZeilenLesen(sPfad, send);

        m_frmWarten = std::make_unique<dialogs::frmWaiting>();
        struct Forget {
            std::unique_ptr<dialogs::frmWaiting>& w;
            ~Forget() { w.reset(); }
        } forget{m_frmWarten};
        m_bWartenFertig = false;
        m_frmWarten->setMin(0);
        m_frmWarten->setMax(anzahl - 1);
        m_frmWarten->setBarVisible(true);
        m_host.raiseCommand(600, QString(), WaitForm::None);
        // With fewer than two lines the bar has no steps between start and
        // end, so the host has nothing to report: do not wait. A host that
        // reported its last line while it handled 600 has hidden the window
        // already; Show then returns at once.
        if (anzahl >= 2 && m_frmWarten && !m_bWartenFertig)
            m_frmWarten->Show();
        // The hand-over is over: a late progress value changes nothing.
        m_bWartenFertig = true;
    } catch (const std::exception&) {
        m_prompter.message(QStringLiteral("Fehler beim lesen der Datei"), common::commonState().AppTitle,
                               platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::None);
    }
}

void ImdsExchange::ProgressBar_Event(const QString& wert)
{
    foundation::callLog().AddLog(QStringLiteral(".ProgressBar_Event \"") + wert + u'"');
    if (m_bWartenFertig)
        return;
    // The waiting window exists only while an IMDS hand-over runs.
    if (!m_frmWarten)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    dialogs::frmWaiting& w = *m_frmWarten;
    const double v = vb::Val(wert);
    if (v > w.min() && v < w.max()) {
        w.setValue(int(v));
    } else if (v == w.max()) {
        w.Hide();
        m_bWartenFertig = true;
    }
}

}  // namespace zarp::control::exchange
