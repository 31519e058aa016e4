#pragma once

#include <QString>
#include <QStringList>

namespace zarp::host {

/// The five report files opened last, most recent first, kept in the
/// machine store under "SOFTWARE\Tarvenwerk\ZARP Varir-Edition\zuletzt1"
/// to "...\zuletzt5" (value "Path"). Each entry's caption is its number, a
/// blank and the path; the store holds the caption as shown.
class RecentFiles {
public:
    static constexpr int kMaxEntries = 5;

    /// The registry key of entry n (1-based).
    static QString keyOf(int n);

    /// Reads the entries from entry 1 upward, stopping at the first empty one.
    void restore();
    /// Puts a path at the top: an entry already holding it moves to the front,
    /// the others keep their order behind it, a sixth drops out. Stores the
    /// entries whose caption changed, in order 1 upward. Paths compare
    /// exactly, in their case.
    void UpdateRecentFiles(const QString& path);

    /// Captions of the entries in use ("1 /path/a.bfr", ...).
    const QStringList& captions() const { return m_captions; }
    /// The path of a caption (without the number and the blank).
    static QString pathOf(const QString& caption) { return caption.mid(2); }

private:
    QStringList m_captions;
};

}  // namespace zarp::host
