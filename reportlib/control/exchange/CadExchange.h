#pragma once

#include "reportlib/control/ControlRoles.h"

#include <QString>

#include <cstdint>

#include <memory>

namespace zarp::com {
class ComObject;
}

namespace zarp::control {
class Attachments;
}

namespace zarp::control::exchange {

class ImportExchange;

/// The control's side of the drawing imports (DXF, IGES, pictures,
/// CAD-XML): it hands the import engine the control's grid, deleted-row
/// records, attachment bar and settings as its host, and knows while an
/// import removes grid rows itself.
class CadExchange {
public:
    /// The imports re-open their dialog; attached drawings update the attachment bar.
    CadExchange(OpenReport& report, MaskRole& maskRole, HostEvents& host, Attachments& attachments, ImportExchange& imports)
        : m_report(report), m_maskRole(maskRole), m_host(host), m_attachments(attachments), m_imports(imports)
    {
    }

    /// The maker's CAD control, created by its class name at start (none
    /// registered: the drawing files take the imports through the drawing window).
    void setCadControl(std::shared_ptr<com::ComObject> cad) { m_cad = std::move(cad); }
    bool hasCadControl() const { return m_cad != nullptr; }

    /// nMode 1 stamps an attached drawing again (its lines shown as balloons).
    void ImportDXF(const QString& sFile, const QString& sTeilbericht, int16_t nMode);
    /// An IGES drawing (nBild 0) or a picture stamped in the drawing window.
    void ImportIGES(const QString& sFile, const QString& sTeilbericht, int16_t nMode, int16_t nBild);
    void ImportCadXmlOLE(const QString& sFile, const QString& sTeilbericht);
    void ImportCadXmlViewer(const QString& sFile, const QString& sTeilbericht, int16_t nMode);

    /// An import is deleting grid rows of its own: the control's DeleteRow
    /// handler remembers none of them.
    bool deletingRows() const { return m_deletingRows; }

private:
    class Host;
    OpenReport& m_report;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    Attachments& m_attachments;
    ImportExchange& m_imports;
    std::shared_ptr<com::ComObject> m_cad;  // HxCAD_OCX1
    bool m_deletingRows = false;
};

}  // namespace zarp::control::exchange
