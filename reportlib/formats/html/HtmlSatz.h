#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zarp::htmlexport {

class HtmlSeiten;

/// The HTML page set of a mail, written into one folder: the start page,
/// banner, navigation, cover sheet and one page per part report, each
/// under the name its links use, then the three pictures of the template
/// folder. The list it returns holds the pages in that order and the
/// pictures last.
///
/// When a page cannot be written, or a picture is missing, the pages it
/// wrote are deleted and message 2072 (with 2075 for missing templates)
/// ends it: nothing is left to be mailed.
class HtmlSatz {
public:
    /// folder: where the pages go (ending with "/" or not); partNames: the
    /// part reports' names, in their order.
    HtmlSatz(const HtmlSeiten& seiten, QString folder, QStringList partNames, QString id);

    /// Writes the set; nothing after a failure (the message was shown).
    /// An existing part-report page asks 2481 first; No leaves it out.
    std::optional<QStringList> schreiben();

private:
    void fehler(bool vorlagen, const QStringList& written) const;

    const HtmlSeiten& m_seiten;
    QString m_folder;
    QStringList m_partNames;
    QString m_id;
};

}  // namespace zarp::htmlexport
