#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::values {

/// The rating parts of one characteristic's values in the all-characteristics
/// entry: element j is the part from the first "°" on behind value j.
class MerkmalBewertung {
public:
    int16_t spaltenindex = 0;

    /// The element at spaltenindex; an index outside the array fails (std::out_of_range).
    QString TransArrayBewertung() const { return m_items.at(spaltenindex); }
    void setTransArrayBewertung(const QString& s) { m_items[spaltenindex] = s; }
    int16_t uboundTransArrayBewertung() const { return int16_t(m_items.size() - 1); }
    /// Resizes to 0 .. spaltenindex, keeping the values.
    void redimTransArrayBewertung()
    {
        while (m_items.size() > spaltenindex + 1)
            m_items.removeLast();
        while (m_items.size() < spaltenindex + 1)
            m_items.append(QString());
    }

    /// Element j, or nothing outside the array.
    QString at(int j) const { return m_items.value(j); }
    void set(int j, const QString& s)
    {
        spaltenindex = int16_t(j);
        if (uboundTransArrayBewertung() < j)
            redimTransArrayBewertung();
        setTransArrayBewertung(s);
    }

private:
    QStringList m_items{QString()};
};

}  // namespace zarp::values
