#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::foundation {

/// One automatic-field group of a mask file (AUTO_BLOCK= or AUTO_SAVE=): a
/// trigger word ("userlogin", "username", "department", "date") and the
/// field symbols the report control fills for it.
class clsAutoFelder {
public:
    QString m_strAutoSym;

    /// The number of field symbols (the loop bound of callers, despite the name).
    int16_t GetAutoSymUbound() const { return int16_t(m_felder.size()); }
    /// Field symbol iIndex (0-based); the empty text outside the list.
    QString GetAutoSym(int16_t iIndex) const;
    /// Field symbols from a "$"-separated list; the empty text gives one
    /// empty symbol, and a trailing "$" an empty last one.
    void SetAutoFelder(const QString& sStr);
    /// Empties the field list and the trigger word.
    void Clear();

private:
    QStringList m_felder;
};

}  // namespace zarp::foundation
