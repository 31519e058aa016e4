#pragma once

#include "platform/com/MemberTable.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace zarp::com {
class ComObject;
}

namespace zarp::values {

/// The entry window's own mask control Menue (vmsMess), created by ProgID
/// and called by dispatch id: the members the window uses to build and
/// drive its grid 1, and the grid's events.
class WerteMask {
public:
    explicit WerteMask(std::shared_ptr<com::ComObject> control);
    ~WerteMask();
    /// The mask control by ProgID ("HxMenue.Menue"); null when it cannot be made.
    static std::unique_ptr<WerteMask> create();

    com::ComObject& object() const { return *m_control; }
    /// Hands every event of the control to the handler (name, arguments by reference).
    void onEvents(std::function<void(const QString&, com::Args&)> handler);

    void setToolbar(bool b);
    void ClearMask();
    void setMaskenName(const QString& s);
    void AddMaskPos(const QString& s);
    void CreateFields();
    void setGrdscrollCol0Width(bool b);
    void AddScrollData(int16_t nIndex, const QString& s, bool bLast);
    void ArrangeFields();
    void setGridModeSeven(bool b);
    void setGridModeAlle(int16_t n);
    void vollbild();
    void Work();
    QString GetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol);
    void SetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& s);
    void FillScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& s);
    void SetCellFocus(int16_t nnr, int16_t nRow, int16_t nCol);
    QString GetGridData(int16_t nGrid, int16_t nRow);
    QString GetGridDataMatrix(int16_t nGrid, int16_t nRow, int16_t nCol);
    int16_t AnzRows(int16_t n);
    int16_t AnzRowsAlle(int16_t n);
    void AddScroll(int16_t nIndex, const QString& s);
    void AddMerkmal(int16_t nIndex, int16_t nRow, const QString& s);
    void MakeNummerGrid(bool bFull, int16_t nGrid);
    void MakeNummer(bool bFull);
    void Clear();
    void setnav(int16_t n);
    void setSetOKNOK(bool b);
    // public fields of the control
    void setNav(bool b);
    void setNavTyp(int16_t n);
    void setMessWertErfassung(bool b);
    void setBerichtstyp(const QString& s);
    bool gridChange();
    void setGridChange(bool b);
    void setMUX(bool b);

private:
    com::Variant call(const char* name, com::MemberKind kind, com::Args args = {});

    std::shared_ptr<com::ComObject> m_control;
    QHash<QString, com::DispId> m_ids;
};

}  // namespace zarp::values
