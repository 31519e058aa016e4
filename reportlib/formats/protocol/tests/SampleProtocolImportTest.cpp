// Protocols merged into the dimensions of a sample report, opened and saved
// as the desktop does: what the saved report file holds afterwards.
#include "reportlib/model/tests/ReportFileFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/text/TextFile.h"
#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

#include <QFile>
#include <QLocale>

using namespace zarp;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kSample = example(QStringLiteral("vda25_lagergehaeuse.bfr"));
const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/protocol/tests/data/");
const QString kMasse = QStringLiteral("Ma\u00dfpr\u00fcfung");
const QChar kField(20);  // between value, attribute and date of one slot
const QChar kSlot(15);   // between the characteristics' slots

/// A DFQ transfer file with one characteristic (position pos) and one value.
QByteArray dfq(const QString& pos, const QString& value)
{
    const QString slot = value + kField + u'0' + kField + QStringLiteral("14.12.2026/10:00:00") + kSlot;
    return (QStringLiteral("K0100 1\r\nK2001 ") + pos + QStringLiteral("\r\nK2002 Lagersitz\r\n") + slot + QStringLiteral("\r\n")).toLatin1();
}

class SampleProtocolImport : public ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    /// Opened afresh, as the desktop opens a file.
    void open(const QString& file)
    {
        typ.releaseBericht();
        ASSERT_EQ(loadAsTheDesktop(engine, file), -1);
    }
    QStringList saved(const QString& name)
    {
        const QString file = tmp(name);
        EXPECT_TRUE(engine.SendMessWerte(file));
        return platform::TextFile::decodeAnsi(readAll(file)).split(QStringLiteral("\r\n"));
    }
    void importProtocol(const QString& file, const QStringList& answers)
    {
        TestPrompter prompter;
        for (const QString& a : answers)
            prompter.answerMessage(a == u"No" ? Answer::No : Answer::Ok, a == u"No" ? QStringLiteral("Replace actual values?") : a);
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(file, kMasse, {});
        EXPECT_TRUE(prompter.allAnswered());
    }
    static QString lineOf(const QStringList& lines, const QString& merkmal)
    {
        for (const QString& l : lines)
            if (l.startsWith(u"MERK=") && l.contains(merkmal))
                return l;
        return {};
    }
};

}  // namespace

// The cavity values of a ".wrt" line go into the nests of their position:
// a nest cell takes them as a new sample, a cell of plain samples becomes a
// nest cell whose samples hold their value in the first cavity. Each value
// carries its empty rating fields, and a cavity value out of tolerance still
// fails its row.
TEST_F(SampleProtocolImport, AWrtProtocolAddsItsCavityValuesToTheNestsOfItsPosition)
{
    open(kSample);
    const QStringList before = saved(QStringLiteral("before.bfr"));
    ASSERT_TRUE(lineOf(before, QStringLiteral("Zentrierbohrung")).contains(QStringLiteral("^10.022;10.017;10.019;10.020;10.022^")));
    ASSERT_TRUE(lineOf(before, QStringLiteral("Zentrierbohrung")).contains(QStringLiteral("^i.O.^")));
    importProtocol(kFixtures + QStringLiteral("cavities.wrt"), {QStringLiteral("Data imported successfully.")});
    const QStringList after = saved(QStringLiteral("after.bfr"));
    const QString gesamt = lineOf(after, QStringLiteral("Gesamtl"));
    const QString sep = QString(7, QChar(0x00B0)) + u':';
    EXPECT_TRUE(gesamt.contains(QStringLiteral("^*3/2*148.00:147.86;147.95:147.93;147.98:148.03;148.01") + sep + QStringLiteral("147.99") + sep +
                                u'^'))
        << gesamt.toStdString();
    const QString bohrung = lineOf(after, QStringLiteral("Zentrierbohrung"));
    EXPECT_TRUE(bohrung.contains(QStringLiteral("^*3/2*10.022::;10.017::;10.019::;10.020::;10.022::;10.020") + sep + QStringLiteral("10.050") +
                                 sep + u'^'))
        << bohrung.toStdString();
    EXPECT_TRUE(bohrung.contains(QStringLiteral("^n.i.O.^"))) << bohrung.toStdString();
    // The other lines stay as they were, in their order.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(lineOf(after, QStringLiteral("Gesamtbreite")), lineOf(before, QStringLiteral("Gesamtbreite")));

    // Saved and opened again, the values are there.
    open(tmp(QStringLiteral("after.bfr")));
    EXPECT_EQ(saved(QStringLiteral("again.bfr")), after);
}

// Position 1 of the sample holds "*3/2*...;147.98:148.03": the last held
// value has no mark after it, and the imported one must not run into it.
TEST_F(SampleProtocolImport, TheSampleNestCellsKeepEveryValueSeparateAfterADfqStaOrClpMerge)
{
    const QString held = QStringLiteral("*3/2*148.00:147.86;147.95:147.93;147.98:148.03");
    // The protocol types of the sample installation, as the control reads them.
    model::MessProtokollDefinitionen types;
    for (const QString& line : QString::fromLatin1(readAll(platform::Installation::root() + QStringLiteral("/messprotokol.txt"))).split(u'\n'))
        if (!line.startsWith(u'#'))
            types.AddZeile(QString(line).remove(u'\r'));
    ASSERT_GE(types.findeMuster(u"*.clp"), 1);
    const struct {
        const char* name;
        const char* file;
        QByteArray content;
        bool asksReplace;
    } cases[] = {
        {"dfq", "lauf.dfq", "K0100 1\r\nK2001 1\r\nK2002 Gesamtl\xe4nge\r\n148.01\r\n148.02\r\n", false},
        {"sta", "lauf.sta", "1;Gesamtl\xe4nge;148;0,2;-0,2;mm;148,01\r\n", false},
        {"clp", "lauf.clp", "Merkmal\tIstwert\r\n1\t148,01\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kSample);
        ASSERT_TRUE(lineOf(saved(QStringLiteral("before.bfr")), QStringLiteral("Gesamtl")).contains(held + u'^'));
        const QString file = tmp(QString::fromLatin1(c.file));
        writeBytes(file, c.content);
        TestPrompter prompter;
        if (c.asksReplace)
            prompter.answerMessage(Answer::No, QStringLiteral("Replace actual values?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        protocol::ImportOptionen optionen;
        optionen.definitionen = &types;
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(file, kMasse, optionen);
        EXPECT_TRUE(prompter.allAnswered());
        const QString gesamt = lineOf(saved(QStringLiteral("after.bfr")), QStringLiteral("Gesamtl"));
        const QString expected = held + (QByteArray(c.name) == "dfq" ? QStringLiteral(";148.01;148.02^") : QStringLiteral(";148.01^"));
        EXPECT_TRUE(gesamt.contains(expected)) << gesamt.toStdString();
    }
}

// A DFQ file of two parts one after the other: the values of the first
// part are merged, none of the second (500.101 of a part with nominal 500
// would be a sample of "Gesamtlänge", nominal 148), and the import says that
// the rest was left out instead of reporting success.
TEST_F(SampleProtocolImport, ADfqFileOfTwoPartsImportsTheFirstPartAndSaysTheRestWasLeftOut)
{
    open(kSample);
    importProtocol(kFixtures + QStringLiteral("two_parts.dfq"), {QStringLiteral("Only the first part was read; the others were left out.")});
    const QStringList after = saved(QStringLiteral("after.bfr"));
    const QString gesamt = lineOf(after, QStringLiteral("Gesamtl"));
    EXPECT_TRUE(gesamt.contains(QStringLiteral("^*3/2*148.00:147.86;147.95:147.93;147.98:148.03;148.01;148.02^"))) << gesamt.toStdString();
    EXPECT_FALSE(after.join(u'\n').contains(QStringLiteral("500.101")));
}

// A row whose values an import changed is judged again, as after a hand
// edit: 62.035 over the upper limit 62.030 fails the bearing seat.
TEST_F(SampleProtocolImport, AnImportedValueOutsideTheToleranceFailsItsRow)
{
    open(kSample);
    const QStringList before = saved(QStringLiteral("before.bfr"));
    ASSERT_TRUE(lineOf(before, QStringLiteral("Lagersitz")).contains(QStringLiteral("^i.O.^")));
    const QString dfq = tmp(QStringLiteral("lauf.dfq"));
    writeBytes(dfq, "K2001 4\r\n62.035\r\nK2001 1\r\n");
    importProtocol(dfq, {QStringLiteral("Data imported successfully.")});
    const QStringList after = saved(QStringLiteral("after.bfr"));
    const QString seat = lineOf(after, QStringLiteral("Lagersitz"));
    EXPECT_TRUE(seat.contains(QStringLiteral("62.011;62.020;62.021;62.007;62.011;62.035^"))) << seat.toStdString();
    EXPECT_TRUE(seat.contains(QStringLiteral("^n.i.O.^"))) << seat.toStdString();
    // A row the import left alone keeps its evaluation.
    EXPECT_EQ(lineOf(after, QStringLiteral("Gesamtbreite")), lineOf(before, QStringLiteral("Gesamtbreite")));
}

// A value the measuring program deleted (attribute 256) is no measurement:
// 148.5, far over the bearing seat's limit, neither enters nor fails the row.
TEST_F(SampleProtocolImport, ADeletedDfqValueDoesNotFailItsRow)
{
    open(kSample);
    const QString date = QStringLiteral("14.12.2026/10:00:00");
    const QString text = QStringLiteral("K0100 1\r\nK2001 4\r\n") + QStringLiteral("148.5") + kField + QStringLiteral("256") + kField + date + kSlot +
                         QStringLiteral("\r\n62.015") + kField + u'0' + kField + date + kSlot + QStringLiteral("\r\n");
    const QString dfq = tmp(QStringLiteral("lauf.dfq"));
    writeBytes(dfq, text.toLatin1());
    importProtocol(dfq, {QStringLiteral("Data imported successfully.")});
    const QString seat = lineOf(saved(QStringLiteral("after.bfr")), QStringLiteral("Lagersitz"));
    EXPECT_TRUE(seat.contains(QStringLiteral("62.011;62.020;62.021;62.007;62.011;;62.015^"))) << seat.toStdString();
    EXPECT_TRUE(seat.contains(QStringLiteral("^i.O.^"))) << seat.toStdString();
}

// A file the reader finds no value in is no success and changes nothing;
// nor does a file that cannot be read.
TEST_F(SampleProtocolImport, AFileWithoutValuesOrThatCannotBeReadLeavesTheReportByteForByte)
{
    QByteArray picture = "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 4096; ++i)
        picture += char((i * 37 + 11) % 256);
    writeBytes(tmp(QStringLiteral("bild.dfq")), picture);
    const struct {
        const char* name;
        const char* file;
        const char* message;
    } cases[] = {
        {"binary file as dfq", "bild.dfq", "No data found."},
        {"missing file", "fehlt.wrt", "Error while importing data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kSample);
        saved(QStringLiteral("before.bfr"));
        importProtocol(tmp(QString::fromLatin1(c.file)), {QString::fromLatin1(c.message)});
        saved(QStringLiteral("after.bfr"));
        EXPECT_EQ(readAll(tmp(QStringLiteral("after.bfr"))), readAll(tmp(QStringLiteral("before.bfr"))));
    }
}

// A value slot of a DFQ file (value, attribute, date) goes to the
// characteristic of its position; a value that is no number makes the file
// unreadable, and the report stays byte for byte.
TEST_F(SampleProtocolImport, ADfqValueSlotIsMergedByPositionAndABadValueChangesNothing)
{
    open(kSample);
    const QStringList before = saved(QStringLiteral("before.bfr"));
    ASSERT_TRUE(before.join(u'\n').contains(QStringLiteral("MERK=5^^0.0041;0.0038;0.0046;0.0017;0.0035^")));
    const QString bad = tmp(QStringLiteral("kaputt.dfq"));
    writeBytes(bad, dfq(QStringLiteral("5"), QStringLiteral("1,5x")));
    importProtocol(bad, {QStringLiteral("Error while importing data.")});
    saved(QStringLiteral("unchanged.bfr"));
    EXPECT_EQ(readAll(tmp(QStringLiteral("unchanged.bfr"))), readAll(tmp(QStringLiteral("before.bfr"))));

    const QString good = tmp(QStringLiteral("lauf.dfq"));
    writeBytes(good, dfq(QStringLiteral("5"), QStringLiteral("0.0031")));
    importProtocol(good, {QStringLiteral("Data imported successfully.")});
    const QStringList after = saved(QStringLiteral("after.bfr"));
    EXPECT_TRUE(after.join(u'\n').contains(QStringLiteral("MERK=5^^0.0041;0.0038;0.0046;0.0017;0.0035;0.0031^")));
    EXPECT_EQ(after.filter(QStringLiteral("MERK=")).size(), before.filter(QStringLiteral("MERK=")).size());
}
