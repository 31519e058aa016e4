/*
 * Keeps attachment paths and aliases in two parallel lists, each closed by an empty slot that the
 * next attachment fills. A hash counts the paths by file name key, so the duplicate check needs no
 * search through the list. Each change must touch both lists and the hash together.
 */
#include "reportlib/model/OLEClass.h"

#include "platform/text/PathHelper.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"

namespace zarp::model {

void OLEClass::Clear()
{
    const auto& state = foundation::lib<foundation::HostModes>();
    QStringList paths;
    QStringList aliases;
    if (foundation::lib<foundation::DialogMemory>().AnlagenDialogOK && (state.DMSModus || state.UploadModus)) {
        // The dialog re-adds the file attachments itself; the links it does
        // not list must survive.
        for (qsizetype i = 0; i + 1 < m_paths.size(); ++i) {
            const QString& alias = m_aliases.at(i);
            if (alias.startsWith(u"(DMS) ") || alias.startsWith(u"(HTTP) ")) {
                paths << m_paths.at(i);
                aliases << alias;
            }
        }
    }
    // The loop above left out the old tail, so a new one closes the kept links.
    paths << QString();
    aliases << QString();
    m_paths = paths;
    m_aliases = aliases;
    // Counted afresh from the kept paths, leaving out the tail.
    m_keys.clear();
    for (qsizetype i = 0; i + 1 < m_paths.size(); ++i)
        ++m_keys[platform::PathHelper::fileNameKey(m_paths.at(i))];
}

void OLEClass::forget(const QString& path)
{
    const auto it = m_keys.find(platform::PathHelper::fileNameKey(path));
    // A path can be listed twice in DMSModus; removing one lowers its count from 2 to 1, and the
    // key stays known.
    if (it != m_keys.end() && --it.value() <= 0)
        m_keys.erase(it);
}

void OLEClass::DelOLE(const QString& sStr)
{
    for (qsizetype i = 0; i + 1 < m_paths.size(); ++i) {
        if (m_paths.at(i) == sStr) {
            forget(m_paths.at(i));
            m_paths.removeAt(i);
            m_aliases.removeAt(i);
            return;
        }
    }
}

void OLEClass::AddOLE(const QString& sStr, const QString& sStrAlias)
{
    // Two paths that differ only in case are two files on this platform,
    // and each must be attached.
    const QString key = platform::PathHelper::fileNameKey(sStr);
    if (!foundation::lib<foundation::HostModes>().DMSModus && m_keys.contains(key))
        return;
    if (Count() >= kMaxItems)
        return;
    ++m_keys[key];
    // Fills the tail and appends a new one: adding "a" to an empty list gives {"a", ""}, with
    // Count() 1.
    m_paths.last() = sStr;
    m_paths << QString();
    m_aliases.last() = sStrAlias.isEmpty() ? sStr : sStrAlias;
    m_aliases << QString();
}

QString OLEClass::OLEItemAlias(int n) const
{
    if (n < 1 || n > m_aliases.size())
        throw vb::VbError::subscript();
    return m_aliases.at(n - 1);
}

QString OLEClass::OLEItem(int n) const
{
    // The size includes the tail, so Count() + 1 is still accepted.
    if (n < 1 || n > m_paths.size())
        throw vb::VbError::subscript();
    return m_paths.at(n - 1);
}

}  // namespace zarp::model
