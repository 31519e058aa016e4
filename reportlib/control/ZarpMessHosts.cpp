#include "reportlib/control/ZarpMessHosts.h"

#include "platform/text/TextFile.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/ReportFileEngine.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zarp::control {

namespace {

/// The form sheet of the form view until the print form engine is bound to
/// the control: it keeps what the open report gives it and draws nothing.
class QuietFormSheet : public model::IPrintForm {
public:
    void setPelmoraPath(const QString&) override {}
    void set_m_zrpAktZarp(std::shared_ptr<model::Zarp> zarp) override { m_zarp = std::move(zarp); }
    void set_m_pVmsDialog(model::IMaskControl*) override {}
    void setControls(const model::FormViewControls&) override {}
    void setSFileName(const QString& sPath) override
    {
        // NAME= of the definition, else the file's base name.
        m_name = QFileInfo(sPath).completeBaseName();
        for (const QString& line : platform::TextFile::readLines(sPath).value_or(QStringList()))
            if (line.startsWith(u"NAME=")) {
                m_name = line.mid(5).trimmed();
                break;
            }
    }
    QString sName() const override { return m_name; }
    void setLanguage(int16_t) override {}
    void set_m_iAnzahlForms(int16_t) override {}
    void set_m_iMaxAnzahlLanguage(int16_t) override {}
    bool active() const override { return m_active; }
    void setActive(bool bActive) override { m_active = bActive; }
    void Display() override {}
    int16_t TeilNr() const override { return 0; }
    void set_m_bAlleFormenPrint(bool) override {}
    void set_m_dblSizePrint(double) override {}
    int16_t AnzPages() const override { return 1; }
    bool m_bFormLoad() const override { return m_load; }
    void set_m_bFormLoad(bool bLoad) override { m_load = bLoad; }
    void set_m_dblZoom(double) override {}
    void LocFormular(int16_t) override {}
    void setGesamtSeiten(int16_t) override {}
    void setRelPage(bool) override {}
    void setOffsetSeite(int16_t) override {}

private:
    std::shared_ptr<model::Zarp> m_zarp;
    QString m_name;
    bool m_active = false;
    bool m_load = false;
};

}  // namespace

std::shared_ptr<model::IPrintForm> ZarpMess::BerichtHost::createPrintForm() { return std::make_shared<QuietFormSheet>(); }

bool ZarpMess::BerichtHost::formViewClosed() const { return controlState().FormGeschlossen; }

bool ZarpMess::BerichtHost::showUpdateNotice(const QString&, const QString&, const QString&)
{
    // The form server's update comes with the form-update protocol.
    return false;
}

void ZarpMess::FileHost::SendData(const QString& sLine)
{
    com::Args args{vb::Variant(sLine)};
    m_c.raise(events::SendData, args);
}

void ZarpMess::FileHost::VarCommand(int16_t nNr, const QString& sStr)
{
    com::Args args{vb::Variant(nNr), vb::Variant(sStr)};
    m_c.raise(events::VarCommand, args);
}

bool ZarpMess::FileHost::waitForHost(int16_t nNr)
{
    m_c.m_wait.wait(waitFormOf(nNr));
    return true;
}

void ZarpMess::FileHost::DoEvents() { QCoreApplication::processEvents(); }

void ZarpMess::FileHost::DisplayForm() {}

void ZarpMess::FileHost::LocFormular(int16_t) {}

}  // namespace zarp::control
