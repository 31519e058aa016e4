/*
 * Decides from recorded field values whether an area may be locked. SetPlichtFelder must run
 * first, because it sizes the value lists that SetFeld fills and CheckSperre reads. An empty value
 * means "not filled" throughout.
 */
#include "reportlib/foundation/clsSperrBereiche.h"

namespace zarp::foundation {

namespace {
bool isGroup(const QString& entry) { return entry.contains(u':'); }
}  // namespace

void clsSperrBereiche::SetPlichtFelder(const QString& sStr)
{
    m_pflicht = (sStr + u'$').split(u'$');
    m_pflicht.removeLast();
    // m_werte runs parallel to m_pflicht, index for index; the slot of a group entry stays empty,
    // as group values live in m_gruppenWerte.
    m_werte = QStringList(m_pflicht.size(), QString());
    m_gruppe.clear();
    m_gruppenWerte.clear();
    for (const QString& entry : std::as_const(m_pflicht)) {
        if (isGroup(entry)) {
            m_gruppe = (entry + u':').split(u':');
            m_gruppe.removeLast();
            // The extra last slot is never written, since SetFeld indexes by member position, so
            // it cannot fulfil the group.
            m_gruppenWerte = QStringList(m_gruppe.size() + 1, QString());
            break;
        }
    }
}

void clsSperrBereiche::Clear()
{
    for (QString& w : m_werte)
        w.clear();
    m_bGesperrt = false;
}

bool clsSperrBereiche::CheckSperre() const
{
    bool result = true;
    for (qsizetype i = 0; i < m_pflicht.size(); ++i) {
        if (isGroup(m_pflicht.at(i))) {
            for (const QString& w : m_gruppenWerte)
                if (!w.isEmpty())
                    return true;
            // An unfilled group keeps the area unlockable; plain entries
            // after it can still stop the walk, never make it true.
            result = false;
        } else if (m_werte.at(i).isEmpty()) {
            return false;
        }
    }
    return result;
}

void clsSperrBereiche::SetFeld(const QString& sFeld, const QString& sValue)
{
    for (qsizetype i = 0; i < m_pflicht.size(); ++i) {
        const QString& entry = m_pflicht.at(i);
        if (isGroup(entry)) {
            const qsizetype k = m_gruppe.indexOf(sFeld);
            // No return here: the same field may also stand as a plain entry further on.
            if (k >= 0)
                m_gruppenWerte[k] = sValue == u"nein" ? QString() : sValue;
        } else if (entry == sFeld) {
            m_werte[i] = sValue;
            return;
        }
    }
}

}  // namespace zarp::foundation
