/*
 * Compares each library's translated string tables with its English one and returns every
 * deviation as one line of text. auditStringTables walks the library folders below a root, loads
 * their tables through loadTable and hands the texts pair by pair to compareText. The marker names
 * come last, since they are compared between two libraries and both must be loaded by then. The
 * helpers append to one shared problem list and mostly carry on after a problem, so a single run
 * shows more than the first fault. A table that could not be loaded is left out of the comparisons
 * that need its texts.
 */
#include "StringTableAudit.h"

#include "platform/text/StringTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

namespace zarp::platform::testing {

namespace {

const QString kReportLibrary = QStringLiteral("hxzarp");
const QString kMaskLibrary = QStringLiteral("hxmenue");
// The reference language. In a library without a readable table of this number the texts are not
// compared, as there is nothing to hold them to.
constexpr int kEnglish = 1033;

// The 27 special-character markers: the report library's text number of a
// marker name and the mask library's text number of the same name. A report
// written under one library's names is read back under the other's, so the
// pairs must match in every language.
constexpr std::array<std::pair<int, int>, 27> kMarkerNames{{
    {2266, 1277}, {2267, 1278}, {2268, 1279}, {2269, 1280}, {2270, 1281}, {2271, 1282}, {2272, 1283},
    {2273, 1286}, {2275, 1284}, {2274, 1287}, {2276, 1285}, {2277, 1288}, {2278, 1289}, {2150, 1206},
    {2151, 1207}, {2152, 1208}, {2153, 1209}, {2154, 1212}, {2155, 1214}, {2156, 1213}, {2157, 1219},
    {2158, 1217}, {2159, 1218}, {2160, 1210}, {2161, 1211}, {2162, 1215}, {2163, 1216},
}};

// One file's result. ok stays false when the file could not be read, decoded or parsed, and texts
// must not be used then. A carriage return or an extra tab is reported without itself making
// loadTable return early.
struct LoadedTable {
    bool ok = false;
    StringTableLanguage texts;
};

using Library = std::map<int, LoadedTable>;

// Builds the position that begins a problem line: where("demo", 1031, 4) gives "demo/1031.txt text
// 4". A negative number leaves out the text part and names the file alone. The tests search for
// these exact strings.
QString where(const QString& library, int lang, int number = -1)
{
    QString s = library + u'/' + QString::number(lang) + QStringLiteral(".txt");
    if (number >= 0)
        s += QStringLiteral(" text ") + QString::number(number);
    return s;
}

// Well-formedness of the file as bytes: UTF-8, no carriage returns and no
// tab but the one after the number (the table escapes both).
LoadedTable loadTable(const QString& path, const QString& name, QStringList& problems)
{
    LoadedTable out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        problems << name + QStringLiteral(": cannot be read");
        return out;
    }
    const QByteArray bytes = f.readAll();
    // Stateless makes a sequence cut off at the end of the data count as an error; a decoder with
    // state would wait for the rest in a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString content = utf8.decode(bytes);
    // The decoder drops a leading byte order mark without an error, so the mark has to be looked
    // for in the bytes themselves.
    if (utf8.hasError() || bytes.startsWith("\xEF\xBB\xBF")) {
        problems << name + QStringLiteral(": not plain UTF-8");
        return out;
    }
    // Checked on the raw lines, before parsing turns escapes into real characters; afterwards an
    // escaped tab and a raw one would look alike. The reported line numbers start at one.
    const QStringList lines = content.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(u'\r'))
            problems << name + QStringLiteral(" line %1: carriage return").arg(i + 1);
        if (lines[i].count(u'\t') > 1)
            problems << name + QStringLiteral(" line %1: unescaped tab in the text").arg(i + 1);
    }
    int badLine = 0;
    if (!parseStringTable(content, out.texts, &badLine)) {
        problems << name + QStringLiteral(" line %1: malformed").arg(badLine);
        return out;
    }
    out.ok = true;
    return out;
}

// The ordered set makes missing and extra numbers come out in ascending order, whatever order the
// table is walked in.
std::set<int> numbersOf(const StringTableLanguage& t)
{
    std::set<int> n;
    for (auto it = t.texts.cbegin(); it != t.texts.cend(); ++it)
        n.insert(it.key());
    return n;
}

// Takes only markers written as a number between tildes: "Less ~2266~ than" gives "~2266~".
// Sorting lets a translation move its markers about, while repeats are kept, so a marker used
// twice in English must be used twice in the translation.
QStringList markersOf(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("~\\d+~"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// Compares one text with its English counterpart by what the program relies on, not by wording.
// Each difference gets its own line, so one text can yield several. A text that English leaves
// empty may have wording in the translation, as long as it brings no placeholder, accelerator,
// line break, tab or marker with it.
void compareText(const QString& library, int lang, int number, const QString& english, const QString& text,
                 QStringList& problems)
{
    const QString at = where(library, lang, number);
    // An empty translation would also differ in most of the counts below; returning here reports
    // it once.
    if (!english.isEmpty() && text.isEmpty()) {
        problems << at + QStringLiteral(": empty");
        return;
    }
    // Both lists are sorted, so "%s2, %s1" passes for "%s1, %s2": a translation may reorder
    // placeholders but not drop, add or change one.
    if (placeholdersOf(text) != placeholdersOf(english))
        problems << at + QStringLiteral(": placeholders %1 instead of %2")
                             .arg(placeholdersOf(text).join(u' '), placeholdersOf(english).join(u' '));
    if (acceleratorsOf(text) != acceleratorsOf(english))
        problems << at + QStringLiteral(": %1 accelerators instead of %2")
                             .arg(acceleratorsOf(text))
                             .arg(acceleratorsOf(english));
    // Parsing has already turned the escapes into real characters, so this counts the line breaks
    // a reader of the text would see.
    if (text.count(u'\n') != english.count(u'\n'))
        problems << at + QStringLiteral(": %1 line breaks instead of %2")
                             .arg(text.count(u'\n'))
                             .arg(english.count(u'\n'));
    if (text.count(u'\t') != english.count(u'\t'))
        problems << at + QStringLiteral(": %1 tabs instead of %2").arg(text.count(u'\t')).arg(english.count(u'\t'));
    if (markersOf(text) != markersOf(english))
        problems << at + QStringLiteral(": markers %1 instead of %2")
                             .arg(markersOf(text).join(u' '), markersOf(english).join(u' '));
}

// Marker names travel between tildes and inside "^"-separated lines.
void checkMarkerNames(const QString& library, int lang, const StringTableLanguage& t, bool report,
                      QStringList& problems)
{
    // Maps a name to the first text number that carried it.
    std::map<QString, int> seen;
    for (const auto& [reportNumber, maskNumber] : kMarkerNames) {
        const int number = report ? reportNumber : maskNumber;
        const QString at = where(library, lang, number);
        const QString name = t.texts.value(number);
        if (name.isEmpty()) {
            problems << at + QStringLiteral(": marker name missing");
            continue;
        }
        // Such a name is reported and still entered below, so that a duplicate of it is found as
        // well.
        if (name.contains(u'~') || name.contains(u'^'))
            problems << at + QStringLiteral(": marker name holds \"~\" or \"^\"");
        // emplace leaves an existing entry alone, so it->second is the earlier number: if texts
        // 1277 and 1278 are both "Sign 0", the problem stands at 1278 and points back to 1277.
        const auto [it, fresh] = seen.emplace(name, number);
        if (!fresh)
            problems << at + QStringLiteral(": marker name \"%1\" also names text %2").arg(name).arg(it->second);
    }
}

// Reads the languages off the file names: the last four characters, ".txt", are cut, so "1031.txt"
// gives 1031. A name that is not a number is passed over without a problem.
std::set<int> present(const QDir& dir)
{
    std::set<int> langs;
    for (const QString& file : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        bool ok = false;
        const int lang = QStringView(file).chopped(4).toInt(&ok);
        if (ok)
            langs.insert(lang);
    }
    return langs;
}

}  // namespace

// At most one digit belongs to a "%s", so "%s12" yields "%s1", whereas "%12" is taken whole. A "%"
// followed by neither, as in "50 %", counts as a placeholder of its own, and dropping it is
// therefore noticed.
QStringList placeholdersOf(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:s\\d?|\\d+)?"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// Reads from left to right and skips "&&" as a pair. "&&&Save" thus has one accelerator, the third
// sign; a single "&" at the very end counts too.
int acceleratorsOf(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'&')
            ++i;
        else
            ++n;
    }
    return n;
}

QStringList auditStringTables(const QString& root, const StringTableRules& rules)
{
    QStringList problems;
    const QDir top(root);
    const QStringList libraries = top.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A wrong or empty root would otherwise pass with nothing checked.
    if (libraries.isEmpty())
        problems << root + QStringLiteral(": no libraries");
    std::map<QString, Library> loaded;
    // The languages of each library that are held to English. loaded also has the tables that were
    // merely read for their form.
    std::map<QString, std::set<int>> checked;
    for (const QString& library : libraries) {
        const QDir dir(top.filePath(library));
        // A library's own entry replaces the default set; the two are not merged.
        const auto ruleIt = rules.languages.find(library);
        const std::set<int>& required = ruleIt != rules.languages.end() ? ruleIt->second : rules.defaultLanguages;
        const std::set<int> langs = present(dir);
        for (int lang : required) {
            if (!langs.count(lang))
                problems << where(library, lang) + QStringLiteral(": missing");
        }
        Library& tables = loaded[library];
        for (int lang : langs) {
            const bool wanted = required.count(lang) > 0;
            if (!wanted && rules.exactLanguages)
                problems << where(library, lang) + QStringLiteral(": language not expected here");
            // Loaded even when the language is not required, so that problems of form are reported
            // for every numbered table.
            tables[lang] = loadTable(dir.filePath(QString::number(lang) + QStringLiteral(".txt")),
                                     where(library, lang), problems);
            if (wanted || rules.exactLanguages)
                checked[library].insert(lang);
        }
        // A missing English table has been reported above if it is required, and an unreadable one
        // by loadTable.
        const auto english = tables.find(kEnglish);
        if (english == tables.end() || !english->second.ok)
            continue;
        const StringTableLanguage& en = english->second.texts;
        const std::set<int> enNumbers = numbersOf(en);
        for (int lang : checked[library]) {
            const LoadedTable& table = tables[lang];
            if (lang == kEnglish || !table.ok)
                continue;
            const std::set<int> numbers = numbersOf(table.texts);
            for (int n : enNumbers) {
                if (!numbers.count(n))
                    problems << where(library, lang, n) + QStringLiteral(": missing");
                else
                    compareText(library, lang, n, en.texts.value(n), table.texts.texts.value(n), problems);
            }
            // The other direction: a number found only in the translation has no English text to
            // fall back on.
            for (int n : numbers) {
                if (!enNumbers.count(n))
                    problems << where(library, lang, n) + QStringLiteral(": not in the English table");
            }
        }
    }

    // Marker names: unique, free of separators, and the same in the report
    // and the mask library for every language both have.
    const Library& report = loaded[kReportLibrary];
    // Indexing creates an empty entry for a library that is not there, so the loops below simply
    // find no languages. Adding entries to a std::map does not move existing ones, which keeps
    // both references valid.
    const Library& mask = loaded[kMaskLibrary];
    for (const auto& [library, isReport] : {std::pair{kReportLibrary, true}, std::pair{kMaskLibrary, false}}) {
        for (int lang : checked[library]) {
            const LoadedTable& t = loaded[library][lang];
            if (t.ok)
                checkMarkerNames(library, lang, t.texts, isReport, problems);
        }
    }
    // Only languages that are checked and readable in both libraries can be compared; one that a
    // single library has is skipped.
    for (int lang : checked[kReportLibrary]) {
        const auto r = report.find(lang);
        const auto m = mask.find(lang);
        if (!checked[kMaskLibrary].count(lang) || r == report.end() || m == mask.end() || !r->second.ok ||
            !m->second.ok)
            continue;
        for (const auto& [reportNumber, maskNumber] : kMarkerNames) {
            const QString a = r->second.texts.texts.value(reportNumber);
            const QString b = m->second.texts.texts.value(maskNumber);
            // If both names are missing they compare equal here, and checkMarkerNames has already
            // reported each of them.
            if (a != b)
                problems << where(kReportLibrary, lang, reportNumber) +
                                QStringLiteral(": marker name \"%1\" but the mask library's text %2 is \"%3\"")
                                    .arg(a)
                                    .arg(maskNumber)
                                    .arg(b);
        }
    }
    return problems;
}

}  // namespace zarp::platform::testing
