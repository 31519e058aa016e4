#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace zarp::model {
class OLEClass;
}

namespace zarp::control {

/// The attachment bar of the report control without widgets: the entries
/// of the attachment toolbar's drop-down menu, the count label and the
/// view menu offered for a chosen attachment.
///
/// Entry keys are "OLELINK_" + number + "_" + attachment text; the text is
/// number + ") " + display text. A new entry is numbered one above the
/// highest number in use, so that removing an entry never leaves two
/// entries with one number.
class AttachmentBar {
public:
    struct Entry {
        QString key;
        QString text;
    };

    int count() const { return int(m_entries.size()); }
    /// Entry n, 1-based.
    const Entry& entry(int n) const { return m_entries.at(size_t(n - 1)); }
    const std::vector<Entry>& entries() const { return m_entries; }

    /// The number a new entry gets.
    int nextNumber() const;
    /// Appends an entry for an attachment text with its display text;
    /// answers its number.
    int add(const QString& attachment, const QString& shown);
    /// Appends an entry exactly as given (the report-file reader).
    void addKeyed(const QString& key, const QString& text);
    void clear() { m_entries.clear(); }
    /// Clears the menu and adds one entry per list item in list order, the
    /// text showing the attachment text.
    void rebuild(const model::OLEClass& list);
    /// Removes the first entry whose text after its first ") " equals text.
    bool removeShown(const QString& text);
    /// Removes the first HTTP entry whose key's ";"-field 1 is id; answers
    /// the link to drop from the list (from one character before the key's
    /// first ";" to its end), empty when none matched.
    QString removeHttp(const QString& id);

    /// The attachment text of a key: everything after its second "_".
    static QString attachmentOf(const QString& key);
    /// The number of a key ("OLELINK_<n>_..."); 0 when it has none.
    static int numberOf(const QString& key);
    /// Display alias of a link the host returned: "(HTTP) " + field 2, cut
    /// to 100 characters, with " (k)" when k-1 entries show that name;
    /// links of fewer than five ";"-fields show the link itself (cut).
    QString httpAlias(const QString& link) const;

    /// The count label: text 2168, ": ", count, two blanks, 2190 or 2188.
    static QString labelCaption(int count);

    // --- the view menu ---
    /// Entries 0 "Normal view", 1 "Full Screen View", 2 "&Print",
    /// 3 "Edit/Import CAD", 4 "View", 5 "Delete".
    struct ViewMenu {
        std::array<bool, 6> visible{};
        std::array<bool, 6> enabled{};
    };

private:
    std::vector<Entry> m_entries;
};

}  // namespace zarp::control
