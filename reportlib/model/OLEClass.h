#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::model {

/// The attachment list of an open report: a path (or document-management
/// or HTTP link text) and a display alias per attachment. Texts only: no
/// file is opened, copied or deleted here.
class OLEClass {
public:
    /// Most attachments a report holds: their count is a 16-bit number.
    static constexpr int16_t kMaxItems = 32767;

    /// Empties the list; while the attachments dialog confirms
    /// (AnlagenDialogOK) with document-management or upload links in use,
    /// the "(DMS) " and "(HTTP) " links stay.
    void Clear();
    /// Removes the first attachment whose path equals sStr exactly.
    void DelOLE(const QString& sStr);
    /// Appends an attachment (alias = path when sStrAlias is empty); a path
    /// already present (compared as the file system compares names) is not
    /// added again unless
    /// document-management links are in use. Beyond kMaxItems nothing is
    /// added.
    void AddOLE(const QString& sStr, const QString& sStrAlias);
    /// Alias and path of attachment n (1-based); n = Count() + 1 gives the
    /// empty tail, other n outside 1..Count() throw vb::VbError 9.
    QString OLEItemAlias(int n) const;
    QString OLEItem(int n) const;
    int16_t Count() const { return static_cast<int16_t>(m_paths.size() - 1); }

private:
    // Both lists end with one empty tail slot.
    QStringList m_paths{QString()};
    QStringList m_aliases{QString()};
    // How often each path (as PathHelper::fileNameKey gives it) is in the
    // list: a report file may bring thousands, and each one is checked
    // against all before it.
    QHash<QString, int> m_keys;
    void forget(const QString& path);
};

}  // namespace zarp::model
