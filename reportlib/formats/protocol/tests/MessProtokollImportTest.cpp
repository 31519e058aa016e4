// The frame of the measuring-machine import: finding the part report,
// reading the file before the part report changes, and what is told.
#include "reportlib/model/tests/ReportFileFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kFixtureOrdner = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/protocol/tests/data/");

class MessProtokollImportFrame : public ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        QLocale::setDefault(QLocale::c());
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        teil()->setSymbols(QStringLiteral("pos^merkbez^sollwert^ot^ut^ist1^"));
        teil()->AddMerkStr(1, QStringLiteral("10^A^1^0.1^-0.1^*3/2*1:2:^"));
        teil()->AddMerkStr(2, QStringLiteral("30^B^^^^5^"));
    }
    TeilBericht* teil() const { return typ.bericht()->zrpZarp()->teilBericht(2); }
    QStringList lines() const
    {
        QStringList out;
        for (int16_t i = 1; i <= teil()->anzmerk(); ++i)
            out << teil()->MerkStr(i);
        return out;
    }
    void importInto(const QString& path, const QString& name, const QStringList& messages)
    {
        TestPrompter prompter;
        for (const QString& m : messages)
            prompter.answerMessage(Answer::Ok, m);
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(path, name, {});
        EXPECT_TRUE(prompter.allAnswered());
    }
};

TEST_F(MessProtokollImportFrame, AFileThatIsNotReadLeavesThePartReportAsItWas)
{
    QDir().mkpath(tmp(QStringLiteral("x.wrt")));
    const QString locked = tmp(QStringLiteral("locked.wrt"));
    writeBytes(locked, "a^b^c^d^e^f^10^h^i^j^k^l^3^\r\n");
    QFile(locked).setPermissions(QFileDevice::Permissions());
    const QString shortWer = tmp(QStringLiteral("short.wer"));
    writeBytes(shortWer, "X        10.02      10.00\r\n");
    const struct {
        const char* name;
        QString path;
        QString part;
        QStringList messages;
    } cases[] = {
        {"missing file", tmp(QStringLiteral("fehlt.wrt")), teil()->Name(), {QStringLiteral("Error while importing data.")}},
        {"unreadable file", locked, teil()->Name(), {QStringLiteral("Error while importing data.")}},
        {"a folder", tmp(QStringLiteral("x.wrt")), teil()->Name(), {QStringLiteral("Error while importing data.")}},
        {"a name differing in case", kFixtureOrdner + QStringLiteral("merge.wrt"), teil()->Name().toUpper(),
         {u'\'' + teil()->Name().toUpper() + QStringLiteral("' Part report not found."), QStringLiteral("Error while importing data.")}},
        // The file's own extension decides, not a folder's.
        {"another ending", tmp(QStringLiteral("x.wrt/lauf.txt")), teil()->Name(), {QStringLiteral("No data found.")}},
        {"a .wer line too short for its position", shortWer, teil()->Name(),
         {QStringLiteral("Error while importing data.")}},
    };
    // Permissions do not stop a superuser from reading.
    const bool lockHolds = !QFile(locked).open(QIODevice::ReadOnly);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == locked && !lockHolds)
            continue;
        const QStringList before = lines();
        importInto(c.path, c.part, c.messages);
        EXPECT_EQ(lines(), before);
    }
    QFile(locked).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Nothing merged and nothing added is no success: the user is told that no
// data was found, and the lines stay as they were.
TEST_F(MessProtokollImportFrame, AMergeThatFindsNothingTellsNoDataAndKeepsTheLines)
{
    const QString leer = tmp(QStringLiteral("leer.wrt"));
    writeBytes(leer, QByteArray());
    const QStringList before = lines();
    importInto(leer, teil()->Name(), {QStringLiteral("No data found.")});
    EXPECT_EQ(lines(), before);

    teil()->Clear();
    importInto(leer, teil()->Name(), {QStringLiteral("No data found.")});
    EXPECT_EQ(teil()->anzmerk(), 0);
}

TEST_F(MessProtokollImportFrame, APartReportWithoutSymbolsKeepsItsLines)
{
    teil()->setSymbols(QString());
    const QStringList before = lines();
    // A merging format tells it once, an appending one for every line.
    importInto(kFixtureOrdner + QStringLiteral("merge.wrt"), teil()->Name(),
               {QStringLiteral("Semantics not found."), QStringLiteral("No data found.")});
    EXPECT_EQ(lines(), before);
    const QString zwei = tmp(QStringLiteral("zwei.zei"));
    writeBytes(zwei, "     1                    1 2 3 4 \r\n     2                    1 2 3 4 \r\n");
    importInto(zwei, teil()->Name(),
               {QStringLiteral("Semantics not found."), QStringLiteral("Semantics not found."), QStringLiteral("No data found.")});
    EXPECT_EQ(lines(), before);
}

TEST_F(MessProtokollImportFrame, AFileOfAnySizeIsImported)
{
    // 33 MB, nearly all of it the first field of a line, which the format
    // passes over: read as a small file is.
    const QString gross = tmp(QStringLiteral("gross.wrt"));
    QByteArray bytes(33 * 1024 * 1024, 'a');
    bytes += "^b^c^d^e^f^10^h^i^j^k^l^3^\r\n";
    writeBytes(gross, bytes);
    importInto(gross, teil()->Name(), {QStringLiteral("Data imported successfully.")});
    EXPECT_TRUE(lines().value(0).startsWith(QStringLiteral("10^A^1^0.1^-0.1^*3/2*1:2:;3"))) << lines().value(0).toStdString();
}

// The ".sta", ".dfq" and ".clp" files go through their reader classes and
// are merged by the reader's search symbols and write mode.
TEST_F(MessProtokollImportFrame, ProtocolReaderFilesAreMergedIntoTheHeldLines)
{
    const QString sta = tmp(QStringLiteral("lauf.sta"));
    writeBytes(sta, "30;B;;;;;7\r\n40;C;2;0,1;-0,1;mm;2,05\r\n");
    importInto(sta, teil()->Name(), {QStringLiteral("Data imported successfully.")});
    ASSERT_EQ(lines().size(), 3);
    EXPECT_EQ(lines().value(0), QStringLiteral("10^A^1^0.1^-0.1^*3/2*1:2:^"));
    EXPECT_TRUE(lines().value(1).startsWith(QStringLiteral("30^B^"))) << lines().value(1).toStdString();
    EXPECT_TRUE(lines().value(1).contains(u'7')) << lines().value(1).toStdString();
    EXPECT_EQ(lines().value(2), QStringLiteral("40^C^2^0.1^-0.1^2.05^"));

    // A file the reader cannot read leaves the lines as they were.
    for (const char* missing : {"fehlt.dfq", "fehlt.sta"}) {
        SCOPED_TRACE(missing);
        const QStringList before = lines();
        importInto(tmp(QString::fromLatin1(missing)), teil()->Name(), {QStringLiteral("Error while importing data.")});
        EXPECT_EQ(lines(), before);
    }
}

TEST_F(MessProtokollImportFrame, AClpFileFollowsItsProtocolTypeAndAsksInTheReplacingModes)
{
    const QString clp = tmp(QStringLiteral("lauf.clp"));
    writeBytes(clp, "Teil\tBez\tIst\n1\tA\t1.5\n1\tZ\t9\n");
    // No "*.clp" type: nothing is imported, the lines stay.
    QStringList before = lines();
    importInto(clp, teil()->Name(), {QStringLiteral("No data found.")});
    EXPECT_EQ(lines(), before);

    MessProtokollDefinitionen defs;
    for (const char* line : {"NAME=CLP", "TYP=*.clp", "MODE=5", "SEARCH=merkbez", "MAP=Bez^merkbez", "MAP=Ist^ist1", "<ENDE>"})
        defs.AddZeile(QString::fromLatin1(line));
    protocol::ImportOptionen optionen;
    optionen.definitionen = &defs;
    // Mode 5 answered Yes replaces the values and adds no line for "Z".
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Replace actual values?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(clp, teil()->Name(), optionen);
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines().value(0), QStringLiteral("10^A^1^0.1^-0.1^1.5^"));
    // Answered No (mode "2"), the line without a match is added.
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::No, QStringLiteral("Replace actual values?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(clp, teil()->Name(), optionen);
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_EQ(lines().size(), 3);
    EXPECT_TRUE(lines().value(2).contains(QStringLiteral("^Z^"))) << lines().value(2).toStdString();
}

}  // namespace

namespace {

TEST_F(MessProtokollImportFrame, AFileWithoutCharacteristicsTellsNoDataAndKeepsTheLines)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"kopf.zei", "Pos  Ist  Soll\r\n    1                     1 2 3 4 \r\n"},  // four blanks: no characteristic line
        {"ohneleer.erg", "Messung\r\n1,5\r\n2,5\r\n"},                          // no empty line
        {"leer.vid", "Messprotokoll\r\n"},
        // Values written as key fields are not read from a DFQ file.
        {"werte.dfq", "K0100 1\r\nK2001/1 1\r\nK2101/1 10\r\nK0001/1 10.01\r\nK0002/1 0\r\nK0001/1 9.99\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = tmp(QString::fromLatin1(c.name));
        writeBytes(file, c.bytes);
        const QStringList before = lines();
        importInto(file, teil()->Name(), {QStringLiteral("No data found.")});
        EXPECT_EQ(lines(), before);
    }
}

}  // namespace

namespace {

/// A DFQ file of characteristics (number, text, nominal, lower and upper
/// limit) with one value line carrying value v for each of them.
QByteArray dfq(const QList<QStringList>& characteristics)
{
    const QChar slot(char16_t(15)), field(char16_t(20));
    QString out;
    QStringList werte;
    for (const QStringList& c : characteristics) {
        out += QStringLiteral("K2001 %1\r\nK2002 %2\r\n").arg(c.at(0), c.at(1));
        if (!c.at(2).isEmpty())
            out += QStringLiteral("K2101 %1\r\nK2110 %2\r\nK2111 %3\r\n").arg(c.at(2), c.at(3), c.at(4));
        werte << c.at(5) + field + u'0';
    }
    out += werte.join(slot) + slot + QStringLiteral("\r\n");
    return out.toLatin1();
}

// A DFQ characteristic finds its line by its number alone. One whose nominal
// value or limits differ from the line's is named before anything is
// written: Cancel leaves the part report as it was, OK merges as before.
// Values written another way (a sign, trailing zeros, a decimal comma) are
// the same, and what the file does not give (no nominal value or limits,
// which the reader writes as 0) is not compared.
TEST_F(MessProtokollImportFrame, ADfqCharacteristicOfAnotherNominalIsNamedBeforeItsValuesAreMerged)
{
    teil()->AddMerkStr(3, QStringLiteral("50^E^12,5^+0.10^-0,1^^"));
    const QString file = tmp(QStringLiteral("lauf.dfq"));
    writeBytes(file, dfq({{QStringLiteral("10"), QStringLiteral("Bohrung D25"), QStringLiteral("25"), QStringLiteral("24.9"),
                           QStringLiteral("25.1"), QStringLiteral("25.02")},
                          {QStringLiteral("30"), QStringLiteral("B"), QString(), QString(), QString(), QStringLiteral("6")},
                          {QStringLiteral("50"), QStringLiteral("E"), QStringLiteral("12.500"), QStringLiteral("12.4"),
                           QStringLiteral("12.6"), QStringLiteral("12.51")},
                          {QStringLiteral("60"), QStringLiteral("F"), QStringLiteral("3"), QStringLiteral("2.9"), QStringLiteral("3.1"),
                           QStringLiteral("3.02")}}));
    const QStringList before = lines();
    const QString listed = QStringLiteral("10: Bohrung D25 25 (0.1 / -0.1) \u2260 A 1 (0.1 / -0.1)");
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Cancel, listed);
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(file, teil()->Name(), {});
        EXPECT_TRUE(prompter.allAnswered());
        ASSERT_EQ(prompter.seen().size(), 1);
        // Only the characteristic that differs is named.
        EXPECT_FALSE(prompter.seen().at(0).text.contains(QStringLiteral("30: "))) << prompter.seen().at(0).text.toStdString();
        EXPECT_FALSE(prompter.seen().at(0).text.contains(QStringLiteral("50: "))) << prompter.seen().at(0).text.toStdString();
        EXPECT_FALSE(prompter.seen().at(0).text.contains(QStringLiteral("60: "))) << prompter.seen().at(0).text.toStdString();
    }
    EXPECT_EQ(lines(), before);

    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, listed).answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(file, teil()->Name(), {});
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_EQ(lines().size(), 4);
    EXPECT_TRUE(lines().value(0).startsWith(QStringLiteral("10^A^1^0.1^-0.1^*3/2*1:2:"))) << lines().value(0).toStdString();
    EXPECT_TRUE(lines().value(0).contains(QStringLiteral("25.02"))) << lines().value(0).toStdString();
    EXPECT_TRUE(lines().value(2).startsWith(QStringLiteral("50^E^12,5^+0.10^-0,1^12.51"))) << lines().value(2).toStdString();
    EXPECT_TRUE(lines().value(3).startsWith(QStringLiteral("60^F^3^0.1^-0.1^3.02"))) << lines().value(3).toStdString();
}

// A limit the file does not give is an open side, which the import writes
// empty: the question shows it so, not as 0.
TEST_F(MessProtokollImportFrame, ADfqSideLeftOpenIsNamedAsItWillBeWritten)
{
    const QString file = tmp(QStringLiteral("offen.dfq"));
    writeBytes(file, "K2001 10\r\nK2002 Bohrung D25\r\nK2101 25\r\nK2110 24.9\r\n25.02\x14" "0\x0f\r\n");
    const QStringList before = lines();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Cancel, QStringLiteral("10: Bohrung D25 25 ( / -0.1) \u2260 A 1 (0.1 / -0.1)"));
    protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(file, teil()->Name(), {});
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(lines(), before);
}

}  // namespace
