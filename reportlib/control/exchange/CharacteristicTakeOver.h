#pragma once

#include "reportlib/control/ControlRoles.h"
#include "reportlib/model/IReportFileHost.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zarp::control::exchange {

class ExcelExchange;

/// The characteristic take-over through the check list frmMerkKopie: the
/// lines of a part report out to another module of the suite, the check
/// list over the test-plan rows the host sends back, and the way to the
/// Excel take-over. No host member of its own: the test-plan exchange and
/// the import dialog call it.
class CharacteristicTakeOver {
public:
    /// A requested Excel take-over runs instead of the check list.
    CharacteristicTakeOver(OpenReport& report, HostEvents& host, platform::Prompter& prompter, ExcelExchange& excel)
        : m_report(report), m_host(host), m_prompter(prompter), m_excel(excel)
    {
    }

    /// With the Excel take-over flag set (by the import dialog) the rows of
    /// the chosen workbook become characteristic lines of the part reports
    /// the schema's map names, and sKopf is not used. Otherwise the lines of
    /// the test-plan exchange's part report are offered for export; the
    /// chosen ones go to the host after the exchange header sKopf, the cover
    /// sheet's symbol and value lines, then VarCommand 300.
    void MerkmalUebernahme(const QString& sKopf);
    /// The test-plan rows in the check list under the column headers; the
    /// user may untick rows. 1 accepted, 0 Back, -1 Cancel.
    static int MerkmalCheckliste(const QStringList& kopf, QList<model::IReportFileHost::MerkmalWahl>& zeilen);

private:
    /// The test-plan export through the check list.
    void MerkmalExport(const QString& sKopf);

    OpenReport& m_report;
    HostEvents& m_host;
    platform::Prompter& m_prompter;
    ExcelExchange& m_excel;
};

}  // namespace zarp::control::exchange
