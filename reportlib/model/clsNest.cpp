/*
 * Collects a nest's sample values in the order added and returns them singly or as one text.
 */
#include "reportlib/model/clsNest.h"

#include "platform/vb/VbError.h"

namespace zarp::model {

void clsNest::setIstWert(const QString& value) { m_values.push_back(clsStichprobeWert{value}); }

QString clsNest::getIstWert(int16_t nr) const
{
    if (nr < 0 || size_t(nr) > m_values.size())
        throw vb::VbError::subscript();
    // With two values, nr 2 gives the empty text and nr 3 throws above.
    return size_t(nr) == m_values.size() ? QString() : m_values[size_t(nr)].Istwert;
}

QString clsNest::getNestWerte() const
{
    QString out;
    for (const clsStichprobeWert& v : m_values)
        out += v.Istwert + u' ';
    return out;
}

}  // namespace zarp::model
