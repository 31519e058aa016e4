#include "reportlib/model/OLEClass.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"

namespace zarp::model {

void OLEClass::Clear()
{
    const auto& state = foundation::lib().MessModule;
    QStringList paths;
    QStringList aliases;
    if (state.AnlagenDialogOK && (state.DMSModus || state.UploadModus)) {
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
    paths << QString();
    aliases << QString();
    m_paths = paths;
    m_aliases = aliases;
}

void OLEClass::DelOLE(const QString& sStr)
{
    for (qsizetype i = 0; i + 1 < m_paths.size(); ++i) {
        if (m_paths.at(i) == sStr) {
            m_paths.removeAt(i);
            m_aliases.removeAt(i);
            return;
        }
    }
}

void OLEClass::AddOLE(const QString& sStr, const QString& sStrAlias)
{
    if (!foundation::lib().MessModule.DMSModus) {
        const QString wanted = sStr.toLower();
        for (qsizetype i = 0; i + 1 < m_paths.size(); ++i)
            if (m_paths.at(i).toLower() == wanted)
                return;
    }
    if (m_paths.size() > 32767)
        return;  // the count is a 16-bit number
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
    if (n < 1 || n > m_paths.size())
        throw vb::VbError::subscript();
    return m_paths.at(n - 1);
}

}  // namespace zarp::model
