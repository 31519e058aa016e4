#pragma once

#include <QString>

namespace zarp::foundation {

/// Read and write rights of one field, or of one lock area (pseudo field
/// "bereich" followed by the area number). Rights strings read
/// "<field>$read:write"; only the lower-case words "read" and "write" count.
class clsRechte {
public:
    bool m_bRead = false;
    bool m_bwrite = false;
    QString m_strField;

    /// "write" gives the write right, "read" the read right, anything else false.
    bool CheckRight(const QString& strRight) const;
    /// Grants the rights named after the first "$"; rights not named stay as
    /// they were. A string without "$" changes nothing.
    void SetRights(const QString& strRights);
    /// As SetRights, and the field becomes the text before the first "$".
    void AddRights(const QString& strRights);

    bool GetRead() const { return m_bRead; }
    void SetRead(bool bRead) { m_bRead = bRead; }
    bool GetWrite() const { return m_bwrite; }
    void SetWrite(bool bWrite) { m_bwrite = bWrite; }
    QString GetField() const { return m_strField; }
    void SetField(const QString& strField) { m_strField = strField; }

private:
    bool applyRights(const QString& strRights, bool setField);
};

}  // namespace zarp::foundation
