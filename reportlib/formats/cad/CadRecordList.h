#pragma once

#include "reportlib/formats/cad/clsCADData.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace zarp::vb {
class Variant;
}

namespace zarp::cadimport {

/// The record list every CAD reader keeps: records at 0 .. n-1 and one open
/// record at the top (index n) that the reader is filling. `Count` is the
/// top index, and reading index `Count` gives an empty record.
class CadRecordList {
public:
    CadRecordList() : m_records(1) {}

    /// The number of records; overflow above 32767, as the callers count in
    /// 16 bits.
    int16_t Count() const;
    /// The top index without the 16-bit limit.
    int32_t top() const { return int32_t(m_records.size()) - 1; }

    /// The record at an index 0 .. top; subscript out of range otherwise.
    const clsCADData& at(int32_t index) const;
    /// The record a getter's index argument names: type mismatch when it is
    /// no number, subscript out of range outside 0 .. top.
    const clsCADData& at(const vb::Variant& nItem) const;

    /// The record at an index 0 .. top, to change it in place (the report
    /// control's deleted-rows list withdraws a record by clearing its
    /// drawing); subscript out of range otherwise.
    clsCADData& at(int32_t index) { return const_cast<clsCADData&>(std::as_const(*this).at(index)); }

    /// The open record at the top.
    clsCADData& open() { return m_records.back(); }
    /// The open record counts from now on; a new open one follows.
    void commit() { m_records.emplace_back(); }
    /// Room for n more records without moving those there are.
    void reserve(size_t n) { m_records.reserve(m_records.size() + n); }
    /// Back to one empty open record.
    void clear() { m_records.assign(1, clsCADData{}); }

    /// Appends a characteristic the drawing window places by hand or an
    /// import brings back: "number^description^nominal^upper^lower^unit^
    /// drawing^x^y^" (ten parts or more; fewer add nothing). A number that
    /// cannot be read (empty, not numeric or out of the 16-bit range) is
    /// kept as 0: the window gives such a balloon its running number.
    void AddCADMerkmal(const QString& strMerkmal);

    /// The record of a characteristic line split into its parts, as
    /// AddCADMerkmal reads it.
    static clsCADData fromLine(const QString& strMerkmal);

private:
    std::vector<clsCADData> m_records;
};

}  // namespace zarp::cadimport
