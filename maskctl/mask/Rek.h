#pragma once

#include "platform/vb/Variant.h"
#include "common/csvSep.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::mask {

/// One value line of a record: the "^"-joined text, its values and the
/// grid bookmark it came from.
class Zeile {
public:
    QString ValString() const { return m_valString; }
    /// Stores the line and splits it at "^".
    void setValString(const QString& s);
    /// The first value of the line.
    QString merkmal() const { return m_values.varis(0); }
    const vb::Variant& Bookmark() const { return m_bookmark; }
    void setBookmark(const vb::Variant& v) { m_bookmark = v; }
    const common::csvSep& values() const { return m_values; }

private:
    vb::Variant m_bookmark;
    common::csvSep m_values;
    QString m_valString;
};

/// A record: header values and two lists of value lines (characteristic
/// and measured-value lines).
class Rek {
public:
    Rek();

    /// Line nIndex (0-based); null for a free position; error 9 beyond the capacity.
    std::shared_ptr<Zeile> Merk(int16_t nIndex) const { return at(m_merk, nIndex); }
    std::shared_ptr<Zeile> Mess(int16_t nIndex) const { return at(m_mess, nIndex); }
    void AddMerk(const QString& sStr, const vb::Variant& vBookmark) { add(m_merk, sStr, vBookmark); }
    void AddMess(const QString& sStr, const vb::Variant& vBookmark) { add(m_mess, sStr, vBookmark); }
    void ClearMerk() { clear(m_merk); }
    void ClearMess() { clear(m_mess); }
    int16_t AnzMerk() const { return m_merk.count; }
    int16_t AnzMess() const { return m_mess.count; }
    /// Upper bound of the line arrays (10, growing by 10).
    int16_t merkCapacity() const { return m_merk.capacity; }
    int16_t messCapacity() const { return m_mess.capacity; }

    /// The header values; an empty list is made on first use.
    common::csvSep& Kopfdaten();
    void setKopfdaten(common::csvSep list) { m_kopf = std::move(list); }

private:
    struct Lines {
        std::vector<std::shared_ptr<Zeile>> items;
        int16_t count = 0;
        int16_t capacity = 10;
    };
    static std::shared_ptr<Zeile> at(const Lines& l, int16_t i);
    static void add(Lines& l, const QString& s, const vb::Variant& bookmark);
    static void clear(Lines& l);

    std::optional<common::csvSep> m_kopf;
    Lines m_merk;
    Lines m_mess;
};

/// One column transfer mapping between two grids.
struct Normal {
    int16_t QuellGrid = 0;
    int16_t ZielGrid = 0;
    int16_t QuellSpalte = 0;
    vb::Variant ZielSpalte;  ///< a number; readers convert it to Integer
};

/// The scroll-bar geometry of one page (twips).
struct clsScroll {
    int32_t m_lScrHorValue = 0;
    int32_t m_lScrVertValue = 0;
    int16_t m_nPage = 0;
    bool m_bScrHorVisible = false;
    bool m_bScrVertVisible = false;
    int32_t m_lScrVertLeft = 0;
    int32_t m_lScrVertTop = 0;
    int32_t m_lScrVertWidth = 0;
    int32_t m_lScrVertHeight = 0;
    int32_t m_lScrHorLeft = 0;
    int32_t m_lScrHorTop = 0;
    int32_t m_lScrHorWidth = 0;
    int32_t m_lScrHorHeight = 0;
};

}  // namespace zarp::mask
