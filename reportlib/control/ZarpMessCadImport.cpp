// The drawing imports (DXF, IGES, pictures, CAD-XML) forwarded to the import
// engine, with the control's grid, deleted-row records, attachment bar and
// settings as their host.

#include "reportlib/control/CadWindowSettings.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/import/cad/CadImport.h"
#include "reportlib/model/Bericht.h"

namespace zarp::control {

// Runs the drawing imports by wrapping the control in a short-lived host and handing that to a
// CadImport engine made for the one call. Through the host the engine reads settings and switches,
// sets the target part, deletes and refreshes grid rows and has the attachment bar rebuilt. The
// host keeps a reference to the control and a window host of its own; the lasting state stays in
// the control and in controlState(). It must therefore not outlive the control, which holds
// because it lives on the stack of the import method.
class ZarpMess::CadHost : public import::CadImportHost {
public:
    explicit CadHost(ZarpMess& c) : m_c(c) {}
    void setTarget(int16_t nTeil) override { m_c.m_nTeilBericht = nTeil; }
    void deleteGridRow(int16_t nTeil, int16_t row) override
    {
        if (!m_c.m_menue)
            return;
        // The control's DeleteRow handler remembers nothing meanwhile.
        m_c.m_bCADZeilenLoeschen = true;
        // Lowers the flag on return and also when DeleteGridRow throws. If it stayed set, rows
        // deleted later by the user would not be remembered either.
        struct Lower {
            bool& flag;
            ~Lower() { flag = false; }
        } lower{m_c.m_bCADZeilenLoeschen};
        m_c.m_menue->DeleteGridRow(nTeil, row);
    }
    void refreshGrid() override
    {
        if (m_c.m_menue)
            m_c.m_menue->RefreshGrid();
    }
    // Hands out the shared list itself, so what the engine changes in it remains after the import
    // has ended.
    cad::CadRecordList& deletedRows() override { return controlState().CADDaten; }
    bool viewOnlyWindowOpen() const override { return controlState().CADVollbildOffen; }
    bool attachmentsOn() const override { return m_c.m_bAnlagenAn; }
    bool tifCopy() const override { return controlState().ZusatzDateien; }
    void attachmentsChanged() override { m_c.m_attachments.rebuildFromReport(); }
    // Called from within an import, so the outer engine and its host are still on the stack while
    // the dialog runs.
    void importDialogAgain() override { m_c.ImportExterneDaten(); }
    cad::CadWindowHost* windowHost() override { return &m_window; }
    cad::DxfSwitches dxfSwitches() const override { return dxfReaderSwitches(); }
    cad::IgesImportOptions igesOptions() const override { return igesReaderOptions(); }
    // Null while m_bCADControl is off, even if m_cad holds an object.
    com::ComObject* cadControl() override { return m_c.m_bCADControl ? m_c.m_cad.get() : nullptr; }
    int16_t viewerMode() const override { return controlState().CADViewer2; }
    QString workingFolder() const override { return controlState().ArbeitsPfad; }

private:
    ZarpMess& m_c;
    ControlCadWindowHost m_window;
};

void ZarpMess::ImportDXF(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    // Declared before the engine, which works on it by reference, so it is destroyed after it.
    // m_file, m_typ and m_fileHost are dereferenced unchecked here and must be set by then.
    CadHost host(*this);
    import::CadImport(*m_file, *m_typ, *m_fileHost, host).ImportDXF(sFile, sTeilbericht, nMode);
}

void ZarpMess::ImportIGES(const QString& sFile, const QString& sTeilbericht, int16_t nMode, int16_t nBild)
{
    CadHost host(*this);
    import::CadImport(*m_file, *m_typ, *m_fileHost, host).ImportIGES(sFile, sTeilbericht, nMode, nBild);
}

void ZarpMess::ImportCadXmlOLE(const QString& sFile, const QString& sTeilbericht)
{
    CadHost host(*this);
    import::CadImport(*m_file, *m_typ, *m_fileHost, host).ImportCadXmlOLE(sFile, sTeilbericht);
}

void ZarpMess::ImportCadXmlViewer(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    CadHost host(*this);
    import::CadImport(*m_file, *m_typ, *m_fileHost, host).ImportCadXmlViewer(sFile, sTeilbericht, nMode);
}

}  // namespace zarp::control
