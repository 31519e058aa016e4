#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::foundation {

/// One lock area of a report type (a BER= line of the mask file): header
/// fields that are locked and unlocked as a whole, in area order. The area
/// records the values of its mandatory fields and tells whether it may be
/// locked.
///
/// Mandatory list: entries separated by "$". A plain entry is a field that
/// must have a value; an entry with ":" is a group of fields of which one
/// must have a value. The first group entry defines the group; every further
/// group entry is evaluated against that same group.
class clsSperrBereiche {
public:
    int16_t m_iIndex = 0;
    QString m_strBereichsName;
    bool m_bGesperrt = false;

    /// Sets the mandatory list and empties all recorded values.
    void SetPlichtFelder(const QString& sStr);
    /// Empties the recorded values of the plain entries and unlocks the area;
    /// the group's values stay.
    void Clear();
    /// True when the area may be locked: every plain entry before the group
    /// has a value and a group member has one; without a group, every plain
    /// entry has a value.
    bool CheckSperre() const;
    /// Records the value of a mandatory field or group member (exact names).
    /// A group member set to "nein" counts as empty; a plain field keeps "nein".
    void SetFeld(const QString& sFeld, const QString& sValue);

private:
    QStringList m_pflicht;
    QStringList m_werte;
    QStringList m_gruppe;
    QStringList m_gruppenWerte;
};

}  // namespace zarp::foundation
