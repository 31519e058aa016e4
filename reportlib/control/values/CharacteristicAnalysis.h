#pragma once

#include "platform/com/MemberRows.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::values {
class frmAnalyse;
}

namespace zarp::control {

class CatalogRequests;
class FullPageView;

/// The analyses of the part report the form view shows, a part of the
/// report control, started from the full-page view's analysis button: the
/// characteristic analysis (one row per line or single value, marks
/// ok/bok/nok back into the grid) and the cavity analysis (one row per
/// characteristic and cavity, ratings back into the cavity cells and the
/// rating summary columns).
class CharacteristicAnalysis {
public:
    /// The analysis opened from the full-page view closes it first; its
    /// defect-type catalog request is the catalog requests'.
    CharacteristicAnalysis(OpenReport& report, MaskRole& maskRole, platform::Prompter& prompter, FullPageView& fullPage, CatalogRequests& catalog)
        : m_report(report), m_maskRole(maskRole), m_prompter(prompter), m_fullPage(fullPage), m_catalog(catalog)
    {
    }

    void frmAnalyse_datatransport(int16_t i, const QString& transtext);

    /// The full-page view's analysis button: the cavity analysis in cavity
    /// mode, else the characteristic analysis.
    void frmvoll_nesteranalyse();
    /// The characteristic analysis: the dialog, then its marks into the grid.
    void MerkmalAnalyse();
    /// The cavity analysis: one row per characteristic and cavity, ratings
    /// back into the cavity cells and summary columns.
    void NesterAnalyse();
    /// The part report number of the form view and the part report.
    int16_t analysisPart() const;
    /// The dialog's filter, remembered for the next analysis.
    int16_t option() const { return m_iAnalyseOption; }
    /// The analysis dialog while it is open, else null.
    values::frmAnalyse* dialog() const { return m_frmAnalyse; }
    /// Forgets the rows of the last analysis (the report's objects are released).
    void releaseRows() { m_sAnalyseZeilen.clear(); }

private:
    /// The accepted rows of a cavity analysis into grid n.
    void writeBackCavities(int16_t n, bool customer);
    void connectDialog(values::frmAnalyse& frm);

    OpenReport& m_report;
    MaskRole& m_maskRole;
    platform::Prompter& m_prompter;
    FullPageView& m_fullPage;
    CatalogRequests& m_catalog;
    QStringList m_sAnalyseZeilen{QString()};  // rows the analysis dialog handed back
    values::frmAnalyse* m_frmAnalyse = nullptr;
    int16_t m_iAnalyseOption = 0;
};

}  // namespace zarp::control
