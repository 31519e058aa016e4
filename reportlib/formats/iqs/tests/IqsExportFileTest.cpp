// The IQS export of a sample report through a host's mapping table: the
// golden files, the failures that leave the target alone, the archive, and
// files that import back to the values they were written from.
#include "IqsReportFixture.h"

#include "common/SystemClock.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace zarp;
using namespace zarp::iqs::testenv;
using model::testenv::readAll;
using model::testenv::writeBytes;
using zarp::testing::TestPrompter;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/iqs/tests/data/");

/// Per characteristic element, the texts of the children named.
QList<QStringList> childTexts(const QByteArray& file, const QStringList& tags)
{
    QString text = QString::fromLatin1(file);
    text.remove(0, text.indexOf(u'\n') + 1);
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(text));
    QList<QStringList> out;
    for (QDomElement m = doc.documentElement().firstChildElement(QStringLiteral("MERKMAL")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("MERKMAL"))) {
        QStringList values;
        for (const QString& tag : tags) {
            const QDomElement e = m.firstChildElement(tag);
            values << (e.isNull() ? QStringLiteral("-") : e.text());
        }
        out << values;
    }
    return out;
}

/// A description as an import gives it back from a file that carries the
/// tolerance code code for it ("-" for none): the stored text alone without
/// a code; with the diameter code, the text and " ø"; with any other, the
/// text, a blank and a marker once more, one the text already shows (the
/// export took the code from it).
::testing::AssertionResult backWithItsMarker(const QString& imported, const QString& stored, const QString& code)
{
    static const QRegularExpression marker(QStringLiteral(R"(^ (~\d{4}~)$)"));
    const QString added = imported.startsWith(stored) ? imported.mid(stored.size()) : QString();
    const auto m = marker.match(added);
    const bool back = code == u"-"          ? imported == stored
                      : code == u"'\u00f8'" ? added == QStringLiteral(" \u00f8")
                                             : m.hasMatch() && stored.contains(m.captured(1));
    if (back)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << imported.toStdString() << "' from '" << stored.toStdString() << "' with code " << code.toStdString();
}

class IqsExportFile : public IqsReportTest {
protected:
    void SetUp() override
    {
        IqsReportTest::SetUp();
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); });
        load(QStringLiteral("vda25_erstmuster.bfr"));
    }
    void TearDown() override
    {
        common::SystemClock::setForTesting({});
        IqsReportTest::TearDown();
    }
    /// The host's table from a fixture file, one line each.
    void supplyFile(const QString& mapFile)
    {
        const QStringList lines = QString::fromUtf8(readAll(kFixtures + mapFile)).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << mapFile.toStdString();
        supply(lines);
    }
    /// Compares with the golden file, or rewrites it when asked to.
    void expectGolden(const QString& written, const QString& golden)
    {
        const QByteArray bytes = readAll(written);
        if (qEnvironmentVariableIsSet("ZARP_WRITE_GOLDEN")) {
            writeBytes(kFixtures + golden, bytes);
            return;
        }
        EXPECT_EQ(bytes.toStdString(), readAll(kFixtures + golden).toStdString());
    }
};

}  // namespace

TEST_F(IqsExportFile, TheCoverSheetAndTheFilesGiveTheGoldenFile)
{
    // Any path holding "igs" or "cal" counts as a drawing, the folder's included.
    if (tmp(QString()).contains(QStringLiteral("igs")) || tmp(QString()).contains(QStringLiteral("cal")))
        GTEST_SKIP() << "the test folder's own name marks every attachment as a drawing";
    // Cyrillic is not in windows-1250: it travels as character references.
    zarp().SetVariSym(QStringLiteral("Жуков Łukasz"), QStringLiteral("l_name_lief"));
    zarp().SetVariSym(QStringLiteral("ja"), QStringLiteral("l_grund_prozess"));
    QDir().mkpath(tmp(QStringLiteral("Anlagen")));
    writeBytes(tmp(QStringLiteral("Anlagen/plan.pdf")), "PDF");
    writeBytes(tmp(QStringLiteral("Anlagen/Zeichnung.igs")), "IGES");
    writeBytes(tmp(QStringLiteral("Anlagen/Pruefmittel.cal")), "CAL");
    model::OLEClass& ole = typ.bericht()->ole();
    ole.Clear();
    for (const char* name : {"plan.pdf", "Zeichnung.igs", "Pruefmittel.cal"})
        ole.AddOLE(tmp(QStringLiteral("Anlagen/") + QString::fromLatin1(name)), QString());
    supplyFile(QStringLiteral("deckblatt.map"));
    // 23 rows of 24 lines: the short line adds none; the spare row follows.
    ASSERT_EQ(table->size(), 24);

    EXPECT_EQ(exportTo(tmp(QStringLiteral("deckblatt.xml"))), QStringLiteral("Data exported successfully."));
    expectGolden(tmp(QStringLiteral("deckblatt.xml")), QStringLiteral("deckblatt.xml"));
    EXPECT_TRUE(readAll(tmp(QStringLiteral("deckblatt.xml"))).contains("<LIEF_NAME>'&#1046;&#1091;&#1082;&#1086;&#1074; \xA3ukasz'</LIEF_NAME>"));
}

TEST_F(IqsExportFile, CharacteristicsNestsAndActualValuesGiveTheGoldenFile)
{
    // The sample's dimensions are variable lines; the last becomes attributive.
    model::TeilBericht* masse = zarp().teilBericht(2);
    masse->SetSymString(masse->anzmerk(), QStringLiteral("format"), QStringLiteral("#attr"));
    supplyFile(QStringLiteral("merkmale.map"));

    EXPECT_EQ(exportTo(tmp(QStringLiteral("merkmale.xml"))), QStringLiteral("Data exported successfully."));
    expectGolden(tmp(QStringLiteral("merkmale.xml")), QStringLiteral("merkmale.xml"));
}

TEST_F(IqsExportFile, TheGoldenFilesAreWellFormedWithTheirDeclaration)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const QString& golden : {QStringLiteral("deckblatt.xml"), QStringLiteral("merkmale.xml")}) {
        SCOPED_TRACE(golden.toStdString());
        const QByteArray bytes = readAll(kFixtures + golden);
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"));
        QProcess p;
        p.start(xmllint, {QStringLiteral("--noout"), kFixtures + golden});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}

TEST_F(IqsExportFile, AFailedExportSaysWhyAndLeavesTheTargetAsItWas)
{
    struct Case {
        const char* name;
        QStringList lines;  ///< null: no table supplied
        bool supplied;
        const char* reason;
    };
    const Case cases[] = {
        {"no table", {}, false, "No IQS mapping table has been supplied."},
        {"an empty table", {}, true, "The first row of the IQS mapping table must be its row of level 1 (the root element)."},
        {"two roots", {"0#A##char#0#muss#1##", "0#B##char#0#muss#2##"}, true, "Row 2 of the IQS mapping table is a second row of level 1"},
        {"a missing attachment",
         {"0#A##char#0#muss#1##", "0#D#datei#char#0#mehrfach#1.1##", "0#DI#datei_id#int#1#muss#1.1.1##", "0#DN#datei_name#char#1#muss#1.1.2##"},
         true,
         "The attachment C:\\Zarp\\Anlagen\\weg.igs cannot be found."},
    };
    typ.bericht()->ole().Clear();
    typ.bericht()->ole().AddOLE(QStringLiteral("C:\\Zarp\\Anlagen\\weg.igs"), QString());
    const QString target = tmp(QStringLiteral("alt.xml"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        table.reset();
        if (k.supplied)
            supply(k.lines);
        writeBytes(target, "old");
        const QString message = exportTo(target);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The IQS export failed.\n") + QString::fromUtf8(k.reason))) << message.toStdString();
        EXPECT_EQ(readAll(target), QByteArray("old"));
    }
}

TEST_F(IqsExportFile, AZipCarriesTheXmlAndTheDrawingsAndTouchesNoFileBesideIt)
{
    if (tmp(QString()).contains(QStringLiteral("igs")) || tmp(QString()).contains(QStringLiteral("cal")))
        GTEST_SKIP() << "the test folder's own name marks every attachment as a drawing";
    supplyFile(QStringLiteral("deckblatt.map"));
    QDir().mkpath(tmp(QStringLiteral("Anlagen")));
    writeBytes(tmp(QStringLiteral("Anlagen/plan.pdf")), "PDF");
    writeBytes(tmp(QStringLiteral("Anlagen/Zeichnung.IGS")), "IGES");
    model::OLEClass& ole = typ.bericht()->ole();
    ole.Clear();
    ole.AddOLE(tmp(QStringLiteral("Anlagen/plan.pdf")), QString());
    ole.AddOLE(tmp(QStringLiteral("Anlagen/Zeichnung.IGS")), QString());
    // The user's own file of the name the archive's XML gets.
    QDir().mkpath(tmp(QStringLiteral("out.zip.d")));
    const QString own = tmp(QStringLiteral("out.zip.d/iqs.xml"));
    writeBytes(own, "the user's own file");
    const QString zip = tmp(QStringLiteral("out.zip.d/iqs.zip"));

    EXPECT_EQ(exportTo(zip), QStringLiteral("Data exported successfully."));
    EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), zip}), 0);
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zip), (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("Zeichnung.IGS")}));
    EXPECT_EQ(readAll(own), QByteArray("the user's own file"));
    EXPECT_EQ(QDir(tmp(QStringLiteral("out.zip.d"))).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("iqs.zip")}));

    // A drawing that is gone: named, and neither archive nor file changed.
    const QByteArray archived = readAll(zip);
    QFile::remove(tmp(QStringLiteral("Anlagen/Zeichnung.IGS")));
    const QString message = exportTo(zip);
    EXPECT_EQ(message, QStringLiteral("The IQS export failed.\nThe attachment %1 cannot be found.").arg(tmp(QStringLiteral("Anlagen/Zeichnung.IGS"))));
    EXPECT_EQ(readAll(zip), archived);
    EXPECT_EQ(readAll(own), QByteArray("the user's own file"));
    EXPECT_EQ(QDir(tmp(QStringLiteral("out.zip.d"))).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("iqs.zip")}));
}

// The German sample through a mapping of every cover symbol and every
// column of one part report at a time: the file the export writes imports
// into a new report with the same values.
TEST_F(IqsExportFile, TheGermanSampleExportedImportsBackWithEveryHeaderValueAndCharacteristic)
{
    const QString sample = QStringLiteral("vda25_lagergehaeuse.bfr");
    QStringList cover;
    {
        load(sample);
        cover = zarp().SymString().split(u'^', Qt::SkipEmptyParts);
    }
    ASSERT_GT(cover.size(), 30);
    for (int16_t part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        // The sample afresh, with this part report's lines alone: the import
        // puts every characteristic into the part report chosen.
        load(sample);
        for (int16_t t = 1; t <= zarp().m_nAnzTeilberichte; ++t)
            if (t != part)
                zarp().teilBericht(t)->Clear();
        const model::TeilBericht* tb = zarp().teilBericht(part);
        const QStringList columns = tb->Symbols().split(u'^', Qt::SkipEmptyParts);
        bool unevaluated = false;
        for (int16_t k = 1; k <= tb->anzmerk(); ++k)
            unevaluated = unevaluated || (tb->SymPosi(QStringLiteral("ok")) >= 0 && tb->GetSymString(k, QStringLiteral("ok")).isEmpty());

        QStringList rows{QStringLiteral("0#IQS_ERSTMUSTER##char#0#muss#1##")};
        for (qsizetype i = 0; i < cover.size(); ++i)
            rows << QStringLiteral("0#K_%1#%2#char#250#kann#1.%3##").arg(cover[i].toUpper(), cover[i]).arg(i + 1);
        rows << QStringLiteral("0#MERKMAL#merkmal#char#0#mehrfach#1.127##") << QStringLiteral("0#MERKMAL_ID#merkmal_id#int#5#muss#1.127.1##");
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i] != u"pos")
                rows << QStringLiteral("0#M_%1#merkmal_%2#char#250#kann#1.127.%3##").arg(columns[i].toUpper(), columns[i]).arg(i + 2);
        rows << QStringLiteral("0#POS#merkmal_pos#int#5#muss#1.127.99##") << QStringLiteral("0#ENDE##char#0#muss#1.130#1#");
        supply(rows);
        const QString file = tmp(QStringLiteral("sample%1.xml").arg(part));
        // A line without an evaluation is exported as "n.i.O." once the user agrees.
        exportTo(file, [&](TestPrompter& prompter) {
            if (unevaluated)
                prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("n.i.O."));
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data exported successfully."));
        });
        // The values the file was written from.
        QStringList coverBefore;
        for (const QString& sym : cover)
            coverBefore << zarp().VariSym(sym);
        QList<QStringList> linesBefore;
        for (int16_t k = 1; k <= tb->anzmerk(); ++k) {
            QStringList line;
            for (const QString& sym : columns)
                line << tb->GetSymString(k, sym);
            linesBefore << line;
        }
        ASSERT_GT(linesBefore.size(), 2);

        importFrom(inIqsLayout(file), part, {QStringLiteral("Data imported successfully.")});

        // Texts come back with a blank for each character of a line break.
        const auto unbroken = [](QString v) { return v.replace(u'\r', u' ').replace(u'\n', u' '); };
        for (qsizetype i = 0; i < cover.size(); ++i)
            EXPECT_EQ(zarp().VariSym(cover[i]), unbroken(coverBefore[i])) << cover[i].toStdString();
        const model::TeilBericht* back = zarp().teilBericht(part);
        ASSERT_EQ(back->anzmerk(), linesBefore.size());
        for (int16_t k = 1; k <= back->anzmerk(); ++k)
            for (qsizetype i = 0; i < columns.size(); ++i)
                EXPECT_EQ(back->GetSymString(k, columns[i]), unbroken(linesBefore[k - 1][i])) << "line " << k << ' ' << columns[i].toStdString();
    }
}

// A report exported with a mapping used in both directions, written in the
// line layout the IQS system uses, imports back to the same values.
TEST_F(IqsExportFile, AnExportedReportImportsBackToTheSameValues)
{
    // Only the dimensions keep lines: the import puts every characteristic
    // into the part report chosen.
    for (int16_t t = 1; t <= zarp().m_nAnzTeilberichte; ++t)
        if (t != 2)
            zarp().teilBericht(t)->Clear();
    model::TeilBericht* masse = zarp().teilBericht(2);
    zarp().SetVariSym(QStringLiteral("Łukasz & Söhne <Werk 2>"), QStringLiteral("l_name_lief"));
    // A coded value travels only for the first entry of its list ("1=ja").
    zarp().SetVariSym(QStringLiteral("ja"), QStringLiteral("l_anf_erfuellt"));
    const QStringList cover{QStringLiteral("l_b_nr"), QStringLiteral("l_b_datum"), QStringLiteral("l_lieferant"), QStringLiteral("l_name_lief"),
                            QStringLiteral("l_menge"), QStringLiteral("l_gewicht"), QStringLiteral("l_anf_erfuellt")};
    QStringList coverBefore;
    for (const QString& sym : cover)
        coverBefore << zarp().VariSym(sym);
    struct Line {
        QString merkbez, sollwert, ist1, ok;
    };
    QList<Line> before;
    for (int16_t k = 1; k <= masse->anzmerk(); ++k)
        before << Line{masse->GetSymString(k, QStringLiteral("merkbez")), masse->GetSymString(k, QStringLiteral("sollwert")),
                       masse->GetSymString(k, QStringLiteral("ist1")), masse->GetSymString(k, QStringLiteral("ok"))};
    ASSERT_GT(before.size(), 2);

    // Cover rows whose values map both ways, and the characteristic rows.
    const QStringList deck = QString::fromUtf8(readAll(kFixtures + QStringLiteral("deckblatt.map"))).split(u'\n', Qt::SkipEmptyParts);
    const QStringList merk = QString::fromUtf8(readAll(kFixtures + QStringLiteral("merkmale.map"))).split(u'\n', Qt::SkipEmptyParts);
    QStringList rows{deck.first()};
    for (const QString& line : deck)
        if (cover.contains(line.section(u'#', 2, 2)))
            rows << line;
    rows << merk.mid(2);
    supply(rows);
    ASSERT_EQ(exportTo(tmp(QStringLiteral("out.xml"))), QStringLiteral("Data exported successfully."));
    const QList<QStringList> codes = childTexts(readAll(tmp(QStringLiteral("out.xml"))), {QStringLiteral("LAGETOLERANZ")});

    // The file as written is not in the IQS system's layout (it brings its
    // own declaration): the import refuses it and leaves an empty report.
    importFrom(tmp(QStringLiteral("out.xml")), 2, {QStringLiteral("Zeile:"), QStringLiteral("Error while importing the IQS XML-file.")});
    EXPECT_EQ(masse->anzmerk(), 0);

    importFrom(inIqsLayout(tmp(QStringLiteral("out.xml"))), 2, {QStringLiteral("Data imported successfully.")});

    QStringList coverAfter;
    for (const QString& sym : cover)
        coverAfter << zarp().VariSym(sym);
    EXPECT_EQ(coverAfter, coverBefore);
    ASSERT_EQ(masse->anzmerk(), before.size());
    ASSERT_EQ(codes.size(), before.size());
    // The values of a cell; a sample's mean ("*2/" form) does not travel.
    auto numbers = [](QString cell) {
        QList<double> out;
        static const QRegularExpression header(QStringLiteral(R"(^\*(\d)/\d+\*)"));
        const bool meanFirst = header.match(cell).captured(1) == u"2";
        cell.remove(header);
        for (const QString& sample : cell.split(u';', Qt::SkipEmptyParts)) {
            QStringList values = sample.split(u':', Qt::SkipEmptyParts);
            if (meanFirst && !values.isEmpty())
                values.removeFirst();
            for (const QString& v : std::as_const(values))
                out << QString(v).replace(u',', u'.').toDouble();
        }
        return out;
    };
    for (int16_t k = 1; k <= masse->anzmerk(); ++k) {
        SCOPED_TRACE(k);
        const Line& b = before.at(k - 1);
        EXPECT_EQ(masse->GetSymString(k, QStringLiteral("pos")), QString::number(k));
        // A line that went out with a tolerance code gets its marker once more.
        EXPECT_TRUE(backWithItsMarker(masse->GetSymString(k, QStringLiteral("merkbez")), b.merkbez, codes.value(k - 1).value(0)));
        EXPECT_EQ(numbers(masse->GetSymString(k, QStringLiteral("sollwert"))), numbers(b.sollwert));
        EXPECT_EQ(numbers(masse->GetSymString(k, QStringLiteral("ist1"))), numbers(b.ist1));
        EXPECT_EQ(masse->GetSymString(k, QStringLiteral("ok")), b.ok);
    }
}

namespace {

/// The rows of the mapping table the bundled installation ships, as the
/// desktop program hands them over (remarks and blank lines are no rows).
QStringList installationTable()
{
    QStringList rows;
    const QString text = QString::fromLatin1(readAll(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten/iqs.map")));
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty() && !line.startsWith(u';'))
            rows << line;
    return rows;
}

/// Per characteristic element, the texts of its measured and attributive
/// values in document order (nest by nest, sample by sample).
QList<QStringList> valuesOf(const QByteArray& file)
{
    QString text = QString::fromLatin1(file);
    text.remove(0, text.indexOf(u'\n') + 1);  // the windows-1250 declaration
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(text));
    QList<QStringList> out;
    for (QDomElement m = doc.documentElement().firstChildElement(QStringLiteral("MERKMAL")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("MERKMAL"))) {
        QStringList values;
        for (QDomElement n = m.firstChildElement(QStringLiteral("NEST")); !n.isNull(); n = n.nextSiblingElement(QStringLiteral("NEST")))
            for (QDomElement i = n.firstChildElement(QStringLiteral("ISTWERT")); !i.isNull(); i = i.nextSiblingElement(QStringLiteral("ISTWERT"))) {
                const QDomElement w = i.firstChildElement(QStringLiteral("WERT"));
                const QDomElement a = i.firstChildElement(QStringLiteral("ATTR_WERT"));
                values << (w.isNull() ? a.text() : w.text());
            }
        out << values;
    }
    return out;
}

/// The values of a cell in the order the file carries them: nest by nest,
/// sample by sample; a "*2/" cell's samples begin with their mean, which
/// does not travel; an attributive value in quotes.
QStringList valuesOf(QString cell, bool attributive)
{
    static const QRegularExpression header(QStringLiteral(R"(^\*(\d)/(\d+)\*)"));
    const auto m = header.match(cell);
    const bool meanFirst = m.captured(1) == u"2";
    const int nests = m.hasMatch() ? m.captured(2).toInt() : 1;
    cell.remove(header);
    QStringList out;
    const QStringList samples = cell.isEmpty() ? QStringList() : cell.split(u';');
    for (int j = 0; j < nests; ++j)
        for (const QString& sample : samples)
            out << (attributive ? u'\'' + sample.section(u':', j + meanFirst, j + meanFirst) + u'\''
                                : sample.section(u':', j + meanFirst, j + meanFirst));
    return out;
}

/// A value as the import gives it back: a line feed or carriage return as
/// a blank, a number of the "float" columns as its shortest decimal text,
/// the samples of a cell as their values nest by nest (a "*2/" cell's means
/// do not travel), each as its shortest decimal text.
QString asImported(const QString& column, const QString& value)
{
    if (column == u"sollwert" && !value.isEmpty())
        return QString::number(value.toDouble(), 'g', 15);
    if (column == u"ist1") {
        QStringList out;
        for (const QString& v : valuesOf(value, false)) {
            bool number = false;
            const double d = v.toDouble(&number);
            out << (number ? QString::number(d, 'g', 15) : v);
        }
        return out.join(u'|');
    }
    return QString(value).replace(u'\r', u' ').replace(u'\n', u' ');
}

}  // namespace

// The table the installation ships, on both samples: every characteristic
// goes out with its number, the code of its part report by the part
// report's name, its texts, values and rating; an import puts every line
// of code 1, 2 or 3 into the part report of that fixed name, if the type
// has one, else into the part report chosen, with its values.
TEST_F(IqsExportFile, TheSamplesGoOutAndComeBackPartReportByPartReport)
{
    const QStringList table = installationTable();
    ASSERT_GT(table.size(), 80);
    const struct {
        const char* file;
        const char* language;  // the host's, which picks the type file
        QStringList parts;
    } samples[] = {
        {"vda25_lagergehaeuse.bfr", "",
         {QStringLiteral("Ergebnisse"), QStringLiteral("Maßprüfung"), QStringLiteral("Funktionsprüfung"), QStringLiteral("Werkstoffprüfung")}},
        {"vda25eng_bearing_housing.bfr", "eng",
         {QStringLiteral("Results"), QStringLiteral("Dimensions"), QStringLiteral("Functions"), QStringLiteral("Materials")}},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        foundation::lib<foundation::ReportTypeSettings>().SprachZusatz = QString::fromLatin1(sample.language);
        load(QString::fromLatin1(sample.file));
        supply(table);
        ASSERT_EQ(zarp().m_nAnzTeilberichte, 4);
        for (int16_t t = 1; t <= 4; ++t)
            ASSERT_EQ(part(t)->Name(), sample.parts[t - 1]);
        const bool german = !*sample.language;
        // The line whose trial is still open is marked "n.i.O." once the user agrees.
        const QString first = tmp(QStringLiteral("first.xml"));
        exportTo(first, [](TestPrompter& prompter) {
            prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Status='n.i.O.'"));
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data exported successfully."));
        });

        // What the file must carry, line by line in part-report order: the
        // part-report code (1 for the results and "Maßprüfung", 2 for
        // "Funktionsprüfung", 3 for "Werkstoffprüfung"; 1 for any other name);
        // the line's own number; its texts and its rating; its measured
        // values.
        QList<QStringList> expected;
        QList<QStringList> values;
        // Per part report of the import, the lines it gets: their columns by symbol.
        QList<QList<QHash<QString, QString>>> back(5);
        const QStringList texts{QStringLiteral("pos"), QStringLiteral("merkbez"), QStringLiteral("spezifikation"), QStringLiteral("pmethode"),
                                QStringLiteral("pmittel"), QStringLiteral("ok"), QStringLiteral("bem1"), QStringLiteral("bem2")};
        int id = 0;
        for (int16_t t = 1; t <= 4; ++t) {
            const model::TeilBericht* tb = part(t);
            const QStringList columns = tb->Symbols().split(u'^', Qt::SkipEmptyParts);
            const QString code = german && t >= 3 ? QString::number(t - 1) : QStringLiteral("1");
            const int16_t into = german ? std::max<int16_t>(t, 2) : 1;
            for (int16_t k = 1; k <= tb->anzmerk(); ++k) {
                QStringList line{QString::number(++id), code};
                for (const QString& c : texts) {
                    const QString v = tb->GetSymString(k, c);
                    line << (!columns.contains(c) || v.isEmpty() ? QStringLiteral("-") : c == u"pos" ? v : u'\'' + v + u'\'');
                }
                expected << line;
                values << valuesOf(tb->GetSymString(k, QStringLiteral("ist1")), tb->GetSymString(k, QStringLiteral("format")).contains(QStringLiteral("#attr")));
                QHash<QString, QString> cells;
                for (const QString& c : columns)
                    cells.insert(c, asImported(c, tb->GetSymString(k, c)));
                // The line's own number goes out under "Merkmal_pos", which
                // the import does not read; a line of a part report without
                // a "format" column goes out as variable (ART 1).
                cells.remove(QStringLiteral("pos"));
                if (!columns.contains(QStringLiteral("format")))
                    cells.insert(QStringLiteral("format"), QStringLiteral("#var"));
                back[into] << cells;
            }
        }
        ASSERT_EQ(expected.size(), 53);
        const QByteArray file = readAll(first);
        EXPECT_EQ(childTexts(file, {QStringLiteral("MERKMAL_ID"), QStringLiteral("TEILBERICHT"), QStringLiteral("MERKMAL_NR"),
                                    QStringLiteral("BEZEICHNUNG"), QStringLiteral("SPEZIFIKATION"), QStringLiteral("PRUEFMETHODE"),
                                    QStringLiteral("PRUEFMITTEL"), QStringLiteral("BEWERTUNG"), QStringLiteral("BEMERKUNG"),
                                    QStringLiteral("BEMERKUNG_KUNDE")}),
                  expected);
        EXPECT_EQ(valuesOf(file), values);

        // Into the part report the dialog offers first, the results.
        // A line that went out with a tolerance code gets its marker once more.
        const QList<QStringList> codes = childTexts(file, {QStringLiteral("LAGETOLERANZ")});
        ASSERT_EQ(codes.size(), expected.size());
        importFrom(inIqsLayout(first), 1, {QStringLiteral("Data imported successfully.")});
        for (int16_t t = 1, line = 0; t <= 4; ++t) {
            SCOPED_TRACE(t);
            const model::TeilBericht* tb = part(t);
            const QStringList columns = tb->Symbols().split(u'^', Qt::SkipEmptyParts);
            ASSERT_EQ(tb->anzmerk(), back[t].size());
            for (int16_t k = 1; k <= tb->anzmerk(); ++k, ++line)
                for (const QString& c : columns) {
                    const QString was = back[t][k - 1].value(c);
                    const QString now = asImported(c, tb->GetSymString(k, c));
                    if (c == u"merkbez")
                        EXPECT_TRUE(backWithItsMarker(now, was, codes[line].first())) << "line " << k;
                    else
                        EXPECT_EQ(now, was) << "line " << k << ' ' << c.toStdString();
                }
        }

        // What came back goes out as it came in, apart from the forms the
        // import gives its numbers and texts: the file of a second round is
        // that of the first, but for the marker each round adds to a
        // description with a tolerance code.
        const QString second = tmp(QStringLiteral("second.xml"));
        exportTo(second, [](TestPrompter& prompter) { prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data exported successfully.")); });
        importFrom(inIqsLayout(second), 1, {QStringLiteral("Data imported successfully.")});
        const QString third = tmp(QStringLiteral("third.xml"));
        exportTo(third, [](TestPrompter& prompter) { prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data exported successfully.")); });
        static const QRegularExpression description(QStringLiteral("<BEZEICHNUNG>[^<]*</BEZEICHNUNG>"));
        EXPECT_EQ(QString::fromLatin1(readAll(third)).remove(description).toStdString(), QString::fromLatin1(readAll(second)).remove(description).toStdString());
        const QStringList tags{QStringLiteral("BEZEICHNUNG"), QStringLiteral("LAGETOLERANZ")};
        const QList<QStringList> secondTexts = childTexts(readAll(second), tags), thirdTexts = childTexts(readAll(third), tags);
        ASSERT_EQ(thirdTexts.size(), secondTexts.size());
        const auto unquoted = [](const QString& v) { return v.mid(1, v.size() - 2); };
        for (qsizetype m = 0; m < secondTexts.size(); ++m)
            EXPECT_TRUE(backWithItsMarker(unquoted(thirdTexts[m][0]), unquoted(secondTexts[m][0]), secondTexts[m][1])) << m;
        // The lines keep their order and their codes.
        EXPECT_EQ(childTexts(readAll(second), {QStringLiteral("MERKMAL_ID"), QStringLiteral("TEILBERICHT")}),
                  childTexts(file, {QStringLiteral("MERKMAL_ID"), QStringLiteral("TEILBERICHT")}));
    }
}

// A nominal or tolerance that is no plain number goes out as the number it
// begins with, and the export says success; one that begins with none is
// named, and the export does not call itself a success.
TEST_F(IqsExportFile, NominalsAndTolerancesGoOutByTheirLeadingNumberOrTheLineIsNamed)
{
    load(QStringLiteral("vda25_lagergehaeuse.bfr"));
    supply(installationTable());
    model::TeilBericht* masse = part(2);
    const auto set = [&](int16_t k, const char* soll, const char* ot, const char* ut) {
        masse->SetSymString(k, QStringLiteral("sollwert"), QString::fromUtf8(soll));
        masse->SetSymString(k, QStringLiteral("ot"), QString::fromUtf8(ot));
        masse->SetSymString(k, QStringLiteral("ut"), QString::fromUtf8(ut));
    };
    set(3, "54,5", "+0,15", "-0,15");
    set(4, "62 H7", "+0.030", "0");
    set(13, "10 mm", "+0.028", "+0.013");
    part(3)->SetSymString(9, QStringLiteral("ok"), QStringLiteral("i.O."));
    const QString file = tmp(QStringLiteral("out.xml"));
    EXPECT_EQ(exportTo(file), QStringLiteral("Data exported successfully."));
    const QList<QStringList> limits =
        childTexts(readAll(file), {QStringLiteral("SOLLWERT"), QStringLiteral("OT"), QStringLiteral("UT"), QStringLiteral("OGW"), QStringLiteral("UGW")});
    // The results come first: dimension line k is characteristic 3 + k, at
    // index 2 + k.
    // Independent reference: 54.5 + 0.15, 54.5 - 0.15, 62 + 0.03, 62 + 0,
    // 10 + 0.028, 10 + 0.013.
    EXPECT_EQ(limits.value(2 + 3).join(u'|').toStdString(), "54.5|+0.15|-0.15|54.65|54.35");
    EXPECT_EQ(limits.value(2 + 4).join(u'|').toStdString(), "62|+0.030|0|62.03|62");
    EXPECT_EQ(limits.value(2 + 13).join(u'|').toStdString(), "10|+0.028|+0.013|10.028|10.013");

    set(4, "Ø 62 H7", "+0.030", "0");
    set(12, "M8", "", "");
    set(13, "10", "F7", "");
    EXPECT_EQ(exportTo(file), QStringLiteral("The IQS file was written, but without the nominal value or tolerances of these lines, which do not "
                                             "begin with a number:\n\nMaßprüfung: 4, 12, 13"));
    const QList<QStringList> left =
        childTexts(readAll(file), {QStringLiteral("SOLLWERT"), QStringLiteral("OT"), QStringLiteral("UT"), QStringLiteral("OGW"), QStringLiteral("UGW")});
    EXPECT_EQ(left.value(2 + 4).join(u'|').toStdString(), "|+0.030|0|-|-");
    EXPECT_EQ(left.value(2 + 12).join(u'|').toStdString(), "|-|-|-|-");
    EXPECT_EQ(left.value(2 + 13).join(u'|').toStdString(), "10||-|-|-");
}

// A sample without a value for one cavity keeps every value in its sample
// and cavity through the file and back.
TEST_F(IqsExportFile, ASampleWithoutTheValueOfOneCavityKeepsEveryValueInPlace)
{
    load(QStringLiteral("vda25_lagergehaeuse.bfr"));
    supply(installationTable());
    const QString cell = QStringLiteral("*3/2*72.018:72.026;71.985:;:72.015");
    part(2)->SetSymString(14, QStringLiteral("ist1"), cell);
    part(3)->SetSymString(9, QStringLiteral("ok"), QStringLiteral("i.O."));
    const QString file = tmp(QStringLiteral("out.xml"));
    EXPECT_EQ(exportTo(file), QStringLiteral("Data exported successfully."));
    // Nest 1: 72.018, 71.985 and the third sample without its value; nest 2:
    // 72.026, the second sample without its value, 72.015.
    EXPECT_EQ(valuesOf(readAll(file)).value(2 + 14).join(u'|').toStdString(), "72.018|71.985||72.026||72.015");
    // Code 1 sends the results' lines, too, into "Maßprüfung", in front of
    // its own.
    const int16_t results = part(1)->anzmerk();
    importFrom(inIqsLayout(file), 1, {QStringLiteral("Data imported successfully.")});
    EXPECT_EQ(part(2)->GetSymString(results + 14, QStringLiteral("ist1")), cell);
}

// A line whose values the file cannot carry (no marking in its format) is
// named, and the export does not call itself a success.
TEST_F(IqsExportFile, AnExportThatLeavesValuesOutSaysWhichLines)
{
    load(QStringLiteral("vda25_lagergehaeuse.bfr"));
    supply(installationTable());
    model::TeilBericht* funktion = part(3);
    for (int16_t k : {2, 4})
        funktion->SetSymString(k, QStringLiteral("format"), QString());
    part(4)->SetSymString(1, QStringLiteral("format"), QStringLiteral("zahl"));
    part(3)->SetSymString(9, QStringLiteral("ok"), QStringLiteral("i.O."));
    const QString file = tmp(QStringLiteral("out.xml"));
    // Unmarked lines asked about and left so: the file is not made.
    EXPECT_EQ(exportTo(file,
                       [](TestPrompter& prompter) {
                           prompter.answerMessage(platform::Prompter::No, QStringLiteral("ART='Attributiv'"));
                           prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("IQS-Export"));
                       }),
              QStringLiteral("F\u00fcr den IQS-Export sind nicht alle Merkmale richtig gekennzeichnet!"));
    EXPECT_FALSE(QFileInfo::exists(file));

    // Without the check (as a host may call the export), the file is
    // written and the lines without their values are named.
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("without the measured values"));
    EXPECT_TRUE(exchange.IqsExport(file));
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen().first().text,
              QStringLiteral("The IQS file was written, but without the measured values of these lines, which are marked neither variable (#var) "
                             "nor attributive (#attr):\n\nFunktionspr\u00fcfung: 2, 4\nWerkstoffpr\u00fcfung: 1"));
    EXPECT_TRUE(QFileInfo::exists(file));
}

// A numeric cover-sheet row whose value is no number writes no element; the
// export names the row and does not call itself a success.
TEST_F(IqsExportFile, ACoverFieldThatIsNoNumberIsNamed)
{
    load(QStringLiteral("vda25_lagergehaeuse.bfr"));
    supply(installationTable());
    part(3)->SetSymString(9, QStringLiteral("ok"), QStringLiteral("i.O."));
    const struct {
        const char* gewicht;
        const char* menge;
        const char* message;
        const char* element;
    } cases[] = {
        {"7,85", "5", "Data exported successfully.", "7,85"},
        {"1,5 kg", "5", "The IQS file was written, but without the values of these cover-sheet fields, which are not numbers:\n\nGEWICHT (l_gewicht)", "-"},
        {"1,5 kg", "f\u00fcnf", "The IQS file was written, but without the values of these cover-sheet fields, which are not numbers:\n\n"
                                "MENGE (l_menge)\nGEWICHT (l_gewicht)", "-"},
    };
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gewicht);
        zarp().SetVariSym(QString::fromUtf8(c.gewicht), QStringLiteral("l_gewicht"));
        zarp().SetVariSym(QString::fromUtf8(c.menge), QStringLiteral("l_menge"));
        const QString file = tmp(QStringLiteral("cover.xml"));
        EXPECT_EQ(exportTo(file), QString::fromUtf8(c.message));
        QString text = QString::fromLatin1(readAll(file));
        text.remove(0, text.indexOf(u'\n') + 1);
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(text));
        const QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("GEWICHT"));
        EXPECT_EQ(e.isNull() ? QStringLiteral("-") : e.text(), QString::fromUtf8(c.element));
    }
    QLocale::setDefault(QLocale::c());
}
