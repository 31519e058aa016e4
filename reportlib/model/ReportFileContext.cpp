/*
 * Gives the report file parts one place for messages, closing the report and waiting for the host.
 * raiseAndWait sends a command and may sit in a local event loop until finishWait ends it;
 * m_finished and m_wait link the two.
 */
#include "reportlib/model/ReportFileContext.h"

#include "common/CommonState.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"

#include <QEventLoop>

namespace zarp::model {

ReportFileContext::~ReportFileContext()
{
    if (m_wait)
        m_wait->quit();
}

Bericht& ReportFileContext::report() const
{
    Bericht* b = typ.bericht();
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *b;
}

IMaskControl* ReportFileContext::mask() const { return typ.m_pMask; }

void ReportFileContext::showMessage(int nText, const QString& sExtra, int icon) const
{
    showText(platform::ResourceModule::ResText(nText) + sExtra, icon);
}

void ReportFileContext::showText(const QString& text, int icon) const
{
    prompter.message(text, common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                     static_cast<platform::Prompter::Icon>(icon));
}

void ReportFileContext::closeReport()
{
    if (!typ.bericht())
        return;
    // The control closes while typ still holds the report, which is dropped only afterwards.
    host.CloseBericht();
    typ.releaseBericht();
}

void ReportFileContext::raiseAndWait(int16_t nNr, const QString& sStr)
{
    // Reset before the command goes out: a host may call finishWait inside VarCommand, and a later
    // reset would lose that answer and start a needless wait.
    m_finished = false;
    host.VarCommand(nNr, sStr);
    if (host.waitForHost(nNr))
        return;
    // A host that answered inside the event needs no wait.
    if (!settings.syncMode || m_finished)
        return;
    QEventLoop loop;
    m_wait = &loop;
    loop.exec();
    m_wait = nullptr;
}

void ReportFileContext::finishWait()
{
    m_finished = true;
    if (m_wait)
        m_wait->quit();
}

}  // namespace zarp::model
