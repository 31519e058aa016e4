/*
 * Loads language tables from text files on first request and keeps them for later lookups. A
 * request for a language reads and parses its file from the registered folder under one lock. The
 * outcome, a table or its absence, is kept until a folder is registered again.
 */
#include "reportlib/foundation/StringTable.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace zarp::foundation {

namespace {

struct Registry {
    std::mutex mutex;
    QString folder;
    std::map<int, std::unique_ptr<StringTableLanguage>> loaded;  // null = absent
};

// Built on first use, so a registration from another source file's static constructor finds it
// ready.
Registry& registry()
{
    static Registry r;
    return r;
}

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
    // Negative numbers must go first: -5 / 16 is 0 in C++ and would pass as block 0. Number 35
    // lies in block 2, so a table listing only 32 answers it with an empty text.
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
        // A line without a tab, or with nothing before it, leaves ok false and fails below.
        const int nr = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        QString text;
        if (!ok || nr < 0 || nr > 65535 || out.texts.contains(nr) || !unescape(line.mid(tab + 1), text)) {
            if (badLine)
                *badLine = lineNo;
            out = {};
            return false;
        }
        out.texts.insert(nr, text);
        out.blocks.insert(nr / 16);
    }
    return true;
}

void registerStringTables(const QString& resourceFolder)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.folder = resourceFolder;
    // Destroys the tables, so pointers handed out by stringTableLanguage end here.
    r.loaded.clear();
}

QString stringTableFolder()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.folder;
}

std::vector<int> stringTableLanguages()
{
    const QString folder = stringTableFolder();
    std::vector<int> langs;
    if (folder.isEmpty())
        return langs;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QString& f : files) {
        bool ok = false;
        const int lang = QStringView(f).chopped(4).toInt(&ok);
        if (ok)
            langs.push_back(lang);
    }
    // File names sort as text, which puts 1031 before 7; callers get numeric order.
    std::sort(langs.begin(), langs.end());
    return langs;
}

const StringTableLanguage* stringTableLanguage(int lang)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.loaded.find(lang);
    if (it == r.loaded.end()) {
        std::unique_ptr<StringTableLanguage> table;
        // Reads r.folder directly, since stringTableFolder would lock the same non-recursive mutex
        // again.
        QFile f(r.folder + u'/' + QString::number(lang) + QStringLiteral(".txt"));
        if (!r.folder.isEmpty() && f.open(QIODevice::ReadOnly)) {
            table = std::make_unique<StringTableLanguage>();
            if (!parseStringTable(QString::fromUtf8(f.readAll()), *table))
                table.reset();
        }
        // An absent or malformed file is stored as null, so it is not read again on the next
        // request.
        it = r.loaded.emplace(lang, std::move(table)).first;
    }
    return it->second.get();
}

}  // namespace zarp::foundation
