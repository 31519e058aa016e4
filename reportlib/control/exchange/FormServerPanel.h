#pragma once

#include "reportlib/control/ControlRoles.h"
#include "reportlib/model/FormServerExchange.h"

#include <QString>

#include <memory>

namespace zarp::control {

namespace exchange {

/// The form-server exchange of the report control (SendFileStr), a part
/// of it: the exchange, created with its first transfer, and its update
/// panel with the panel's caption.
class FormServerPanel : private model::FormServerExchange::Host {
public:
    FormServerPanel(OpenReport& report, HostEvents& host, FormViewRole& view, platform::Prompter& prompter)
        : m_report(report), m_host(host), m_view(view), m_prompter(prompter)
    {
    }
    ~FormServerPanel() override;

    /// Hands one transfer line of the host to the exchange.
    void SendFileStr(const QString& sStr);
    /// The update panel of the form-server exchange is shown.
    bool shown() const { return m_bUpdatePanel; }
    /// The caption of that panel (the note of an accepted type update).
    const QString& caption() const { return m_sUpdateCaption; }

private:
    void VarCommand(int16_t nNr, const QString& sStr) override;
    void MessEnd() override;
    void ende() override;
    void showPanel(const QString& sCaption, int nMax) override;
    void setProgress(int nValue) override;
    void setFileLabel(const QString&) override {}
    void hidePanel() override;
    void message(const QString& sText, bool bCritical) override;

    OpenReport& m_report;
    HostEvents& m_host;
    FormViewRole& m_view;
    platform::Prompter& m_prompter;
    std::unique_ptr<model::FormServerExchange> m_exchange;
    bool m_bUpdatePanel = false;
    QString m_sUpdateCaption;
};

}  // namespace exchange
}  // namespace zarp::control
