#pragma once

#include "platform/com/ComObject.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace zarp::mask::defects {

/// The embedded mask control `vmsDialog` as the defect history calls it:
/// late-bound by dispatch identifier, every argument by reference, as a
/// host of the mask would. Failures of the mask reach the caller.
class EmbeddedMask {
public:
    explicit EmbeddedMask(std::shared_ptr<com::ComObject> mask) : m_mask(std::move(mask)) {}

    com::ComObject& object() { return *m_mask; }

    void ClearMask();
    void setSetPages(const QString& pages);
    void AddMaskPos(const QString& line);
    void CreateFields();
    void ArrangeFields();
    void setFontName(const QString& name);
    void setMaskenName(const QString& name);
    void AddScrollData(int16_t index, const QString& line, bool last);
    /// Without a symbol list the mask gets an empty one.
    void AddScroll(int16_t index, const QString& rows, const QString& sym);
    void SetScrollCell(int16_t grid, int16_t row, int16_t col, const QString& text);
    void SetScrollCellFocus(int16_t grid, int16_t row, int16_t col);
    void ClearGrid(int16_t index);
    int16_t AnzRows(int16_t grid);
    QString GetGridData(int16_t grid, int16_t row);
    void setnav(int16_t type);
    void SetFeld(const QString& sym, const QString& value);
    void SetFeldNoFocus(const QString& sym, const QString& value);
    void SetFeldFocus(const QString& sym);
    QString GetFeld(const QString& sym);
    void AddData(const QString& data);
    QString DataString();
    QString SymString();
    bool CheckPflicht();
    void setDoNotFeldFocus(bool hold);
    void Clear_ev(bool processEvents);
    void Work();
    void setToolbar(bool shown);

private:
    com::Variant call(com::DispId id, com::Args&& args = {});
    void let(com::DispId id, com::Variant value);

    std::shared_ptr<com::ComObject> m_mask;
};

}  // namespace zarp::mask::defects
