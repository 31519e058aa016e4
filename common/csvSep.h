#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::common {

/// The list type of the report library: text items split from and joined to
/// one text with a separator ("^" unless set). Lists of the system end with
/// the separator, so their last item is empty and Count() (the upper index)
/// equals the number of meaningful items; writing at index Count() appends.
class csvSep {
public:
    /// A new list has one empty item (Count() 0) and the separator "^".
    csvSep() = default;

    /// Upper index of the items (-1 when there is none). Throws vb::VbError 6
    /// when it does not fit 16 bits (more than 32,768 items).
    int16_t Count() const;
    /// Resizes to the indices 0..n keeping existing items; new items are
    /// empty. A negative n throws vb::VbError 9.
    void setCount(int16_t n);

    /// Item at index; the empty text outside 0..Count().
    QString varis(int16_t index) const;
    /// Stores value at index; at or beyond Count() the list first grows to
    /// index + 1, so one empty item stays after the written one. A negative
    /// index stores nothing (but grows an itemless list to one empty item);
    /// index 32,767 cannot be written.
    void setVaris(int16_t index, const QString& value);

    /// The items joined by the separator, none at either end.
    QString quellstring() const;
    /// Replaces all items by the parts of text split at the separator
    /// (case-sensitive, empty parts kept); the empty text gives no item, an
    /// empty separator one item.
    void setQuellstring(const QString& text);

    QString trenner() const { return m_trenner; }
    /// Sets the separator; the items are not split again.
    void setTrenner(const QString& trenner) { m_trenner = trenner; }

    /// All items (Count() + 1 of them), for callers that need no 16-bit limits.
    const QStringList& items() const { return m_items; }

private:
    QStringList m_items{QString()};
    QString m_trenner = QStringLiteral("^");
};

}  // namespace zarp::common
