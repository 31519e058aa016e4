#include "common/csvSep.h"

#include "platform/vb/VbError.h"

namespace zarp::common {

int16_t csvSep::Count() const
{
    const qsizetype upper = m_items.size() - 1;
    if (upper > 32767)
        throw vb::VbError::overflow();
    return static_cast<int16_t>(upper);
}

void csvSep::setCount(int16_t n)
{
    if (n < 0)
        throw vb::VbError::subscript();
    m_items.resize(qsizetype(n) + 1);
}

QString csvSep::varis(int16_t index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : QString();
}

void csvSep::setVaris(int16_t index, const QString& value)
{
    const qsizetype upper = m_items.size() - 1;
    if (index >= upper) {
        // The new upper bound index + 1 is a 16-bit value: index 32,767
        // cannot grow the list and stores nothing.
        if (index == 32767)
            return;
        m_items.resize(qsizetype(index) + 2);
    }
    if (index >= 0)
        m_items[index] = value;
}

QString csvSep::quellstring() const { return m_items.join(m_trenner); }

void csvSep::setQuellstring(const QString& text)
{
    m_items.clear();
    if (text.isEmpty())
        return;
    if (m_trenner.isEmpty()) {
        m_items << text;
        return;
    }
    if (m_trenner.size() != 1) {
        m_items = text.split(m_trenner, Qt::KeepEmptyParts, Qt::CaseSensitive);
        return;
    }
    // A one-character separator, the usual case: one pass to count the items,
    // one to cut them, as QString::split cuts them (empty parts empty, not null).
    const char16_t sep = m_trenner.at(0).unicode();
    const char16_t* p = QStringView(text).utf16();
    const qsizetype n = text.size();
    qsizetype count = 1;
    for (qsizetype i = 0; i < n; ++i)
        count += p[i] == sep;
    m_items.reserve(count);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == sep) {
            m_items.append(QString(reinterpret_cast<const QChar*>(p + start), i - start));
            start = i + 1;
        }
    }
    m_items.append(QString(reinterpret_cast<const QChar*>(p + start), n - start));
}

}  // namespace zarp::common
