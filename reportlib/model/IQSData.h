#pragma once

#include <QString>

#include <optional>

namespace zarp::model {

/// One row of the IQS mapping table that a host passes to the report control.
struct IQSData {
    QString m_sIQS_Tag;        ///< element name in the IQS file
    QString m_sHx_Symantik;    ///< report symbol the element maps to
    QString m_sDatenTyp;       ///< "char", "date" or "float"
    QString m_sLaenge;
    QString m_sMussKann;       ///< holds "muss" (mandatory), "mehrfach" (repeatable)
    QString m_sEbene;          ///< dotted level path such as "1.127.35"
    QString m_sValue;          ///< fixed value, used when not empty
    QString m_sBeschreibung;

    /// Empties all eight fields.
    void Clear() { *this = IQSData(); }

    /// The row of a host text: fields 1 to 8 of the text split at "#"
    /// (field 0 unused); nothing for texts of fewer than nine fields.
    static std::optional<IQSData> fromHostText(const QString& text);
};

}  // namespace zarp::model
