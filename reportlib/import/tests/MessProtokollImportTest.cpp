// The frame of the measuring-machine import: finding the part report,
// reading the file before the part report changes, and what is told.
#include "reportlib/model/tests/ReportFileFixture.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/import/MessProtokollImport.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

// Fixed at compile time through ZARP_SOURCE_DIR, so the sample files are found from any working
// directory. It ends in a slash because the tests append the bare file name.
const QString kFixtureOrdner = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/import/protocol/tests/data/");

// Every test works on part report 2 with the two lines SetUp writes. The usual pattern is to copy
// the lines, run one import with the messages it must show, and compare the lines again.
class MessProtokollImportFrame : public ReportFileFixture {
protected:
    // The base SetUp runs first because the calls below already use typ and its report. The C
    // locale becomes the default so that the machine's regional settings have no say in how
    // default-locale numbers are read or written.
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
    // Copies the lines out by value, so a list taken before an import does not follow later
    // changes. Line numbers run from 1 to anzmerk() inclusive; an empty part report gives an empty
    // list.
    QStringList lines() const
    {
        QStringList out;
        for (int16_t i = 1; i <= teil()->anzmerk(); ++i)
            out << teil()->MerkStr(i);
        return out;
    }
    // Runs one import with a fresh importer, so only engine, typ and control carry state from one
    // call to the next. The messages are queued in the order they must appear, and the closing
    // check fails when one of them was never asked for.
    void importInto(const QString& path, const QString& name, const QStringList& messages)
    {
        TestPrompter prompter;
        for (const QString& m : messages)
            prompter.answerMessage(Answer::Ok, m);
        import::MessProtokollImport(engine, typ, control).ImportMessProtokoll(path, name, {});
        EXPECT_TRUE(prompter.allAnswered());
    }
};

// Each case must end with its message and with unchanged lines, whether the path, the part name,
// the ending or the content stops the import.
TEST_F(MessProtokollImportFrame, AFileThatIsNotReadLeavesThePartReportAsItWas)
{
    // Creates a directory whose name ends like a measuring file. It serves two cases: as a path
    // that exists but cannot be read as a file, and as the parent folder of lauf.txt.
    QDir().mkpath(tmp(QStringLiteral("x.wrt")));
    const QString locked = tmp(QStringLiteral("locked.wrt"));
    writeBytes(locked, "a^b^c^d^e^f^10^h^i^j^k^l^3^\r\n");
    // An empty permission set takes the read right away. The content written just before is
    // complete, so the missing right is what the case depends on.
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
        // When the probe above could open the file in spite of its permissions, the expected error
        // would not come, so only this case is left out.
        if (c.path == locked && !lockHolds)
            continue;
        // Taken anew for each case, because all cases share one part report. A change made by one
        // case is then reported under that case's name and not again under the next.
        const QStringList before = lines();
        importInto(c.path, c.part, c.messages);
        EXPECT_EQ(lines(), before);
    }
    // The permission change is on disk and would outlast the test, so the owner gets the rights to
    // read and write the file back.
    QFile(locked).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The same empty file gives two results, depending on what the part report holds. With two lines
// to merge into, they are written back and success is told; after Clear() there is nothing to
// write and the message is "No data found.".
TEST_F(MessProtokollImportFrame, AMergeThatFindsNothingWritesTheHeldLinesBack)
{
    const QString leer = tmp(QStringLiteral("leer.wrt"));
    // Zero bytes, but the file exists. That keeps this case apart from a missing file, which ends
    // in an error message instead.
    writeBytes(leer, QByteArray());
    const QStringList before = lines();
    importInto(leer, teil()->Name(), {QStringLiteral("Data imported successfully.")});
    EXPECT_EQ(lines(), before);
    // The grid of part report 2 must show two rows as well, one for each line held.
    EXPECT_EQ(mask.grids.value(2).size(), 2);

    teil()->Clear();
    importInto(leer, teil()->Name(), {QStringLiteral("No data found.")});
    EXPECT_EQ(teil()->anzmerk(), 0);
}

TEST_F(MessProtokollImportFrame, APartReportWithoutSymbolsKeepsItsLines)
{
    // Only the symbols go; the two lines from SetUp stay stored, which is why they can be compared
    // afterwards.
    teil()->setSymbols(QString());
    const QStringList before = lines();
    // A merging format tells it once, an appending one for every line.
    importInto(kFixtureOrdner + QStringLiteral("merge.wrt"), teil()->Name(),
               {QStringLiteral("Semantics not found."), QStringLiteral("No data found.")});
    EXPECT_EQ(lines(), before);
    // Both lines begin with five blanks before the number and count as characteristics, so the
    // message about semantics comes twice, followed by one "No data found.". With four blanks a
    // line would not count, as the kopf.zei case further down shows.
    const QString zwei = tmp(QStringLiteral("zwei.zei"));
    writeBytes(zwei, "     1                    1 2 3 4 \r\n     2                    1 2 3 4 \r\n");
    importInto(zwei, teil()->Name(),
               {QStringLiteral("Semantics not found."), QStringLiteral("Semantics not found."), QStringLiteral("No data found.")});
    EXPECT_EQ(lines(), before);
}

TEST_F(MessProtokollImportFrame, AFileOverTheLimitIsRefusedWithItsReason)
{
    // The inner block closes the file before the importer opens it. resize() sets the length
    // without a buffer of that size, and kMaxBytes + 1 is the smallest length over the limit.
    const QString gross = tmp(QStringLiteral("gross.erg"));
    {
        QFile f(gross);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(import::MessProtokollImport::kMaxBytes + 1));
    }
    const QStringList before = lines();
    importInto(gross, teil()->Name(), {QStringLiteral("is larger than 32 MB and is not imported.")});
    EXPECT_EQ(lines(), before);
}

// These endings are reported by an exception and not by a message, so the importer is called
// directly here and no answers are queued.
TEST_F(MessProtokollImportFrame, ProtocolReaderFormatsSayTheirReaderIsNotAvailable)
{
    for (const char* ext : {"clp", "dfq", "sta"}) {
        SCOPED_TRACE(ext);
        const QString file = tmp(QStringLiteral("lauf.") + QString::fromLatin1(ext));
        // The file has to exist, otherwise the error for an unreadable file could take the place
        // of the one expected here.
        writeBytes(file, "K1001 x\r\n");
        const QStringList before = lines();
        try {
            import::MessProtokollImport(engine, typ, control).ImportMessProtokoll(file, teil()->Name(), {});
            // ADD_FAILURE records the failure without leaving the test, so the line comparison
            // below and the remaining endings are still checked.
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            // The ending appears in capitals in the text: "clp" gives "The CLP protocol reader is
            // not available.".
            EXPECT_EQ(e.description(), QStringLiteral("The %1 protocol reader is not available.").arg(QString::fromLatin1(ext).toUpper()));
        }
        EXPECT_EQ(lines(), before);
    }
}

}  // namespace

namespace {

// The files can be read and have known endings but yield no characteristic, so the outcome is "No
// data found." and not the import error.
TEST_F(MessProtokollImportFrame, AFileWithoutCharacteristicsTellsNoDataAndKeepsTheLines)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"kopf.zei", "Pos  Ist  Soll\r\n    1                     1 2 3 4 \r\n"},  // four blanks: no characteristic line
        {"ohneleer.erg", "Messung\r\n1,5\r\n2,5\r\n"},                          // no empty line
        {"leer.vid", "Messprotokoll\r\n"},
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
