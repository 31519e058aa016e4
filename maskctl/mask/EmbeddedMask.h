#pragma once

#include "platform/com/ComObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::mask {

/// Dispatch ids of the mask control's members that the controls embedding
/// it (the defect history, the collective entry) call late-bound.
namespace menue {
constexpr com::DispId ClearMask = 0x60030271;
constexpr com::DispId SetPages = 0x68030217;
constexpr com::DispId AddMaskPos = 0x6003026d;
constexpr com::DispId CreateFields = 0x60030272;
constexpr com::DispId ArrangeFields = 0x60030278;
constexpr com::DispId FontName = 0x6803020a;
constexpr com::DispId MaskenName = 0x6803021b;
constexpr com::DispId AddScrollData = 0x60030303;
constexpr com::DispId AddScroll = 0x600302f3;
constexpr com::DispId AddNorm = 0x60030312;
constexpr com::DispId SetScrollCell = 0x60030276;
constexpr com::DispId SetScrollCellFocus = 0x60030275;
constexpr com::DispId GetScrollCell = 0x60030273;
constexpr com::DispId ClearGrid = 0x600302bc;
constexpr com::DispId GridLock = 0x6803020f;
constexpr com::DispId MarkLine = 0x60030311;
constexpr com::DispId AnzRows = 0x68030208;
constexpr com::DispId GetGridData = 0x60030310;
constexpr com::DispId setnav = 0x68030227;
constexpr com::DispId SetFeld = 0x60030286;
constexpr com::DispId SetFeldNoFocus = 0x60030287;
constexpr com::DispId SetFeldFocus = 0x60030288;
constexpr com::DispId GetFeld = 0x68030210;
constexpr com::DispId AddData = 0x600302ee;
constexpr com::DispId DataString = 0x68030216;
constexpr com::DispId SymString = 0x68030215;
constexpr com::DispId CheckPflicht = 0x6003027e;
constexpr com::DispId DoNotFeldFocus = 0x68030206;
constexpr com::DispId Clear_ev = 0x600302be;
constexpr com::DispId Clear_new = 0x600302bf;
constexpr com::DispId Work = 0x600302f5;
constexpr com::DispId Toolbar = 0x68030218;
constexpr com::DispId Toolmode = 0x68030219;
constexpr com::DispId SaveGridNr = 0x6803021a;
constexpr com::DispId FeldTabStop = 0x6803020c;
constexpr com::DispId ZugriffMode = 0x6803020b;
constexpr com::DispId DoToolNormal = 0x60030308;
constexpr com::DispId ChangeMode = 0x6803021d;
}  // namespace menue

/// Dispatch ids of the two events an embedding control has beyond the 26
/// it shares with the mask control (those keep the mask's ids, so a host
/// treats the controls alike).
namespace hostevents {
constexpr com::DispId SendChangeMask = 27;
constexpr com::DispId SendKalData = 28;
}  // namespace hostevents

/// The event rows of an embedding control: the mask control's first 26
/// events with their names and arguments, then SendChangeMask and SendKalData.
std::vector<com::EventInfo> embeddingControlEvents();

/// The embedded mask control `vmsDialog` as a control that carries it calls
/// it: late-bound by dispatch identifier, every argument by reference, as a
/// host of the mask would. Failures of the mask reach the caller.
class EmbeddedMask {
public:
    explicit EmbeddedMask(std::shared_ptr<com::ComObject> mask) : m_mask(std::move(mask)) {}

    com::ComObject& object() { return *m_mask; }

    bool ClearMask();
    void setSetPages(const QString& pages);
    void AddMaskPos(const QString& line);
    void CreateFields();
    void ArrangeFields();
    void setFontName(const QString& name);
    void setMaskenName(const QString& name);
    void setFeldTabStop(int16_t raster);
    void AddScrollData(int16_t index, const QString& line, bool last);
    /// Without a symbol list the mask gets an empty one.
    void AddScroll(int16_t index, const QString& rows, const QString& sym);
    /// Rows without a symbol list: the optional argument is left out.
    void AddScroll(int16_t index, const QString& rows);
    void AddNorm(const QString& mapping);
    void SetScrollCell(int16_t grid, int16_t row, int16_t col, const QString& text);
    void SetScrollCellFocus(int16_t grid, int16_t row, int16_t col);
    QString GetScrollCell(int16_t grid, int16_t row, int16_t col);
    void ClearGrid(int16_t index);
    /// True enables the grid, False disables it.
    void setGridLock(int16_t grid, bool enabled);
    void MarkLine(int16_t grid, int16_t row, int32_t colour);
    int16_t AnzRows(int16_t grid);
    QString GetGridData(int16_t grid, int16_t row);
    void setnav(int16_t type);
    void SetFeld(const QString& sym, const QString& value);
    void SetFeldNoFocus(const QString& sym, const QString& value);
    void SetFeldFocus(const QString& sym);
    QString GetFeld(const QString& sym);
    /// Header values without a symbol list: the optional argument is left out.
    void AddData(const QString& data);
    QString DataString();
    QString SymString();
    bool CheckPflicht();
    void setDoNotFeldFocus(bool hold);
    void Clear_ev(bool processEvents);
    void Clear_new();
    void Work();
    void setToolbar(bool shown);
    void setToolmode(int16_t mode);
    void setSaveGridNr(int16_t grid);
    void setZugriffMode(int16_t mode);
    void DoToolNormal(bool mode);
    void setChangeMode(bool changed);

private:
    com::Variant call(com::DispId id, com::Args&& args = {});
    void let(com::DispId id, com::Variant value);

    std::shared_ptr<com::ComObject> m_mask;
};

}  // namespace zarp::mask
