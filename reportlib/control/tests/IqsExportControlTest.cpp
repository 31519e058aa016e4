// The IQS export as a host reaches it: the mapping rows through
// IQS_Daten_Event, then the mask's IQS command with export chosen.
#include "ControlTestEnv.h"

#include "common/SystemClock.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/registry/Installation.h"
#include "platform/zip/ZipArchive.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/iqs/tests/data/");

class IqsExportControl : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    void SetUp() override
    {
        ControlTest::SetUp();
        // Numbers are judged in the user's locale: the golden files are made in C.
        QLocale::setDefault(QLocale::c());
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); });
        c = makeControl();
        desktopStart(*c);
        c->setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_erstmuster.bfr"))));
        iqs::frmIQS_ImportExport::setShower([](iqs::frmIQS_ImportExport& d) { d.m_iResult = 2; });
    }
    void TearDown() override
    {
        iqs::frmIQS_ImportExport::setShower({});
        c.reset();
        common::SystemClock::setForTesting({});
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    /// The host's table: UnixMode empties it, then one call per line.
    void supply(const QString& mapFile)
    {
        c->invoke(u"UnixMode", com::MemberKind::PropertyLet, {vb::Variant(true)});
        const QStringList lines = QString::fromUtf8(readAll(kFixtures + mapFile)).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << mapFile.toStdString();
        for (const QString& line : lines)
            c->invoke(u"IQS_Daten_Event", com::MemberKind::Method, {vb::Variant(line)});
    }
    /// The IQS command with export chosen; the message the user gets.
    QString exportTo(const QString& target)
    {
        foundation::lib<foundation::DialogMemory>().IqsExportPfad = target;
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok);
        com::Args none;
        c->maskEvent(QStringLiteral("IqsImportExport"), none);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass stayed";
        return prompter.seen().isEmpty() ? QString() : prompter.seen().last().text;
    }
};

}  // namespace

// The command checks the report, hands it to the export with the host's
// table and the target chosen, tells the outcome and gives the pointer
// back; formats/iqs/tests hold what the export writes.
TEST_F(IqsExportControl, TheCommandExportsWithTheHostsTableToAFileOrAnArchive)
{
    c->bericht()->ole().Clear();
    supply(QStringLiteral("deckblatt.map"));
    // 23 rows of 24 lines: the short line adds none; the spare row follows.
    ASSERT_EQ(controlState().IQSDaten->size(), 24);
    EXPECT_EQ(exportTo(path(QStringLiteral("deckblatt.xml"))), QStringLiteral("Data exported successfully."));
    EXPECT_TRUE(readAll(path(QStringLiteral("deckblatt.xml"))).startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"));

    EXPECT_EQ(exportTo(path(QStringLiteral("iqs.zip"))), QStringLiteral("Data exported successfully."));
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(path(QStringLiteral("iqs.zip"))), QStringList{QStringLiteral("iqs.xml")});
}

// Reports keep their attachments by names relative to the installation; the
// archive finds the drawing there, whatever the working folder.
TEST_F(IqsExportControl, AnAttachmentStoredRelativeToTheInstallationTravelsInTheArchive)
{
    const QString folder = platform::Installation::root() + QStringLiteral("/anlagen");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString drawing = folder + QStringLiteral("/teil-4711.igs");
    writeBytes(drawing, "IGES");
    c->bericht()->ole().Clear();
    c->bericht()->ole().AddOLE(QStringLiteral("anlagen\\teil-4711.igs"), QString());
    supply(QStringLiteral("deckblatt.map"));
    const QString zip = path(QStringLiteral("mit_zeichnung.zip"));
    EXPECT_EQ(exportTo(zip), QStringLiteral("Data exported successfully."));
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zip), (QStringList{QStringLiteral("mit_zeichnung.xml"), QStringLiteral("teil-4711.igs")}));
    // The XML lists the file by its name on disk.
    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-p"), zip, QStringLiteral("mit_zeichnung.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray xml = unzip.readAllStandardOutput();
    EXPECT_TRUE(xml.contains("<DATEI_NAME>'teil-4711.igs'</DATEI_NAME>")) << xml.toStdString();
    QFile::remove(drawing);
}

TEST_F(IqsExportControl, WithoutTheHostsTableTheExportSaysSoAndWritesNothing)
{
    controlState().IQSDaten.reset();
    const QString target = path(QStringLiteral("alt.xml"));
    writeBytes(target, "old");
    const QString message = exportTo(target);
    EXPECT_TRUE(message.startsWith(QStringLiteral("The IQS export failed.\nNo IQS mapping table has been supplied."))) << message.toStdString();
    EXPECT_EQ(readAll(target), QByteArray("old"));
}

// The user agreed to mark a line for the export, and the export then
// failed: the report is as it was before the command.
TEST_F(IqsExportControl, AFailedExportLeavesTheReportAsItWas)
{
    controlState().IQSDaten.reset();
    model::TeilBericht* funktion = c->bericht()->zrpZarp()->teilBericht(3);
    ASSERT_GE(funktion->anzmerk(), 1);
    funktion->SetSymString(1, QStringLiteral("ok"), QString());
    const QString target = path(QStringLiteral("alt.xml"));
    writeBytes(target, "old");
    foundation::lib<foundation::DialogMemory>().IqsExportPfad = target;
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Status='n.i.O.'"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("No IQS mapping table has been supplied."));
        com::Args none;
        c->maskEvent(QStringLiteral("IqsImportExport"), none);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_TRUE(funktion->GetSymString(1, QStringLiteral("ok")).isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("old"));
}
