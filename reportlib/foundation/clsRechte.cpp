/*
 * Parses rights strings into two flags that CheckRight later answers by word; SetRights and
 * AddRights share one parser and differ only in whether the field name is stored.
 */
#include "reportlib/foundation/clsRechte.h"

#include <QStringList>

namespace zarp::foundation {

bool clsRechte::CheckRight(const QString& strRight) const
{
    if (strRight == u"write")
        return m_bwrite;
    if (strRight == u"read")
        return m_bRead;
    return false;
}

void clsRechte::SetRights(const QString& strRights) { applyRights(strRights, false); }

void clsRechte::AddRights(const QString& strRights) { applyRights(strRights, true); }

bool clsRechte::applyRights(const QString& strRights, bool setField)
{
    const QStringList parts = strRights.split(u'$');
    // Only the first two parts are used: "f$read:write$x" sets both flags and ignores "x".
    if (parts.size() < 2)
        return false;
    if (setField)
        m_strField = parts.at(0);
    // Rights are only ever granted here: a later string never takes one back.
    for (const QString& word : parts.at(1).split(u':')) {
        if (word == u"read")
            m_bRead = true;
        else if (word == u"write")
            m_bwrite = true;
    }
    return true;
}

}  // namespace zarp::foundation
