#include "maskctl/mask/Rek.h"

#include "platform/vb/VbError.h"

namespace zarp::mask {

void Zeile::setValString(const QString& s)
{
    m_valString = s;
    m_values.setQuellstring(s);
}

Rek::Rek()
{
    clear(m_merk);
    clear(m_mess);
}

common::csvSep& Rek::Kopfdaten()
{
    if (!m_kopf)
        m_kopf.emplace();
    return *m_kopf;
}

std::shared_ptr<Zeile> Rek::at(const Lines& l, int16_t i)
{
    if (i < 0 || i > l.capacity)
        throw vb::VbError::subscript();
    return l.items[size_t(i)];
}

void Rek::add(Lines& l, const QString& s, const vb::Variant& bookmark)
{
    auto z = std::make_shared<Zeile>();
    z->setValString(s);
    z->setBookmark(bookmark);
    l.items[size_t(l.count)] = std::move(z);
    ++l.count;
    // Grows as soon as the count reaches the capacity (the 10th line makes
    // room for 0..20), so one free position always follows the last line.
    if (l.count >= l.capacity) {
        l.capacity = int16_t(l.capacity + 10);
        l.items.resize(size_t(l.capacity) + 1);
    }
}

void Rek::clear(Lines& l)
{
    l.items.assign(11, nullptr);
    l.count = 0;
    l.capacity = 10;
}

}  // namespace zarp::mask
