#pragma once

#include <QString>

#include <cstdint>

namespace zarp::control {
class ZarpMess;
}

namespace zarp::control::exchange {

/// The control's side of the drawing imports (DXF, IGES, pictures,
/// CAD-XML): it hands the import engine the control's grid, deleted-row
/// records, attachment bar and settings as its host, and knows while an
/// import removes grid rows itself.
class CadExchange {
public:
    explicit CadExchange(ZarpMess& control) : m_c(control) {}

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
    ZarpMess& m_c;
    bool m_deletingRows = false;
};

}  // namespace zarp::control::exchange
