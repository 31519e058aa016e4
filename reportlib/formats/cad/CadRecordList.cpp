/*
 * Implements the checked access to the records and the reading of a characteristic from its
 * "^"-separated line.
 */
#include "reportlib/formats/cad/CadRecordList.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace zarp::cadimport {

int16_t CadRecordList::Count() const
{
    const int32_t n = top();
    // 32767 still passes; 32768 would wrap to a negative count.
    if (n > 32767)
        throw vb::VbError::overflow();
    return int16_t(n);
}

const clsCADData& CadRecordList::at(int32_t index) const
{
    if (index < 0 || index > top())
        throw vb::VbError::subscript();
    return m_records[size_t(index)];
}

const clsCADData& CadRecordList::at(const vb::Variant& nItem) const { return at(nItem.toLong()); }

clsCADData CadRecordList::fromLine(const QString& strMerkmal)
{
    const QStringList parts = strMerkmal.split(u'^');
    clsCADData r;
    // The number in the user's format, rounded as the runtime converts;
    // anything else leaves 0.
    if (const auto n = vb::parseLocaleNumber(parts.value(0).trimmed())) {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
        // rounding, so 32767.5 becomes 32768 and leaves 0.
        const double rounded = vb::roundHalfEven(*n);
        if (std::isfinite(rounded) && rounded >= -32768 && rounded <= 32767)
            r.CharacteristicNumber = int16_t(rounded);
    }
    // value() gives an empty text for a missing part, so short lines are harmless here.
    r.MerkmalBezeichnung = parts.value(1);
    r.sollwert = parts.value(2);
    r.ot = parts.value(3);
    r.ut = parts.value(4);
    r.Einheit = parts.value(5);
    r.m_strZeichnung = parts.value(6);
    r.XKoordinate = parts.value(7);
    r.YKoordinate = parts.value(8);
    return r;
}

void CadRecordList::AddCADMerkmal(const QString& strMerkmal)
{
    if (strMerkmal.count(u'^') < 9)
        return;
    open() = fromLine(strMerkmal);
    // Appending may move the records, so references obtained earlier from at() or open() must not
    // be used afterwards.
    commit();
}

}  // namespace zarp::cadimport
