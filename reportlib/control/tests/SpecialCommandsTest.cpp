/*
 * Runs the mask's special commands on the loaded sample report and checks what they cause outside:
 * exchange calls, host events, mask calls, prompts and files on disk. A test first sets the paths,
 * the prepared dialog answers and the expected prompts, then sends the command by name through
 * maskEvent, and the control runs it to its end before the checks begin. The import and export
 * paths, the folders, the clock and the dialog hooks are library-wide state that the command reads
 * when it runs, so they must be set beforehand. Results are compared as recorded text, often as a
 * whole list, so an extra call fails a test as surely as a missing one.
 */
#include "ControlTestEnv.h"

#include "platform/com/ComError.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/zip/ZipArchive.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "common/SystemClock.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/control/maskdata/Sketch.h"
#include "reportlib/control/exchange/IqsCommand.h"
#include "reportlib/control/exchange/FormServerPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

/// The IQS import and export as a recording fake: the export writes a
/// small XML file where it is told to.
class FakeIqsExchange : public iqs::IIqsExchange {
public:
    // One text per call in the order made, with the arguments written in; an empty folder leaves
    // nothing before the bracket, as in "import(x.xml,1,)".
    QStringList calls;
    void IqsImport(const QString& sFile, int16_t nTeil, const QString& sFolder) override
    {
        // The arg() calls run one after another on the growing text, so a path that itself held
        // "%2" or "%3" would be filled in by the next one. Test paths must not contain such a
        // marker.
        calls << QStringLiteral("import(%1,%2,%3)").arg(sFile).arg(nTeil).arg(sFolder);
    }
    bool IqsExport(const QString& sFile) override
    {
        calls << QStringLiteral("export(%1)").arg(sFile);
        QFile f(sFile);
        // True needs both an opened file and at least one byte written; write() gives -1 on
        // failure. The file is closed when f leaves scope.
        return f.open(QIODevice::WriteOnly) && f.write("<IQS/>") > 0;
    }
    bool IqsExportArchive(const QString& zipFile) override
    {
        calls << QStringLiteral("archive(%1)").arg(zipFile);
        return true;
    }
};

/// The mask's special commands on the sample report, with the IQS dialog,
/// the pick list and the IQS exchange faked.
class SpecialCommands : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    // The control gets the bare address of this member. Members are destroyed in reverse order, so
    // the fake would go before c; TearDown drops c first for that reason.
    FakeIqsExchange iqs;
    // The answer the faked dialog gives: the tests set 1 for an import and 2 for an export.
    int16_t dialogResult = -1;
    // Counted from 1, while the dialog's choice counts from 0, so 1 picks the first entry. At 0
    // the dialog's own preselection is left alone.
    int16_t dialogPart = 0;
    QStringList dialogParts;

    void SetUp() override
    {
        ControlTest::SetUp();
        // The fixed time makes names built from it predictable: 5 March 2026, 09:07:02 gives the
        // attachment folder 20260305-090702.
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
        c = makeControl();
        desktopStart(*c);
        c->setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->DoPruef();
        c->iqsCommand().setExchange(&iqs);
        // Before "::" the compiler looks only for namespaces and types, so "iqs" means the
        // namespace here although the fixture has a member of that name. The hook reads
        // dialogResult and dialogPart when the dialog opens, so a test may still change them up to
        // the command.
        iqs::frmIQS_ImportExport::setShower([this](iqs::frmIQS_ImportExport& d) {
            dialogParts = d.teilBerichte();
            d.m_iResult = dialogResult;
            if (dialogPart > 0)
                d.chooseTeilBericht(dialogPart - 1);
        });
        // Starting the control and loading the report leave records of their own. Clearing them
        // last lets a test check for the absence of an event without seeing those of the setup.
        events.clear();
        calls.calls.clear();
    }
    void TearDown() override
    {
        // The hooks are static and hold this fixture or locals of a test by reference. Left in
        // place, they would reach into dead objects when a later test opens a dialog.
        iqs::frmIQS_ImportExport::setShower({});
        dialogs::frmKatalog::setShower({});
        c.reset();
        common::SystemClock::setForTesting({});
        ControlTest::TearDown();
    }
    void command(const char* name)
    {
        com::Args none;
        c->maskEvent(QString::fromLatin1(name), none);
    }
    // Borrowed from the report, which keeps ownership; fetch it anew after another report has been
    // loaded.
    model::Zarp* zarp() const { return c->bericht()->zrpZarp().get(); }
    /// Every characteristic evaluated, so that only the lines a test empties ask.
    void evaluateAll()
    {
        // Part reports and rows both count from 1. A part report that is missing or has no "ok"
        // column is passed over, and a result already entered stays, so a test that empties one
        // "ok" afterwards gets exactly that line asked about.
        for (int16_t t = 1; t <= zarp()->m_nAnzTeilberichte; ++t)
            if (model::TeilBericht* tb = zarp()->teilBericht(t); tb && tb->SymPosi(QStringLiteral("ok")) >= 0)
                for (int16_t r = 1; r <= tb->anzmerk(); ++r)
                    if (tb->GetSymString(r, QStringLiteral("ok")).isEmpty())
                        tb->SetSymString(r, QStringLiteral("ok"), QStringLiteral("i.O."));
    }
    QString makeZip(const QString& name, const QMap<QString, QByteArray>& files)
    {
        QDir().mkpath(path(QStringLiteral("src")));
        platform::zip::ZipArchive zip;
        zip.createArchive(path(name));
        // QMap hands out its keys sorted by character code, capitals first, so the archive's order
        // does not follow the order written in the test: Part.IGS comes before a.XML, and b.xml
        // after it.
        for (auto it = files.begin(); it != files.end(); ++it) {
            writeBytes(path(QStringLiteral("src/") + it.key()), it.value());
            zip.addFile(path(QStringLiteral("src/") + it.key()), QString());
        }
        zip.closeArchive();
        return path(name);
    }
};

}  // namespace

// Only the first row is unpacked, so its expected call names the file and folder inside the log
// path's "iqs/". The other rows pass the path through unchanged with an empty folder, even the one
// with ".zip" in the middle. Their files need not exist, since the fake only records the path.
TEST_F(SpecialCommands, OnlyALowerCaseZipEndingIsUnpackedOtherPathsImportAsPlainFiles)
{
    dialogResult = 1;
    dialogPart = 1;
    auto& mm = foundation::lib<foundation::DialogMemory>();
    const QString archive = makeZip(QStringLiteral("in.zip"), {{QStringLiteral("report.xml"), "<IQS/>"}});
    struct Row {
        QString importPath;
        QString expected;
    };
    const Row rows[] = {
        {archive, QStringLiteral("import(%1iqs/report.xml,1,%1iqs/)").arg(foundation::lib<foundation::LibraryPaths>().LogPfad)},
        {path(QStringLiteral("in.ZIP")), QStringLiteral("import(%1,1,)").arg(path(QStringLiteral("in.ZIP")))},
        {path(QStringLiteral("in.Zip")), QStringLiteral("import(%1,1,)").arg(path(QStringLiteral("in.Zip")))},
        {path(QStringLiteral("a.zip/in.xml")), QStringLiteral("import(%1,1,)").arg(path(QStringLiteral("a.zip/in.xml")))},
    };
    for (const Row& r : rows) {
        // Set anew for each row because an archive import overwrites it with the path of the
        // unpacked file.
        mm.IqsImportPfad = r.importPath;
        iqs.calls.clear();
        command("IqsImportExport");
        EXPECT_EQ(iqs.calls, QStringList{r.expected}) << r.importPath.toStdString();
    }
    // The dialog listed the part reports by name, leaving out the three that
    // the import fills by their names.
    EXPECT_EQ(dialogParts, QStringList{QStringLiteral("Ergebnisse")});
    // After an archive the library's import path names the unpacked file.
    mm.IqsImportPfad = archive;
    command("IqsImportExport");
    EXPECT_EQ(mm.IqsImportPfad, foundation::lib<foundation::LibraryPaths>().LogPfad + QStringLiteral("iqs/report.xml"));
}

TEST_F(SpecialCommands, ArchiveImportReplacesTheExtractionFolderAndKeepsAttachmentsWhereTheNextImportCannotDeleteThem)
{
    dialogResult = 1;
    auto& mm = foundation::lib<foundation::LibraryPaths>();
    // The copies of the attachments go below the data path, so it is moved into the test's own
    // folder before the command.
    mm.DatenPfad = path(QStringLiteral("data/"));
    QDir().mkpath(mm.LogPfad + QStringLiteral("iqs"));
    writeBytes(mm.LogPfad + QStringLiteral("iqs/stale.xml"), "old");
    foundation::lib<foundation::DialogMemory>().IqsImportPfad = makeZip(QStringLiteral("first.zip"), {{QStringLiteral("a.XML"), "<a/>"},
                                                             {QStringLiteral("b.xml"), "<b/>"},
                                                             {QStringLiteral("Part.IGS"), "IGES"},
                                                             {QStringLiteral("probe.cal"), "CAL"},
                                                             {QStringLiteral("readme.txt"), "text"}});
    command("IqsImportExport");
    ASSERT_EQ(iqs.calls.size(), 1);
    // The last XML file listed is imported; the stale file is gone.
    EXPECT_TRUE(iqs.calls[0].startsWith(QStringLiteral("import(") + mm.LogPfad + QStringLiteral("iqs/b.xml,1,")));
    EXPECT_FALSE(QFile::exists(mm.LogPfad + QStringLiteral("iqs/stale.xml")));
    // Cuts the folder out of the recorded text: "import(file,1,folder)" split at commas gives
    // "folder)" from field 2 on, and chopped(1) takes off the bracket. A comma in the folder
    // survives this, but one in the file's path would shift the fields.
    const QString kept = iqs.calls[0].section(u',', 2).chopped(1);
    EXPECT_TRUE(kept.startsWith(path(QStringLiteral("data/iqsanlagen/")))) << kept.toStdString();
    // The drawing is found despite its capital ending, and readme.txt is not among the kept files.
    EXPECT_EQ(QDir(kept).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("Part.IGS"), QStringLiteral("probe.cal")}));

    foundation::lib<foundation::DialogMemory>().IqsImportPfad = makeZip(QStringLiteral("second.zip"), {{QStringLiteral("c.xml"), "<c/>"}, {QStringLiteral("x.cal"), "X"}});
    command("IqsImportExport");
    ASSERT_EQ(iqs.calls.size(), 2);
    const QString keptSecond = iqs.calls[1].section(u',', 2).chopped(1);
    // The test clock stands still, so both imports happen in the same second and a name made from
    // the time alone would be the same for both.
    EXPECT_NE(keptSecond, kept);
    EXPECT_EQ(IsolatedTest::bytesOf(kept + QStringLiteral("Part.IGS")), "IGES");

    // An archive without an XML file ends quietly.
    foundation::lib<foundation::DialogMemory>().IqsImportPfad = makeZip(QStringLiteral("none.zip"), {{QStringLiteral("x.cal"), "X"}});
    command("IqsImportExport");
    // Still the two calls from before: an archive holding only x.cal gives the exchange nothing to
    // import.
    EXPECT_EQ(iqs.calls.size(), 2);
}

TEST_F(SpecialCommands, AnArchiveWithATraversalNameIsRefusedBeforeTheImport)
{
    dialogResult = 1;
    auto& mm = foundation::lib<foundation::DialogMemory>();
    // A stored entry "../evil.xml", written by hand.
    QByteArray zip;
    // ZIP numbers are stored low byte first. With put32 sending the low half first, 0x04034b50
    // becomes the bytes 50 4B 03 04, the "PK" that opens an entry.
    auto put16 = [&](int v) { zip.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto put32 = [&](quint32 v) { put16(int(v & 0xFFFF)), put16(int(v >> 16)); };
    const QByteArray name = "../evil.xml";
    const QByteArray data;  // empty: CRC 0
    put32(0x04034b50), put16(20), put16(0), put16(0), put16(0), put16(0x21), put32(0), put32(0), put32(0), put16(name.size()), put16(0);
    zip += name;
    // The directory's offset, which the closing record must repeat: 30 bytes of entry header and
    // 11 of name make 41, with no data in between. Both positions are taken from the growing
    // buffer, so another name needs no change here.
    const int central = zip.size();
    put32(0x02014b50), put16(20), put16(20), put16(0), put16(0), put16(0), put16(0x21), put32(0), put32(0), put32(0);
    put16(name.size()), put16(0), put16(0), put16(0), put16(0), put32(0), put32(0);
    zip += name;
    // 46 fixed bytes and the 11 of the name, so 57; it must be taken before the closing record is
    // appended.
    const int centralSize = zip.size() - central;
    put32(0x06054b50), put16(0), put16(0), put16(1), put16(1), put32(quint32(centralSize)), put32(quint32(central)), put16(0);
    writeBytes(path(QStringLiteral("evil.zip")), zip);
    mm.IqsImportPfad = path(QStringLiteral("evil.zip"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The archive 'evil.zip' was not imported: the entry '../evil.xml'"));
        command("IqsImportExport");
    }
    EXPECT_TRUE(iqs.calls.isEmpty());
    // This is where "../evil.xml" would land if it were joined to the extraction folder "iqs/":
    // one level up, directly in the log path.
    EXPECT_FALSE(QFile::exists(foundation::lib<foundation::LibraryPaths>().LogPfad + QStringLiteral("evil.xml")));
}

TEST_F(SpecialCommands, ArchivesOverTheExchangeLimitsOrDamagedAreRefusedWithTheirReasonAndLeaveNothing)
{
    dialogResult = 1;
    auto& mm = foundation::lib<foundation::LibraryPaths>();
    mm.DatenPfad = path(QStringLiteral("data/"));
    // A bomb: one megabyte more than the default 64 MB of zeros, a few
    // kilobytes packed (its source is a sparse file).
    QDir().mkpath(path(QStringLiteral("bomb")));
    writeBytes(path(QStringLiteral("bomb/order.xml")), "<IQS/>");
    {
        // The inner scope closes the file before the archive reads it. resize() extends it with
        // zeros without writing them.
        QFile zeros(path(QStringLiteral("bomb/huge.igs")));
        ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
        ASSERT_TRUE(zeros.resize(qint64(65) * 1024 * 1024));
    }
    platform::zip::ZipArchive bomb;
    bomb.createArchive(path(QStringLiteral("bomb.zip")));
    // The small XML goes in first, so the 64 MB are passed only at the second entry, the one the
    // expected message names.
    bomb.addFile(path(QStringLiteral("bomb/order.xml")), QString());
    bomb.addFile(path(QStringLiteral("bomb/huge.igs")), QString());
    bomb.closeArchive();
    // Proves the premise: the packed file stays under 1 MB, so the refusal can only come from the
    // unpacked size and not from the size of the archive.
    ASSERT_LT(QFileInfo(path(QStringLiteral("bomb.zip"))).size(), 1024 * 1024);
    // One file more than the default 500.
    QMap<QString, QByteArray> many{{QStringLiteral("order.xml"), "<IQS/>"}};
    // 500 parts and order.xml make 501 files, the smallest count over the limit.
    for (int i = 0; i < 500; ++i)
        many.insert(QStringLiteral("p%1.cal").arg(i), "c");
    const QString manyZip = makeZip(QStringLiteral("many.zip"), many);
    // Begins with the signature of a real ZIP entry, so a look at the first four bytes would not
    // be enough to refuse it.
    writeBytes(path(QStringLiteral("broken.zip")), "PK\x03\x04 this is no archive");

    struct Case {
        const char* what;
        QString archive;
        QString message;
    };
    const Case cases[] = {
        {"zip bomb", path(QStringLiteral("bomb.zip")),
         QStringLiteral("The archive 'bomb.zip' was not imported: unpacked it would take more than 64 MB (at 'huge.igs').")},
        {"too many files", manyZip, QStringLiteral("The archive 'many.zip' was not imported: it holds more than 500 files.")},
        {"damaged", path(QStringLiteral("broken.zip")), QStringLiteral("The archive 'broken.zip' was not imported: it is damaged or not a ZIP archive.")},
    };
    // This c hides the fixture's control inside the loop; command() is a member function and still
    // uses the control.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::lib<foundation::DialogMemory>().IqsImportPfad = c.archive;
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, c.message);
            command("IqsImportExport");
            ASSERT_EQ(prompter.seen().size(), 1);
            EXPECT_EQ(prompter.seen()[0].text, c.message);
        }
        EXPECT_TRUE(iqs.calls.isEmpty());
        // A refused archive leaves the user's path as it was, unlike a successful import, which
        // replaces it with the unpacked file.
        EXPECT_EQ(foundation::lib<foundation::DialogMemory>().IqsImportPfad, c.archive);
        // Nothing half-unpacked, nothing kept.
        EXPECT_TRUE(QDir(mm.LogPfad + QStringLiteral("iqs")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        // entryList() is also empty for a folder that does not exist, so the check holds whether
        // the folder was never made or was made and left empty.
        EXPECT_TRUE(QDir(path(QStringLiteral("data/iqsanlagen"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(SpecialCommands, ALinkPlantedAtTheWorkFolderIsRemovedAsALinkAndWhatItPointsAtStaysUntouched)
{
    dialogResult = 1;
    auto& mm = foundation::lib<foundation::LibraryPaths>();
    // The work folder in a folder anyone could write to, as the shared
    // temporary folder is; another user's link waits at its "iqs".
    mm.LogPfad = path(QStringLiteral("shared/"));
    QDir().mkpath(path(QStringLiteral("victim")));
    QDir().mkpath(path(QStringLiteral("shared")));
    writeBytes(path(QStringLiteral("victim/thesis.txt")), "years of work");
    // The first argument is what the link points at, the second the link itself: "shared/iqs"
    // leads to "victim". Without a working link the test would prove nothing, hence the ASSERT.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim")), path(QStringLiteral("shared/iqs"))));
    foundation::lib<foundation::DialogMemory>().IqsImportPfad = makeZip(QStringLiteral("in.zip"), {{QStringLiteral("order.xml"), "<IQS/>"}});

    command("IqsImportExport");

    EXPECT_EQ(QDir(path(QStringLiteral("victim"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("thesis.txt")});
    EXPECT_EQ(bytesOf(path(QStringLiteral("victim/thesis.txt"))), "years of work");
    // The import went on in a real folder of its own.
    const QFileInfo work(path(QStringLiteral("shared/iqs")));
    // Needed beside the next check, because isDir() follows links and would also be true for a
    // link to a folder.
    EXPECT_FALSE(work.isSymLink());
    EXPECT_TRUE(work.isDir());
    EXPECT_EQ(work.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    EXPECT_EQ(iqs.calls, QStringList{QStringLiteral("import(%1iqs/order.xml,1,%1iqs/)").arg(mm.LogPfad)});
}

// Reports saved from earlier imports name their drawings and calibration
// files in these folders: however many and however old, none is removed,
// whatever the settings that once limited them say.
TEST_F(SpecialCommands, AttachmentCopiesOfEarlierImportsStayHoweverManyAndOld)
{
    dialogResult = 1;
    auto& mm = foundation::lib<foundation::LibraryPaths>();
    mm.DatenPfad = path(QStringLiteral("data/"));
    const QString keep = path(QStringLiteral("data/iqsanlagen/"));
    // The import runs on 5 March 2026, 09:07:02 (the test clock).
    QStringList earlier{"20260301-120000", "20260210-080000", "20260204-000000", "20240101-000000-2"};
    // Day 1 becomes "01", giving 20251201-100000 and so on. With the four names above there are 29
    // folders, far more than the two that the setting below speaks of.
    for (int day = 1; day <= 25; ++day)
        earlier << QStringLiteral("202512%1-100000").arg(day, 2, 10, QChar(u'0'));
    for (const QString& name : std::as_const(earlier)) {
        QDir().mkpath(keep + name);
        writeBytes(keep + name + QStringLiteral("/part.igs"), "IGES");
    }
    platform::UserSettings settings;
    // Were these values obeyed, no more than two imports, and none older than a day, would remain;
    // every folder made above is older than that at the test's time.
    settings.save(QStringLiteral("ZARP"), QStringLiteral("IQS"), QStringLiteral("KeepImports"), QStringLiteral("2"));
    settings.save(QStringLiteral("ZARP"), QStringLiteral("IQS"), QStringLiteral("KeepDays"), QStringLiteral("1"));
    foundation::lib<foundation::DialogMemory>().IqsImportPfad =
        makeZip(QStringLiteral("in.zip"), {{QStringLiteral("order.xml"), "<IQS/>"}, {QStringLiteral("part.igs"), "IGES"}});
    command("IqsImportExport");
    ASSERT_EQ(iqs.calls.size(), 1);

    // Adds the folder of this import, named from the test clock. The names begin with year, month
    // and day, so sorting by name matches the listing below.
    QStringList expected = earlier + QStringList{QStringLiteral("20260305-090702")};
    expected.sort();
    EXPECT_EQ(QDir(keep).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), expected);
    for (const QString& name : std::as_const(earlier))
        EXPECT_EQ(bytesOf(keep + name + QStringLiteral("/part.igs")), "IGES") << name.toStdString();
    settings.remove(QStringLiteral("ZARP"), QStringLiteral("IQS"));
}

TEST_F(SpecialCommands, ImportAsksToSaveUnsavedChangesAndStopsOnEmptyMandatoryFields)
{
    dialogResult = 1;
    foundation::lib<foundation::DialogMemory>().IqsImportPfad = path(QStringLiteral("plain.xml"));
    // A changed report with mandatory fields still empty: the user agrees to save, the check
    // fails, and the import must stop there with the change flag still set.
    mask.change = true;
    mask.pflicht = false;
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Save changes?"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Fill in all mandatory fields."));
        command("IqsImportExport");
        EXPECT_EQ(prompter.seen().value(0).title, QStringLiteral("Tessaro. Dialog."));
    }
    EXPECT_TRUE(iqs.calls.isEmpty());
    EXPECT_TRUE(mask.change);

    mask.pflicht = true;
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Save changes?"));
        command("IqsImportExport");
    }
    const QStringList steps = calls.calls.filter(QRegularExpression(QStringLiteral("^(CheckPflicht|SendeAlleDaten|m_bChange=)")));
    // The first, refused round is in the record too, so only the last three steps count. Their
    // order matters: the check comes before the data is sent, and the flag is cleared only after
    // that.
    EXPECT_EQ(steps.mid(steps.size() - 3), (QStringList{"CheckPflicht", "SendeAlleDaten", "m_bChange=false"}));
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand(2, )")));
    EXPECT_EQ(iqs.calls, QStringList{QStringLiteral("import(%1,1,)").arg(path(QStringLiteral("plain.xml")))});

    // No: nothing saved, the change flag cleared, the import runs.
    mask.change = true;
    events.clear();
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::No, QStringLiteral("Save changes?"));
        command("IqsImportExport");
    }
    EXPECT_FALSE(mask.change);
    EXPECT_FALSE(events.contains(QStringLiteral("VarCommand(2, )")));
    // The list was not cleared, so this is the import after Yes plus the one after No.
    EXPECT_EQ(iqs.calls.size(), 2);
}

// The three rows cover the three cases of the mark: "#var" is already marked and stays, "zahl"
// gets " #attr" appended, and an empty format becomes "#attr" without a leading space.
TEST_F(SpecialCommands, ExportMarksUnmarkedLinesAndHandsAZipTargetToTheArchiveExport)
{
    dialogResult = 2;
    evaluateAll();
    model::TeilBericht* tb = zarp()->teilBericht(1);
    tb->setSymbols(tb->Symbols() + QStringLiteral("format^"));
    tb->SetSymString(1, QStringLiteral("format"), QStringLiteral("#var"));
    tb->SetSymString(2, QStringLiteral("format"), QStringLiteral("zahl"));
    tb->SetSymString(3, QStringLiteral("ok"), QString());
    // The folder's name holds ".zip" as well, but it is the ending of the whole path that makes
    // this an archive export.
    foundation::lib<foundation::DialogMemory>().IqsExportPfad = path(QStringLiteral("out.zip.d/iqs.zip"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("ART='Attributiv'"));
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("n.i.O."));
        command("IqsImportExport");
    }
    EXPECT_EQ(tb->GetSymString(1, QStringLiteral("format")), QStringLiteral("#var"));
    EXPECT_EQ(tb->GetSymString(2, QStringLiteral("format")), QStringLiteral("zahl #attr"));
    EXPECT_EQ(tb->GetSymString(3, QStringLiteral("format")), QStringLiteral("#attr"));
    EXPECT_EQ(tb->GetSymString(3, QStringLiteral("ok")), QStringLiteral("n.i.O."));
    // SymPosi counts from 0 and the mask's columns from 1.
    const int formatCol = tb->SymPosi(QStringLiteral("format")) + 1;
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetScrollCell(1,2,%1,zahl #attr)").arg(formatCol)));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetScrollCell(1,3,3,n.i.O.)")));

    EXPECT_EQ(iqs.calls, QStringList{QStringLiteral("archive(%1)").arg(path(QStringLiteral("out.zip.d/iqs.zip")))});
}

TEST_F(SpecialCommands, ExportRefusedWhenTheUserKeepsLinesUnmarked)
{
    dialogResult = 2;
    evaluateAll();
    model::TeilBericht* tb = zarp()->teilBericht(1);
    tb->setSymbols(tb->Symbols() + QStringLiteral("format^"));
    foundation::lib<foundation::DialogMemory>().IqsExportPfad = path(QStringLiteral("plain.xml"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::No, QStringLiteral("ART='Attributiv'"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("IQS-Export"));
        command("IqsImportExport");
    }
    EXPECT_TRUE(iqs.calls.isEmpty());
    EXPECT_TRUE(tb->GetSymString(2, QStringLiteral("format")).isEmpty());
    // The refusal is all or nothing: neither the report's lines nor the cells shown in the mask
    // have been touched.
    EXPECT_TRUE(calls.calls.filter(QStringLiteral("SetScrollCell")).isEmpty());
}

TEST_F(SpecialCommands, WithoutTheIqsPartsTheCommandSaysWhatIsNotAvailable)
{
    iqs::frmIQS_ImportExport::setShower({});
    try {
        command("IqsImportExport");
        ADD_FAILURE() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("frmIQS_ImportExport is not available")));
    }
    iqs::frmIQS_ImportExport::setShower([](iqs::frmIQS_ImportExport& d) { d.m_iResult = 2; });
    c->iqsCommand().setExchange(nullptr);
    evaluateAll();
    // Emptied after evaluateAll, so the export asks exactly one question before it finds that
    // there is no exchange.
    zarp()->teilBericht(1)->SetSymString(3, QStringLiteral("ok"), QString());
    foundation::lib<foundation::DialogMemory>().IqsExportPfad = path(QStringLiteral("plain.xml"));
    // The prompter lives inside the try block, so it is gone by the time the error is handled.
    // ADD_FAILURE does not throw; it is reached only if the command returns normally.
    try {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("n.i.O."));
        command("IqsImportExport");
        ADD_FAILURE() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("ZarpMess.IqsExport is not available in this version of the report library."));
    }
    // The export did not run: the line the user agreed to mark is as it was.
    EXPECT_TRUE(zarp()->teilBericht(1)->GetSymString(3, QStringLiteral("ok")).isEmpty());
}

TEST_F(SpecialCommands, AComplaintWithoutAnAreaAsksForOneAndACancelledPickSendsNothing)
{
    c->SetFlag_Event(QStringLiteral("id^l_b_nr^"), 15);
    QStringList offered;
    dialogs::frmKatalog::setShower([&](dialogs::frmKatalog& k) {
        offered = k.entries();
        k.select(1);
        k.choose();
    });
    command("ReklamationAnlegen");
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Suppliers"), QStringLiteral("Customers/Internal")}));
    ASSERT_FALSE(events.isEmpty());
    // The key list loses its closing "^", while the list of values starts with one: "id^l_b_nr"
    // goes with "^", the report's id, "^" and the report number.
    EXPECT_EQ(events.last(), QStringLiteral("SendDataToRuf(id^l_b_nr, ^") + c->bericht()->Id() + QStringLiteral("^EMPB-2026-1142, 1)"));
    EXPECT_FALSE(mask.rufAnlegen);

    events.clear();
    calls.calls.clear();
    dialogs::frmKatalog::setShower([](dialogs::frmKatalog& k) { k.cancel(); });
    command("ReklamationAnlegen");
    // The save command is sent even though the pick is cancelled; only the data for the complaint
    // is held back.
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Kommando=SAVE")));
    EXPECT_TRUE(events.filter(QStringLiteral("SendDataToRuf")).isEmpty());
    EXPECT_FALSE(mask.rufAnlegen);
}

TEST_F(SpecialCommands, AChangedRowIsMeasuredAgainOnItsPartReportsSheet)
{
    model::TeilBericht* tb = zarp()->teilBericht(2);
    const int16_t last = tb->anzmerk();
    // The last row must lie well below the changed first one, or its page would say nothing about
    // rows pushed down.
    ASSERT_GT(last, 3);
    const int16_t linesBefore = tb->Posi(1)->Lines();
    const int16_t pageBefore = tb->Posi(last)->Page();
    QStringList rows = mask.grids.value(2);
    QStringList cells = rows[0].split(u'^');
    cells[1] = QStringLiteral("Gesamtlänge über alle Lagersitze und Befestigungsflansche gemessen ").repeated(60);
    rows[0] = cells.join(u'^');
    // The mask's own grid gets the same text as the event below, so the control finds the same row
    // whichever of the two it reads.
    mask.grids[2] = rows;
    com::Args row{vb::Variant(int16_t(2)), vb::Variant(int16_t(1)), vb::Variant(rows[0])};
    c->maskEvent(QStringLiteral("SendScrollStr"), row);
    EXPECT_GT(tb->Posi(1)->Lines(), linesBefore);
    // Without a loaded form view the sheet does not paginate: the pages stay.
    EXPECT_EQ(tb->Posi(last)->Page(), pageBefore);
}

TEST_F(SpecialCommands, TheSketchBoxShowsTheSketchOfTheFieldAndKeepsItsPictureWhenANewOneFailsToLoad)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path(QStringLiteral("sketch.png"))));
    int repaints = 0;
    QObject::connect(c.get(), &ZarpMess::sketchChanged, [&] { ++repaints; });
    auto change = [&](const QString& value) {
        com::Args a{vb::Variant(value), vb::Variant(QStringLiteral("skizze"))};
        c->maskEvent(QStringLiteral("ChangeFeld"), a);
    };
    change(path(QStringLiteral("sketch.png")));
    EXPECT_EQ(c->sketch().skizzeBild().size(), QSize(8, 6));
    change(path(QStringLiteral("missing.png")));
    // The path follows the field even when loading fails, so path and picture may differ from here
    // on until a later change.
    EXPECT_EQ(c->sketch().skizzePfad(), path(QStringLiteral("missing.png")));
    EXPECT_EQ(c->sketch().skizzeBild().size(), QSize(8, 6));
    change(QString());
    EXPECT_TRUE(c->sketch().skizzeBild().isNull());
    // One for the loaded picture and one for the emptied field; the failed load repaints nothing.
    EXPECT_EQ(repaints, 2);
}

TEST_F(SpecialCommands, WorkingModeThreeIsPickedFromTheListAndACancelEndsTheControl)
{
    platform::UserSettings settings;
    settings.save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("ArbeitsModus"), QStringLiteral("3"));
    // The hook reads this by reference, so each row below changes the answer without installing a
    // new hook; a negative value stands for a cancel.
    int16_t pick = 2;
    dialogs::frmKatalog::setShower([&](dialogs::frmKatalog& k) {
        EXPECT_EQ(k.entries(), (QStringList{QStringLiteral("Supplier"), QStringLiteral("Buyer"), QStringLiteral("Internal")}));
        if (pick < 0) {
            k.cancel();
        } else {
            k.select(pick);
            k.choose();
        }
    });
    struct Row {
        int16_t pick;
        const char* always;
        const char* answer;
    };
    // The answer is the picked index, then "^false" for the setting "0" or "^true" for "1". Any
    // other text, here "ja", leaves the second part out, so picking entry 0 gives just "0". A
    // cancel answers -1.
    const Row rows[] = {{2, "0", "2^false"}, {1, "1", "1^true"}, {0, "ja", "0"}, {-1, "0", "-1^false"}};
    for (const Row& r : rows) {
        pick = r.pick;
        settings.save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("ArbeitsModusKatImmer"), QString::fromLatin1(r.always));
        events.clear();
        EXPECT_EQ(c->ArbeitsModus(), QString::fromLatin1(r.answer));
        EXPECT_EQ(events.contains(QStringLiteral("ende()")), r.pick < 0) << r.answer;
    }
    pick = 1;
    // The setting is still "0" from the last row, where ArbeitsModus would answer "1^false"; the
    // web form gives the bare number.
    EXPECT_EQ(c->ArbeitsModus_Web(), QStringLiteral("1"));
}

TEST_F(SpecialCommands, TheTransferPanelIsHeadedByTheNoteOfTheAcceptedTypeUpdate)
{
    // The note is put in place before the command, which takes it as the caption when it opens the
    // panel.
    c->typeEngine().m_sUpdateNote = QStringLiteral("4.2a Update to 4.3b");
    c->SendFileStr(QStringLiteral("UPDATE 2"));
    EXPECT_TRUE(c->formServer().shown());
    EXPECT_EQ(c->formServer().caption(), QStringLiteral("4.2a Update to 4.3b"));
    c->SendFileStr(QStringLiteral("CLOSE"));
    EXPECT_FALSE(c->formServer().shown());
}
