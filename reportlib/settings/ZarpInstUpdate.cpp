// The report-form update of the settings control: the update buttons, the
// version check of a report type and the exchange lines of the host, on
// the one exchange engine the report control uses too.

#include "reportlib/settings/SettingsDialogs.h"
#include "reportlib/settings/ZarpInst.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/model/BerichtstypEngine.h"

namespace zarp::settings {

namespace {
constexpr int kTextUpdateAuf = 2477;  // "Update to %s"
}

/// The settings control as the exchange engine sees it: its buttons and
/// update panel, and only its event ende (the report control's MessEnd and
/// command 299 have no counterpart here).
class ZarpInst::ExchangeHost : public model::FormServerExchange::Host {
public:
    explicit ExchangeHost(ZarpInst& c) : m_c(c) {}
    void VarCommand(int16_t, const QString&) override {}
    void MessEnd() override {}
    void ende() override { m_c.raiseEnde(); }
    void showPanel(const QString& sCaption, int nMax) override
    {
        m_c.m_pages[QStringLiteral("lblWas")].caption = sCaption;
        m_c.busy(true, nMax);
    }
    void setProgress(int nValue) override
    {
        m_c.m_pages[QStringLiteral("prgUP")].value = int16_t(nValue);
        m_c.m_pages.notify();
    }
    void setFileLabel(const QString& sText) override
    {
        m_c.m_pages[QStringLiteral("lblUpdate")].caption = sText;
        m_c.m_pages.notify();
    }
    // At the end of a transfer that went through and at "CLOSE": after a
    // failure the host closes the panel and the buttons work again then.
    void hidePanel() override { m_c.busy(false, 0); }
    void hourglass(bool bOn) override { m_c.m_pages.setHourglass(bOn); }
    void message(const QString& sText, bool bCritical) override
    {
        m_c.m_prompter.message(sText, common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                               bCritical ? platform::Prompter::Icon::Critical : platform::Prompter::Icon::None);
    }

private:
    ZarpInst& m_c;
};

void ZarpInst::busy(bool on, int maximum)
{
    for (const char* n : {"btnInfo", "btnSave", "btnCancel"})
        m_pages[QString::fromLatin1(n)].enabled = !on;
    m_pages[QStringLiteral("fraUpdate")].visible = on;
    if (on) {
        PageControl& bar = m_pages[QStringLiteral("prgUP")];
        bar.minimum = 1;
        bar.maximum = maximum;
        bar.value = 1;
    }
    m_pages.notify();
}

void ZarpInst::updateButton(bool jetzt)
{
    m_bUpdateJetzt = jetzt;
    if (m_pages.at(QStringLiteral("optNurNeuer")).value)
        m_iUpdateModus = 0;
    if (m_pages.at(QStringLiteral("optImmer")).value)
        m_iUpdateModus = 1;
    if (m_pages.at(QStringLiteral("optKeinUpdate")).value)
        m_iUpdateModus = 2;
    QString bericht = m_pages.at(QStringLiteral("comBerichte")).text;
    if (bericht.isEmpty())
        return;
    com::Args args{vb::Variant(bericht)};
    fireEvent(events::GetBericht, args);
}

bool ZarpInst::CheckBerTyp(const QString& sBerTyp, const QString& sVersion)
{
    try {
        const auto stand = model::TypVersionStand::lesen(sBerTyp, sVersion, QString());
        if (!stand)
            return false;
        const bool aktuell = stand->aktuell(m_iUpdateModus);
        if (m_bUpdateJetzt && aktuell &&
            m_prompter.message(m_sUpdateFrage, common::commonState().AppTitle, platform::Prompter::Buttons::YesNo,
                               platform::Prompter::Icon::Question) != platform::Prompter::Answer::Yes)
            return true;
        // Without the notice the update waits.
        UpdateNoticeCall call{sBerTyp, stand->client, stand->server, m_bUpdateJetzt, false};
        if (const auto& notice = settingsDialogs().update)
            notice(call);
        if (!call.m_bNeu)
            return true;
        m_sUpdateText = stand->client + u' ' + platform::ResourceModule::ResText(kTextUpdateAuf).replace(QStringLiteral("%s"), stand->server);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

vb::Variant ZarpInst::SendFileStr(const QString& sStr)
{
    if (!m_exchange) {
        m_exchangeHost = std::make_shared<ExchangeHost>(*this);
        m_exchange = std::make_unique<model::FormServerExchange>(*m_exchangeHost);
    }
    m_exchange->setUpdateCaption(m_sUpdateText);
    m_exchange->SendFileStr(sStr);
    return vb::Variant();
}

}  // namespace zarp::settings
