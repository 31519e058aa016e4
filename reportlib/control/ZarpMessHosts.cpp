#include "reportlib/control/ZarpMessHosts.h"

#include "reportlib/control/ControlState.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QCoreApplication>

namespace zarp::control {

std::shared_ptr<model::IPrintForm> ZarpMess::BerichtHost::createPrintForm() { return std::make_shared<printform::PrintForm>(); }

void ZarpMess::BerichtHost::clearFormGeometrien() { printform::PrintForm::ResetFormGeometrien(); }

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
