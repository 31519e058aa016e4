// The eight machine formats read into a part report: each fixture of data/
// (made by data/make_fixtures.py) with the part report's lines before the
// import, and the lines expected after it in data/<case>.expected.
// ZARP_WRITE_GOLDEN=1 writes the expected files anew from what the import
// gives, for review.
#include "reportlib/model/tests/ReportFileFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/formats/protocol/MachineProtocolReader.h"
#include "reportlib/foundation/HostModes.h"

#include <QFile>
#include <QLocale>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kDaten = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/protocol/tests/data/");
// Columns of the appending formats and of the merges into described lines.
const char* const kAlle = "pos^merkbez^sollwert^ot^ut^ist1^mass^spezifikation^format^";
// "ist1" in the tenth column: a row without any value is ten "^".
const char* const kZehn = "pos^merkbez^mass^art^sollwert^ot^ut^bem1^bem2^ist1^";

// Imports into part report 2 of a VDA25 report. A test fills that part report, calls importFile()
// and then compares lines() with what it expects.
class MachineProtocolImport : public ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        // Numbers are read in the default locale, so without a fixed one the results would depend
        // on the machine that runs the tests.
        QLocale::setDefault(QLocale::c());
        typ.setBerichtstyp(QStringLiteral("VDA25"));
    }
    TeilBericht* teil() const { return typ.bericht()->zrpZarp()->teilBericht(2); }
    QStringList lines() const
    {
        QStringList out;
        // The lines count from 1, up to and including anzmerk().
        for (int16_t i = 1; i <= teil()->anzmerk(); ++i)
            out << teil()->MerkStr(i);
        return out;
    }
    void importFile(const QString& path, const protocol::ImportOptionen& o = {})
    {
        // The import finds its target by name, so the part report has to exist in the report
        // before the call.
        protocol::MessProtokollImport(engine, typ, control).ImportMessProtokoll(path, teil()->Name(), o);
    }
};

// Each case empties the part report, sets its symbols and held lines, imports, and compares the
// whole content as one text. Symbols are set before lines are added, since they say what the
// columns of a line mean.
TEST_F(MachineProtocolImport, GoldenFilesOfTheEightFormats)
{
    // The name selects the expected file and the input selects the fixture, so one fixture can
    // serve several cases: edges.zei is read with and without formatVorgabe, each with its own
    // result. held is the content before the import, and messages lists the texts to be confirmed,
    // in order.
    const struct {
        const char* name;
        const char* input;
        const char* symbols;
        QStringList held;
        int16_t gridModusAlle;
        bool formatVorgabe;
        QStringList messages;
    } cases[] = {
        {"zei", "edges.zei", kAlle, {}, 0, false, {QStringLiteral("Data imported successfully.")}},
        {"zei_format", "edges.zei", kAlle, {}, 0, true, {QStringLiteral("Data imported successfully.")}},
        {"vid", "edges.vid", kAlle, {QStringLiteral("9^alt^^^^^^^^")}, 0, false, {QStringLiteral("Data imported successfully.")}},
        {"wrt_empty", "empty.wrt", kAlle, {}, 0, false, {QStringLiteral("Data imported successfully.")}},
        {"wrt_merge", "merge.wrt", kAlle, {QStringLiteral("10^A^1^0.1^-0.1^*3/2*1:2:^mm^^^"), QStringLiteral("20^C^^^^^^^^"), QStringLiteral("30^B^^^^5^^^^")}, 0, false,
         {QStringLiteral("Data imported successfully.")}},
        {"wer", "edges.wer", kAlle, {QStringLiteral("1^Bohrung^^^^9^^^^"), QStringLiteral("1^^^^^8^^^^")}, 0, false,
         {QStringLiteral("Data imported successfully.")}},
        // With the grid mode of "tulvor" the description is a key too.
        {"wer_tulvor", "edges.wer", kAlle, {QStringLiteral("1^Bohrung^^^^9^^^^"), QStringLiteral("1^^^^^8^^^^")}, 1, true,
         {QStringLiteral("Data imported successfully.")}},
        {"3dz", "edges.3dz", kZehn, {QStringLiteral("P1^^mm^^^^^^^4^"), QStringLiteral("P3^Bohrung^^^^^^^^^")}, 0, false,
         {QStringLiteral("Data imported successfully.")}},
        {"prn", "edges.prn", kAlle,
         {QStringLiteral("7^Breite^^^^^^^^"), QStringLiteral("010^Winkel^^^^^^^^"), QStringLiteral("011^Winkel^^^^^^^^")}, 0, true,
         {QStringLiteral("Data imported successfully.")}},
        {"myc", "edges.myc", kAlle, {}, 0, false, {QStringLiteral("Data imported successfully.")}},
        {"myc_onedash", "onedash.myc", kAlle, {QStringLiteral("1^alt^^^^^^^^")}, 0, false,
         {QStringLiteral("Error in import file."), QStringLiteral("No data found.")}},
        {"erg", "edges.erg", kAlle, {}, 0, false, {QStringLiteral("Data imported successfully.")}},
    };
    // Unset or non-numeric text counts as 0, so the files are compared unless the variable is
    // exactly 1.
    const bool schreiben = qEnvironmentVariableIntValue("ZARP_WRITE_GOLDEN") == 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        teil()->Clear();
        teil()->setSymbols(QString::fromUtf8(c.symbols));
        // The list counts from 0 but the part report from 1, hence the i + 1.
        for (int16_t i = 0; i < c.held.size(); ++i)
            teil()->AddMerkStr(int16_t(i + 1), c.held.at(i));
        // This setting is shared, so it is written for each case, also when it is 0; otherwise the
        // 1 of "wer_tulvor" would stay on for the cases after it.
        foundation::lib<foundation::HostModes>().GridModeAlle = c.gridModusAlle;
        {
            TestPrompter prompter;
            for (const QString& m : c.messages)
                prompter.answerMessage(Answer::Ok, m);
            protocol::ImportOptionen o;
            o.formatVorgabe = c.formatVorgabe;
            importFile(kDaten + QString::fromUtf8(c.input), o);
            // Catches a message that was expected but never shown, which comparing the lines alone
            // would miss.
            EXPECT_TRUE(prompter.allAnswered());
        }
        const QString expectedFile = kDaten + QString::fromUtf8(c.name) + QStringLiteral(".expected");
        // One line per part-report line; a line break inside a value shows as "\n".
        QStringList got = lines();
        for (QString& l : got)
            l.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        // The final line break is part of the expected file too. A part report without lines gives
        // a single line break, not an empty text.
        const QString text = got.join(u'\n') + u'\n';
        // Writing replaces the comparison, so a run in this mode says nothing about whether the
        // results are right.
        if (schreiben) {
            QFile f(expectedFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
            continue;
        }
        EXPECT_EQ(text, QString::fromUtf8(readAll(expectedFile)));
    }
}

// The result is degrees + minutes / 60 + seconds / 3600, rounded to three places: 1 degree, 30
// minutes and 36 seconds give 1 + 0.5 + 0.01 = 1.51. A single second is about 0.0003 and becomes
// 0. Text that is not an angle gives "-1", so a caller has to check for that before using the
// result as a number.
TEST(WinkelDezimal, AngleMarksGiveDecimalDegrees)
{
    const struct {
        QString angle;
        const char* degrees;
    } cases[] = {
        {QStringLiteral("45\u00f8"), "45"},
        {QStringLiteral("30'"), "0.5"},
        {QStringLiteral("1\u00f830'36\""), "1.51"},
        {QStringLiteral("10\u00f830'"), "10.5"},
        {QStringLiteral("2\u00f836\""), "2"},       // a second mark without minutes is ignored
        {QStringLiteral("30'36\""), "0.51"},
        {QStringLiteral("36\""), "0.01"},
        {QStringLiteral("0\u00f80'1\""), "0"},      // rounded to three places
        {QStringLiteral("12.5"), "-1"},             // no mark
        {QStringLiteral("a\u00f8"), "-1"},          // no number
        {QStringLiteral("30'1\u00f8"), "-1"},       // minutes before degrees
    };
    for (const char* locale : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.angle.toStdString() + " in " + locale);
            // The German locale reads "," as decimal sign; the result has "." in both.
            EXPECT_EQ(protocol::WinkelDezimal(c.angle), QString::fromUtf8(c.degrees));
        }
    }
    // Still German: the parts are read in the user's locale.
    EXPECT_EQ(protocol::WinkelDezimal(QStringLiteral("1,5\u00f8")), QStringLiteral("1.5"));
    // The default locale holds for the whole process; left German, it would change how later tests
    // read numbers.
    QLocale::setDefault(QLocale::c());
}

TEST(MachineProtocolReader, VidPutsTheTextIntoTheDescriptionForQs9000Reports)
{
    // The fields are told apart by their column, so the blanks count: the run of 34 moves the text
    // out to its own place in the line.
    const QString line = QStringLiteral("D1  10.02          10.00      0.05       -0.05") + QString(34, u' ') + QStringLiteral("Bohrung");
    for (const char* typ : {"QS9000te", "qs9000fe", "vda25"}) {
        SCOPED_TRACE(typ);
        protocol::ProtocolOptions o;
        o.berichtstyp = QString::fromLatin1(typ);
        const auto r = protocol::ReadMachineProtocol(protocol::MachineFormat::Vid, line, o);
        // Stops here if there is no record, as the next checks access the first one.
        ASSERT_EQ(r.records.size(), 1);
        // The prefix is matched without regard to case, so "qs9000fe" counts as well. For these
        // types the text is appended to the description and the specification stays empty; for
        // "vda25" the two remain apart.
        const bool qs = QString::fromLatin1(typ).startsWith(u"QS", Qt::CaseInsensitive);
        EXPECT_EQ(r.records[0].value(QStringLiteral("merkbez")), qs ? QStringLiteral("D1 Bohrung") : QStringLiteral("D1"));
        EXPECT_EQ(r.records[0].value(QStringLiteral("spezifikation")), qs ? QString() : QStringLiteral("Bohrung"));
    }
}

// Only the ending of the last path element counts, with either kind of slash as separator, so a
// folder named "x.wrt" does not make "lauf.txt" a machine file. The ending is compared without
// regard to case and as a whole: "ergx" is not "erg".
TEST(MachineProtocolReader, TheFileNamesOwnExtensionDecides)
{
    const struct {
        const char* path;
        protocol::MachineFormat f;
    } cases[] = {
        {"C:\\daten\\lauf.ZEI", protocol::MachineFormat::Zei},
        {"/daten/lauf.3dz", protocol::MachineFormat::Dz3},
        {"C:\\x.wrt\\lauf.txt", protocol::MachineFormat::Keins},
        {"/x.dfq/lauf", protocol::MachineFormat::Keins},
        {"/daten/lauf.dfq", protocol::MachineFormat::Dfq},
        {"lauf.erg", protocol::MachineFormat::Erg},
        {"lauf.ergx", protocol::MachineFormat::Keins},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(protocol::FormatVonPfad(QString::fromUtf8(c.path)), c.f);
    }
}

}  // namespace
