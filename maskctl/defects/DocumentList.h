#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask::defects {

/// The document list of the defect history, headless: the documents that
/// the record in the embedded mask names in its ten document fields, and
/// the opening of one of them with the user's viewer program.
class DocumentList {
public:
    static constexpr int kFields = 10;
    /// The symbol of document field i (0 to 9).
    static QString fieldSymbol(int i);

    /// Lists the non-empty values of the document fields in field order;
    /// the list shows when it holds one. An empty list keeps its visibility.
    void fill(const std::function<QString(const QString& sym)>& fieldValue);

    /// Opens a document and hides the list. The viewer of the user's
    /// setting gets the path as its one argument (never a command line, so
    /// blanks and quotes in the path stay in it); without the setting the
    /// desktop opens the document; an empty setting only asks for a viewer.
    void open(const QString& path, platform::Prompter& prompter);

    const QStringList& entries() const { return m_entries; }
    bool visible() const { return m_visible; }
    /// Counts the changes of the entries, for views that copy them.
    int revision() const { return m_revision; }

private:
    QStringList m_entries;
    bool m_visible = false;
    int m_revision = 0;
};

}  // namespace zarp::mask::defects
