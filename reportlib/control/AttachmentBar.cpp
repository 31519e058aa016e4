/*
 * Keeps the entries of the attachment menu as pairs of key and text, and finds, numbers and
 * removes them by taking those strings apart. The number stands in both strings, so adding and
 * rebuilding write the two together. Entries for HTTP links carry the ";"-separated link inside
 * the key, which is where removal and alias building look for its fields.
 */
#include "reportlib/control/AttachmentBar.h"

#include "platform/text/ResourceModule.h"
#include "reportlib/model/OLEClass.h"

#include <algorithm>

namespace zarp::control {

namespace {

constexpr int kAliasLength = 100;
constexpr int kTextAttachment = 2168;
constexpr int kTextDocuments = 2188;
constexpr int kTextDocument = 2190;

QString keyFor(int n, const QString& attachment) { return QStringLiteral("OLELINK_") + QString::number(n) + u'_' + attachment; }

QString shownOf(const QString& text)
{
    // "3) plan.pdf" gives "plan.pdf". Only the first ") " separates, so a later one stays part of
    // the display text.
    const qsizetype p = text.indexOf(QStringLiteral(") "));
    return p < 0 ? QString() : text.mid(p + 2);
}

}  // namespace

int AttachmentBar::numberOf(const QString& key)
{
    if (!key.startsWith(u"OLELINK_"))
        return 0;
    // The prefix is 8 characters long, so the number starts at index 8: in "OLELINK_12_a.pdf" the
    // next "_" is at 10 and the two characters between give 12. Digits that do not parse give 0.
    const qsizetype end = key.indexOf(u'_', 8);
    return end < 0 ? 0 : key.mid(8, end - 8).toInt();
}

QString AttachmentBar::attachmentOf(const QString& key)
{
    // Only the first two "_" count, so "OLELINK_3_my_plan.pdf" gives "my_plan.pdf".
    const qsizetype first = key.indexOf(u'_');
    const qsizetype second = first < 0 ? -1 : key.indexOf(u'_', first + 1);
    return second < 0 ? QString() : key.mid(second + 1);
}

int AttachmentBar::nextNumber() const
{
    // Keys without a number count as 0, so an empty menu starts at 1. Entries 1 and 3 give 4, and
    // the gap is not filled.
    int highest = 0;
    for (const Entry& e : m_entries)
        highest = std::max(highest, numberOf(e.key));
    return highest + 1;
}

int AttachmentBar::add(const QString& attachment, const QString& shown)
{
    const int n = nextNumber();
    m_entries.push_back({keyFor(n, attachment), QString::number(n) + QStringLiteral(") ") + shown});
    return n;
}

void AttachmentBar::addKeyed(const QString& key, const QString& text) { m_entries.push_back({key, text}); }

void AttachmentBar::rebuild(const model::OLEClass& list)
{
    // Numbers follow the list position again, so gaps left by removals close here.
    m_entries.clear();
    for (int i = 1; i <= list.Count(); ++i) {
        const QString item = list.OLEItem(i);
        m_entries.push_back({keyFor(i, item), QString::number(i) + QStringLiteral(") ") + item});
    }
}

bool AttachmentBar::removeShown(const QString& text)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (shownOf(it->text) == text) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

QString AttachmentBar::removeHttp(const QString& id)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!it->text.contains(QStringLiteral(") ")))
            continue;
        const QStringList fields = it->key.split(u';');
        if (fields.size() >= 3 && fields.at(1) == id) {
            // The link's first field is one character, standing right before the first ";". The
            // key "OLELINK_4_1;77;plan.pdf" gives the link "1;77;plan.pdf".
            const qsizetype semi = it->key.indexOf(u';');
            // Copied before the erase, which invalidates the iterator and its key.
            const QString link = it->key.mid(std::max<qsizetype>(0, semi - 1));
            m_entries.erase(it);
            return link;
        }
    }
    return {};
}

QString AttachmentBar::httpAlias(const QString& link) const
{
    const QStringList fields = link.split(u';');
    const bool full = fields.size() >= 5;
    const QString name = full ? fields.at(2) : link;
    QString alias = full ? (QStringLiteral("(HTTP) ") + name).left(kAliasLength) : link.left(kAliasLength);
    int same = 0;
    for (const Entry& e : m_entries) {
        // The key's prefix holds no ";", so field 2 of the key is also field 2 of the link.
        const QStringList keyFields = e.key.split(u';');
        if (e.text.contains(QStringLiteral(") ")) && keyFields.size() >= 3 && keyFields.at(2) == name)
            ++same;
    }
    // With one entry of that name present the alias ends in " (2)". The suffix comes after the
    // cut, so it is never cut off itself but can take the alias past 100 characters.
    if (same > 0)
        alias += QStringLiteral(" (") + QString::number(same + 1) + u')';
    return alias;
}

QString AttachmentBar::labelCaption(int count)
{
    using platform::ResourceModule::ResText;
    // A count of 0 takes the same text as 1.
    return ResText(kTextAttachment) + QStringLiteral(": ") + QString::number(count) + QStringLiteral("  ") +
           ResText(count < 2 ? kTextDocument : kTextDocuments);
}

}  // namespace zarp::control
