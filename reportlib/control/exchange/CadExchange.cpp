/*
 * Runs the drawing imports for the control. An import method builds a short-lived Host on the
 * stack, gives it to a CadImport together with the report's file engine, type engine and file
 * host, and passes its own arguments on unchanged. While the import runs, the engine calls back
 * through Host for what belongs to the control: the part report to fill, the mask's grid, the
 * shared deleted-row records, the settings and the attachment bar.
 */
#include "reportlib/control/exchange/CadExchange.h"

#include "reportlib/control/CadWindowSettings.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "platform/com/ComObject.h"
#include "reportlib/formats/cad/import/CadImport.h"
#include "reportlib/model/Bericht.h"

namespace zarp::control::exchange {

// Being nested, it can read the private members of CadExchange. It holds references only and lives
// for one import call.
class CadExchange::Host : public cadimport::CadImportHost {
public:
    explicit Host(CadExchange& owner) : m_owner(owner), m_report(owner.m_report), m_maskRole(owner.m_maskRole), m_host(owner.m_host) {}
    void setTarget(int16_t nTeil) override { m_report.selectTeilBericht(nTeil); }
    void deleteGridRow(int16_t nTeil, int16_t row) override
    {
        // Without a mask there is no grid to change, so the flag is not raised either.
        if (!m_maskRole.menue())
            return;
        // Raised before the mask is called, because deletingRows() must already answer true when
        // the control handles the row's removal; otherwise the import's own deletions would be
        // remembered.
        m_owner.m_deletingRows = true;
        // The destructor lowers the flag on the way out even if the mask call throws. A flag left
        // standing would make later deletions look like the import's.
        struct Lower {
            bool& flag;
            ~Lower() { flag = false; }
        } lower{m_owner.m_deletingRows};
        m_maskRole.menue()->DeleteGridRow(nTeil, row);
    }
    void refreshGrid() override
    {
        if (m_maskRole.menue())
            m_maskRole.menue()->RefreshGrid();
    }
    // Hands out the shared list itself, so changes made by the engine outlast this Host.
    cadimport::CadRecordList& deletedRows() override { return controlState().CADDaten; }
    bool viewOnlyWindowOpen() const override { return controlState().CADVollbildOffen; }
    bool attachmentsOn() const override { return m_host.hostSettings().bAnlagenAn; }
    bool tifCopy() const override { return controlState().ZusatzDateien; }
    void attachmentsChanged() override { m_owner.m_attachments.rebuildFromReport(); }
    void importDialogAgain() override { m_owner.m_imports.ImportExterneDaten(); }
    cadimport::CadWindowHost* windowHost() override { return &m_window; }
    cadimport::DxfSwitches dxfSwitches() const override { return dxfReaderSwitches(); }
    cadimport::IgesImportOptions igesOptions() const override { return igesReaderOptions(); }
    // Lends the pointer while m_cad keeps ownership; null when no CAD control was set.
    com::ComObject* cadControl() override { return m_owner.m_cad.get(); }
    int16_t viewerMode() const override { return controlState().CADViewer2; }
    QString workingFolder() const override { return controlState().ArbeitsPfad; }

private:
    CadExchange& m_owner;
    OpenReport& m_report;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    ControlCadWindowHost m_window;
};

void CadExchange::ImportDXF(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    Host host(*this);
    cadimport::CadImport(m_report.fileEngine(), m_report.typeEngine(), m_report.fileHost(), host).ImportDXF(sFile, sTeilbericht, nMode);
}

void CadExchange::ImportIGES(const QString& sFile, const QString& sTeilbericht, int16_t nMode, int16_t nBild)
{
    Host host(*this);
    cadimport::CadImport(m_report.fileEngine(), m_report.typeEngine(), m_report.fileHost(), host).ImportIGES(sFile, sTeilbericht, nMode, nBild);
}

void CadExchange::ImportCadXmlOLE(const QString& sFile, const QString& sTeilbericht)
{
    Host host(*this);
    cadimport::CadImport(m_report.fileEngine(), m_report.typeEngine(), m_report.fileHost(), host).ImportCadXmlOLE(sFile, sTeilbericht);
}

void CadExchange::ImportCadXmlViewer(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    Host host(*this);
    cadimport::CadImport(m_report.fileEngine(), m_report.typeEngine(), m_report.fileHost(), host).ImportCadXmlViewer(sFile, sTeilbericht, nMode);
}

}  // namespace zarp::control::exchange
