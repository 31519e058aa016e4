/*
 * Builds small trees of string tables in temporary folders, runs auditStringTables on them and
 * looks for an expected piece of text among the joined problem lines. The cases start from tables
 * that pass and change one thing, so a reported problem can be traced to that change. Searching
 * for a piece instead of comparing the whole list allows a change to raise further problems. Cases
 * that should pass must return an empty list.
 */
#include <gtest/gtest.h>

#include "StringTableAudit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace zarp::platform::testing;

namespace {

// A small English table with every kind of text the audit compares.
const QByteArray kEnglishTable = "1\tOpen %s\n"
                            "2\t&Save && close\n"
                            "3\tLine one\\nLine two\\tcolumn\n"
                            "4\tLess ~2266~ than\n"
                            "5\tRow %1 of %2 (%s1, %s2) at 50 %\n"
                            "6\t\n";
// Must pass as it stands, since every faulty case is made from it. Text 5 swaps its placeholders
// on purpose: order is free, only the set counts. Text 6 is empty in both languages and so is no
// problem.
const QByteArray kGermanTable = "1\t%s öffnen\n"
                           "2\t&Speichern && schließen\n"
                           "3\tZeile eins\\nZeile zwei\\tSpalte\n"
                           "4\tKleiner ~2266~ als\n"
                           "5\tZeile %2 von %1 (%s2, %s1) bei 50 %\n"
                           "6\t\n";

// Creates the folders above the file first, as QFile does not. A failed assertion leaves only this
// helper; the calling test goes on and then fails on what it finds.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Works on its own copy, so the shared tables stay unchanged for the next case. Every occurrence
// is replaced. If the searched text is not there the table comes back as it was, and a case that
// expects a problem then fails for want of one.
QByteArray replaced(QByteArray text, const char* from, const char* to)
{
    return text.replace(from, to);
}

// 27 marker names for the report and the mask library, the same in both.
void writeMarkerTables(const QString& root, int lang, const std::function<QString(int)>& maskName)
{
    // The two arrays run in parallel: the same index is the same sign in both libraries, such as
    // 2271 and 1282 at index 5. The pairs must agree with those the audit uses, or even equal
    // names would be reported as different.
    const int report[] = {2266, 2267, 2268, 2269, 2270, 2271, 2272, 2273, 2275, 2274, 2276, 2277, 2278, 2150,
                          2151, 2152, 2153, 2154, 2155, 2156, 2157, 2158, 2159, 2160, 2161, 2162, 2163};
    const int mask[] = {1277, 1278, 1279, 1280, 1281, 1282, 1283, 1286, 1284, 1287, 1285, 1288, 1289, 1206,
                        1207, 1208, 1209, 1212, 1214, 1213, 1219, 1217, 1218, 1210, 1211, 1215, 1216};
    QByteArray r, m;
    // The report library gets "Sign 0" to "Sign 26" every time; only the mask library's names come
    // from the caller, so a case alters one side.
    for (int i = 0; i < 27; ++i) {
        const QString name = QStringLiteral("Sign %1").arg(i);
        r += QByteArray::number(report[i]) + '\t' + name.toUtf8() + '\n';
        m += QByteArray::number(mask[i]) + '\t' + maskName(i).toUtf8() + '\n';
    }
    const QString file = QString::number(lang) + QStringLiteral(".txt");
    write(root + QStringLiteral("/hxzarp/") + file, r);
    write(root + QStringLiteral("/hxmenue/") + file, m);
}

// Must give the same names as the report side in writeMarkerTables, as the passing case depends on
// the two being equal.
QString sameName(int i)
{
    return QStringLiteral("Sign %1").arg(i);
}

}  // namespace

TEST(StringTableAudit, FindsEveryDifferenceFromTheEnglishTable)
{
    struct Case {
        const char* name;
        QByteArray german;
        const char* problem;  // nullptr: the tables pass
    } cases[] = {
        {"faithful translation passes", kGermanTable, nullptr},
        {"dropped %s", replaced(kGermanTable, "%s öffnen", "öffnen"), "demo/1031.txt text 1: placeholders"},
        {"%s turned into %1", replaced(kGermanTable, "%s öffnen", "%1 öffnen"), "text 1: placeholders"},
        {"lost percent sign", replaced(kGermanTable, "bei 50 %", "bei 50"), "text 5: placeholders"},
        {"extra number", kGermanTable + "7\tNeu\n", "demo/1031.txt text 7: not in the English table"},
        {"missing number", replaced(kGermanTable, "4\tKleiner ~2266~ als\n", ""), "demo/1031.txt text 4: missing"},
        {"accelerator lost", replaced(kGermanTable, "&Speichern", "Speichern"), "text 2: 0 accelerators instead of 1"},
        {"literal ampersand taken for an accelerator", replaced(kGermanTable, "&& schließen", "& schließen"),
         "text 2: 2 accelerators instead of 1"},
        {"escaped line break lost", replaced(kGermanTable, "eins\\nZeile", "eins Zeile"), "text 3: 0 line breaks"},
        {"escaped tab lost", replaced(kGermanTable, "\\tSpalte", " Spalte"), "text 3: 0 tabs"},
        {"numbered marker changed", replaced(kGermanTable, "~2266~", "~2267~"), "text 4: markers"},
        {"empty where English has a text", replaced(kGermanTable, "%s öffnen", ""), "text 1: empty"},
        {"raw carriage return", replaced(kGermanTable, "öffnen\n", "öffnen\r\n"), "demo/1031.txt line 1: carriage return"},
        {"raw tab in a text", replaced(kGermanTable, "Kleiner ~2266~", "Kleiner\t~2266~"), "line 4: unescaped tab"},
        {"invalid UTF-8", replaced(kGermanTable, "ö", "\xF6"), "demo/1031.txt: not plain UTF-8"},
        {"malformed line", kGermanTable + "x\ty\n", "demo/1031.txt line 7: malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no table of an earlier one is audited again.
        QTemporaryDir root;
        write(root.filePath(QStringLiteral("demo/1033.txt")), kEnglishTable);
        write(root.filePath(QStringLiteral("demo/1031.txt")), c.german);
        // The default rules require 1031 and 1033, the two languages written above.
        const QStringList problems = auditStringTables(root.path(), StringTableRules{});
        if (!c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
            continue;
        }
        // Checked first, so that an audit which found nothing stops the test here.
        ASSERT_FALSE(problems.isEmpty());
        EXPECT_TRUE(problems.join(u'\n').contains(QLatin1String(c.problem))) << problems.join(u'\n').toStdString();
    }
}

TEST(StringTableAudit, HoldsEachLibraryToItsLanguageSet)
{
    QTemporaryDir root;
    write(root.filePath(QStringLiteral("demo/1033.txt")), kEnglishTable);
    write(root.filePath(QStringLiteral("demo/1031.txt")), kGermanTable);
    // A third language with a dropped placeholder: outside the required set
    // it is only parsed until the set is exact.
    write(root.filePath(QStringLiteral("demo/1036.txt")), replaced(kGermanTable, "%s öffnen", "ouvrir"));

    // Requires only 1031 and 1033. The faulty third table is read for its form and not compared,
    // so the result is empty.
    StringTableRules lenient;
    EXPECT_TRUE(auditStringTables(root.path(), lenient).isEmpty());

    StringTableRules exact;
    exact.exactLanguages = true;
    // 1029 has no file and must be reported missing, while 1036 now belongs to the set and its
    // dropped placeholder counts.
    exact.languages[QStringLiteral("demo")] = {1029, 1031, 1033, 1036};
    const QString problems = auditStringTables(root.path(), exact).join(u'\n');
    EXPECT_TRUE(problems.contains(QLatin1String("demo/1029.txt: missing"))) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QLatin1String("demo/1036.txt text 1: placeholders"))) << problems.toStdString();

    // With English alone allowed, the German table is a problem by its mere presence, although its
    // texts are right.
    exact.languages[QStringLiteral("demo")] = {1033};
    EXPECT_TRUE(auditStringTables(root.path(), exact)
                    .join(u'\n')
                    .contains(QLatin1String("demo/1031.txt: language not expected here")));
}

TEST(StringTableAudit, MarkerNamesAreUniqueAndTheSameInReportAndMaskLibrary)
{
    // Each case bends one name of the mask library. Index 5 belongs to the texts 2271 and 1282,
    // the numbers in the expected line; giving index 1 the name of index 0 makes text 1278 repeat
    // the name of 1277.
    struct Case {
        const char* name;
        std::function<QString(int)> maskName;
        const char* problem;
    } cases[] = {
        {"same names pass", sameName, nullptr},
        {"mask library names a sign differently",
         [](int i) { return i == 5 ? QStringLiteral("Alpha") : sameName(i); },
         "hxzarp/1031.txt text 2271: marker name \"Sign 5\" but the mask library's text 1282 is \"Alpha\""},
        {"two signs with one name", [](int i) { return i == 1 ? sameName(0) : sameName(i); },
         "hxmenue/1031.txt text 1278: marker name \"Sign 0\" also names text 1277"},
        {"tilde in a name", [](int i) { return i == 0 ? QStringLiteral("Less~Equal") : sameName(i); },
         "hxmenue/1031.txt text 1277: marker name holds"},
        {"caret in a name", [](int i) { return i == 0 ? QStringLiteral("Less^Equal") : sameName(i); },
         "hxmenue/1031.txt text 1277: marker name holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        // The 1033 tables agree with each other, so the expected problems can only come from the
        // 1031 tables written next.
        writeMarkerTables(root.path(), 1033, sameName);
        writeMarkerTables(root.path(), 1031, c.maskName);
        const QStringList problems = auditStringTables(root.path(), StringTableRules{});
        if (!c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
            continue;
        }
        // A bent name often breaks two rules: a duplicate within the mask library also differs
        // from the report library's name. The test asks only for the line its case is about.
        EXPECT_TRUE(problems.join(u'\n').contains(QLatin1String(c.problem))) << problems.join(u'\n').toStdString();
    }
}
