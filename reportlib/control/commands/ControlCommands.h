#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>

#include <cstdint>

namespace zarp::model {
class Bericht;
}

namespace zarp::control {

class Attachments;
class EditLock;
namespace exchange {
class ExcelExchange;
}

/// The report commands of the report control: what the mask's VarCommand
/// asks for (delete, save, new, header, properties, copy, unlock, lock,
/// norm tolerance), the complaint and the client move, the evaluation
/// summary line of the customer report types and the preparation of a
/// save. It owns the marks of a command in progress; the report, the mask
/// and the host wait are the control's.
class ControlCommands {
public:
    /// The evaluation fields come from the Excel schemas; a new report closes the preview.
    ControlCommands(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, FormViewRole& view, platform::Prompter& prompter,
                    EditLock& editLock, exchange::ExcelExchange& excel, Attachments& attachments);
    /// The attachment bar's entry for adding a document over HTTP: off while
    /// the report's last lock area is locked.
    void setUploadEntryEnabled(bool enabled);


    /// The mask's command nNr (the handler of the mask event VarCommand).
    void vmsDialog_VarCommand(int16_t nNr);
    void runCommand(int16_t nNr);
    /// The complaint of the open report (mask event ReklamationAnlegen).
    void ReklamationAnlegen();
    /// The move of the open report to the session's client (mask event MandantenUmbuchen).
    void MandantenUmbuchen();
    /// Sends the mask's catalog fields to the host and waits for it.
    void sendKatFelder();
    /// A history line of kind nKind stamped now by the report's user.
    QString historyEntry(int16_t nKind, const QString& sRemark) const;
    /// A new report is being set up by the New command.
    bool neuAnlage() const { return m_bNeuAnlage; }
    /// The report number as loaded: a later change of it is named in the history of the save.
    const QString& lbnrOld() const { return m_sLbnrOld; }
    void setLoadedLbnr(const QString& sLbnr) { m_sLbnrOld = sLbnr; }
    /// The mask changed the report number: whether it differs from the loaded one.
    bool changeLbnr(const QString& sLbnr)
    {
        m_sLbnrNew = sLbnr;
        return m_sLbnrNew != m_sLbnrOld && !m_sLbnrOld.isEmpty();
    }

private:
    void deleteReport();
    void saveReport();
    /// The save of a locked report: sent and backed up as it stands, then refused.
    void refuseLockedSave(model::Bericht& b);
    void copyReport();
    void lockReport();
    void unlockReport();
    void normaliseVerw();
    void setArbeitsweise();
    void setViewLanguage();
    void dateDefault();
    void sendAndBackUp(const QString& sTarget);
    void buyerField();
    void stampProps();
    bool customerType() const;
    void SendTulvorZeile();
    void FillAutoSaveFelder();
    bool CheckTArtikel();
    void SetBerichtVersion();

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    FormViewRole& m_view;
    platform::Prompter& m_prompter;
    /// The enclosure box follows the report lock.
    EditLock& m_editLock;
    exchange::ExcelExchange& m_excel;
    Attachments& m_attachments;
    QString m_sLbnrOld, m_sLbnrNew;
    bool m_bNeuAnlage = false;
    bool m_bVersionKopie = false;
};

}  // namespace zarp::control
