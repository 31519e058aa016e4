/*
 * Answers text lookups from one file per language, read on first demand, and falls back from
 * language to language. setSource names the folder and empties the cache; LadeResText then asks
 * language() for a parsed table and that table's text() for the entry. m_mutex guards the source
 * names and the cache, which owns the tables: a pointer from language() is valid until the next
 * setSource.
 */
#include "platform/text/StringTable.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace zarp::platform {

namespace {

bool unescape(QStringView in, QString& out)
{
    out.clear();
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        // Stepping onto the escaped character consumes it, so two backslashes followed by n give a
        // backslash and an n, not a line feed. A lone backslash at the end is an error.
        if (++i >= in.size())
            return false;
        switch (in[i].unicode()) {
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case '\\': out += u'\\'; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QString> StringTableLanguage::text(int nId) const
{
    // Negative numbers need their own test: -5 / 16 is 0, so they would otherwise be answered from
    // block 0.
    if (nId < 0 || !blocks.contains(nId / 16))
        return std::nullopt;
    return texts.value(nId);
}

bool parseStringTable(const QString& content, StringTableLanguage& out, int* badLine)
{
    out = {};
    const QStringView all(content);
    int lineNo = 0;
    for (QStringView line : all.split(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const int nr = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        QString text;
        // Without a tab, or with one in first place, ok is still false and the line is refused. So
        // is a number listed twice. Further tabs after the first belong to the text.
        if (!ok || nr < 0 || nr > 65535 || out.texts.contains(nr) || !unescape(line.mid(tab + 1), text)) {
            if (badLine)
                *badLine = lineNo;
            // Lines already accepted are dropped too, so a failed read leaves no partial table.
            out = {};
            return false;
        }
        out.texts.insert(nr, text);
        out.blocks.insert(nr / 16);
    }
    return true;
}

void StringTable::setSource(const QString& library, const QString& folder)
{
    std::lock_guard lock(m_mutex);
    m_library = library;
    m_folder = folder;
    m_loaded.clear();
    m_generation.fetch_add(1, std::memory_order_relaxed);
}

QString StringTable::library() const
{
    std::lock_guard lock(m_mutex);
    return m_library;
}

QString StringTable::folder() const
{
    std::lock_guard lock(m_mutex);
    return m_folder;
}

std::vector<int> StringTable::languages() const
{
    const QString dir = folder();
    std::vector<int> langs;
    if (dir.isEmpty())
        return langs;
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QString& f : files) {
        bool ok = false;
        const int lang = QStringView(f).chopped(4).toInt(&ok);
        if (ok)
            langs.push_back(lang);
    }
    // The folder lists names as strings, where "1033" comes before "7"; sorting the numbers puts 7
    // first.
    std::sort(langs.begin(), langs.end());
    return langs;
}

// The lock is held while the file is read, so threads asking for the same language parse it once.
// A missing or malformed file is remembered as null and not tried again until setSource clears the
// cache.
const StringTableLanguage* StringTable::language(int lang) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_loaded.find(lang);
    if (it == m_loaded.end()) {
        std::unique_ptr<StringTableLanguage> table;
        QFile f(m_folder + u'/' + QString::number(lang) + QStringLiteral(".txt"));
        if (!m_folder.isEmpty() && f.open(QIODevice::ReadOnly)) {
            table = std::make_unique<StringTableLanguage>();
            if (!parseStringTable(QString::fromUtf8(f.readAll()), *table))
                table.reset();
        }
        it = m_loaded.emplace(lang, std::move(table)).first;
    }
    return it->second.get();
}

QString StringTable::LadeResText(int32_t nLang, int32_t nId) const
{
    // For example 0x10409 & 0xFFFF is 0x0409, language 1033.
    if (const StringTableLanguage* table = language(nLang & 0xFFFF)) {
        if (auto text = table->text(nId))
            return *text;
    }
    // Any fixed order of the other languages will do for the callers;
    // English comes first as the one every table has.
    if (const StringTableLanguage* table = language(kDefaultLanguage)) {
        if (auto text = table->text(nId))
            return *text;
    }
    // This also passes the languages tried above; they come from the cache and again have no
    // answer.
    for (int lang : languages()) {
        if (const StringTableLanguage* table = language(lang)) {
            if (auto text = table->text(nId))
                return *text;
        }
    }
    throw vb::VbError(326, QStringLiteral("Resource with identifier '%1' not found").arg(nId));
}

}  // namespace zarp::platform
