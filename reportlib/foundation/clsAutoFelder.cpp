/*
 * Keeps a "$"-separated text as a list of field symbols beside a trigger word and answers index
 * lookups without running out of range.
 */
#include "reportlib/foundation/clsAutoFelder.h"

namespace zarp::foundation {

QString clsAutoFelder::GetAutoSym(int16_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_felder.size() ? m_felder.at(iIndex) : QString();
}

void clsAutoFelder::SetAutoFelder(const QString& sStr)
{
    m_felder = (sStr + u'$').split(u'$');
    m_felder.removeLast();
}

void clsAutoFelder::Clear()
{
    m_felder.clear();
    m_strAutoSym.clear();
}

}  // namespace zarp::foundation
