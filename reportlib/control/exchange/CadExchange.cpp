#include "reportlib/control/exchange/CadExchange.h"

#include "reportlib/control/CadWindowSettings.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ControlContext.h"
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

class CadExchange::Host : public import::CadImportHost {
public:
    explicit Host(CadExchange& owner) : m_owner(owner), m_c(owner.m_c) {}
    void setTarget(int16_t nTeil) override { m_c.selectTeilBericht(nTeil); }
    void deleteGridRow(int16_t nTeil, int16_t row) override
    {
        if (!m_c.menue())
            return;
        m_owner.m_deletingRows = true;
        struct Lower {
            bool& flag;
            ~Lower() { flag = false; }
        } lower{m_owner.m_deletingRows};
        m_c.menue()->DeleteGridRow(nTeil, row);
    }
    void refreshGrid() override
    {
        if (m_c.menue())
            m_c.menue()->RefreshGrid();
    }
    cad::CadRecordList& deletedRows() override { return controlState().CADDaten; }
    bool viewOnlyWindowOpen() const override { return controlState().CADVollbildOffen; }
    bool attachmentsOn() const override { return m_c.hostSettings().bAnlagenAn; }
    bool tifCopy() const override { return controlState().ZusatzDateien; }
    void attachmentsChanged() override { m_owner.m_attachments.rebuildFromReport(); }
    void importDialogAgain() override { m_owner.m_imports.ImportExterneDaten(); }
    cad::CadWindowHost* windowHost() override { return &m_window; }
    cad::DxfSwitches dxfSwitches() const override { return dxfReaderSwitches(); }
    cad::IgesImportOptions igesOptions() const override { return igesReaderOptions(); }
    com::ComObject* cadControl() override { return m_owner.m_cad.get(); }
    int16_t viewerMode() const override { return controlState().CADViewer2; }
    QString workingFolder() const override { return controlState().ArbeitsPfad; }

private:
    CadExchange& m_owner;
    ControlContext& m_c;
    ControlCadWindowHost m_window;
};

void CadExchange::ImportDXF(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    Host host(*this);
    import::CadImport(m_c.fileEngine(), m_c.typeEngine(), m_c.fileHost(), host).ImportDXF(sFile, sTeilbericht, nMode);
}

void CadExchange::ImportIGES(const QString& sFile, const QString& sTeilbericht, int16_t nMode, int16_t nBild)
{
    Host host(*this);
    import::CadImport(m_c.fileEngine(), m_c.typeEngine(), m_c.fileHost(), host).ImportIGES(sFile, sTeilbericht, nMode, nBild);
}

void CadExchange::ImportCadXmlOLE(const QString& sFile, const QString& sTeilbericht)
{
    Host host(*this);
    import::CadImport(m_c.fileEngine(), m_c.typeEngine(), m_c.fileHost(), host).ImportCadXmlOLE(sFile, sTeilbericht);
}

void CadExchange::ImportCadXmlViewer(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    Host host(*this);
    import::CadImport(m_c.fileEngine(), m_c.typeEngine(), m_c.fileHost(), host).ImportCadXmlViewer(sFile, sTeilbericht, nMode);
}

}  // namespace zarp::control::exchange
