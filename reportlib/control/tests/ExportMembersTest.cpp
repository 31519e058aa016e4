// The report control's exports through a fake host (QDX, DFQ, report XML
// and ".zfs"), and the mail of an export through a fake "xdg-email" or the
// outbox, on the sample report.
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include "common/SystemClock.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/zip/ZipArchive.h"
#include "reportlib/export/ui/LoginDialog.h"
#include "reportlib/export/frmLogin.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/printform/print/PrintOutputs.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/control/exchange/ExportExchange.h"
#include "reportlib/control/EditLock.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace zarp::control {
namespace {

using platform::Prompter;

// Fixture that loads the sample report into a fresh control and plays the host in process. The
// handler connected in SetUp counts the SendData events, writes each VarCommand with that count
// into "host", and answers it at once with ServerFinish_Event. Tests queue the expected prompts
// with their answers, run an export and compare "host", the files on disk or the mail. A mail ends
// either at the script from installFakeClient or, without it, as an ".eml" in the outbox.
class ExportMembers : public testenv::ControlTest {
protected:
    // TearDown releases these three in the order control, scope, prompter: the scope is built on
    // *prompter and so must go before it, and the control goes while a prompter is still in place.
    std::shared_ptr<ZarpMess> c;
    std::unique_ptr<testing::TestPrompter> prompter;
    std::unique_ptr<platform::PrompterScope> scope;
    /// The host's side: commands seen with the SendData lines before each.
    QStringList host;
    // SendData events since the last VarCommand; the handler sets it back to 0 after each command,
    // so every entry in "host" carries only its own lines.
    int sendData = 0;
    // Whether the fake host really writes the file that command 708 names. A test sets it to false
    // to see what the control does when no XML appears.
    bool writeXml = true;
    QString bin;

    void SetUp() override
    {
        ControlTest::SetUp();
        printform::resetPrintOutputs();
        prompter = std::make_unique<testing::TestPrompter>();
        scope = std::make_unique<platform::PrompterScope>(*prompter);
        // A fixed clock keeps everything derived from the time the same on each run; TearDown
        // removes it again.
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
        auto& user = platform::RegistryStore::user();
        // Set before the control is made, so that its calls are logged to calls.log, which the
        // logon test searches for the password.
        user.setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP"), QStringLiteral("LogFile"), path(QStringLiteral("calls.log")));
        bin = path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // With this as the whole PATH, programs the tests start themselves, such as python3 and
        // unzip, need absolute paths.
        setEnv("PATH", bin);  // no mail program but the test's own
        c = makeControl();
        desktopStart(*c);
        c->setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->DoPruef();
        // Connected only after the report is loaded and checked, so events raised by those steps
        // never reach "host" or the counter. There is no context object, so the lambda runs
        // directly inside the raising call, and the connection ends when the control is destroyed.
        QObject::connect(c.get(), &com::ComObject::eventRaised, [this](int, const QString& name, com::Args& args) {
            if (name == u"SendData") {
                ++sendData;
                return;
            }
            if (name != u"VarCommand")
                return;
            const int code = args[0].toLong();
            const QString text = args[1].toString();
            // An entry reads, for example, "N lines, 717 /tmp/r.qdx": the count of lines before
            // the command, its code, its text.
            host << QStringLiteral("%1 lines, %2 %3").arg(sendData).arg(code).arg(text);
            sendData = 0;
            if (code == 708 && writeXml)
                writeBytes(text, "<HxZarp/>");
            // The answer comes while the control is still raising VarCommand, so an export that
            // waits for the host finds it finished by the time the event returns.
            c->ServerFinish_Event();
        });
        c->ServerVersion_Event();
    }
    // The dialog shower, the print outputs and the clock are set for the whole process; left in
    // place they would leak into the next test.
    void TearDown() override
    {
        c.reset();
        scope.reset();
        prompter.reset();
        exports::frmLogin::setShower({});
        printform::resetPrintOutputs();
        common::SystemClock::setForTesting({});
        ControlTest::TearDown();
    }
    exchange::ExportExchange& exports() { return c->exports(); }
    // Gives the number of SendData events one complete run of the report raises, as the yardstick
    // for the exports. The counter is cleared before, to drop leftovers, and after, so that the
    // run measured here is not added to the next command's count.
    int reportLines()
    {
        sendData = 0;
        c->SendMessWerte(QString());
        const int n = sendData;
        sendData = 0;
        return n;
    }
    // Creates a file below the test's folder, with its parent folders, and returns the full path.
    // The default content is the four bytes "data".
    QString made(const QString& name, const QByteArray& bytes = "data")
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        writeBytes(p, bytes);
        return p;
    }
    // The script writes each argument it receives on a line of its own to client.txt. It uses only
    // what the shell has built in, because PATH holds nothing but this folder, and it needs the
    // execute bit to be started.
    void installFakeClient()
    {
        const QString script = bin + QStringLiteral("/xdg-email");
        writeBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + path(QStringLiteral("client.txt")).toUtf8() + "'\n");
        QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // One list element per line of client.txt. Empty arguments are dropped, and an argument with a
    // line break would come back as two.
    QStringList clientArgs() { return QString::fromUtf8(bytesOf(path(QStringLiteral("client.txt")))).split(u'\n', Qt::SkipEmptyParts); }
    QString outbox() const { return QString::fromLocal8Bit(qgetenv("ZARP_USER_DIR")) + QStringLiteral("/outbox"); }
    // Uses EXPECT, not ASSERT, because a fatal assertion can't be used in a function that returns
    // a value. Without an ".eml" it returns an empty string, and the parsing that follows then
    // yields an empty object.
    QString onlyEml()
    {
        const QStringList eml = QDir(outbox()).entryList({QStringLiteral("*.eml")});
        EXPECT_EQ(eml.size(), 1);
        return eml.isEmpty() ? QString() : outbox() + u'/' + eml.first();
    }
    /// The attachments of an ".eml" by name, as Python's email package reads them.
    static QJsonObject parsedEml(const QString& eml)
    {
        // The default policy is needed: it gives the message class that has iter_attachments and
        // parsed addresses. If Python fails, nothing is printed and the object is empty, so the
        // caller's comparisons fail. For text parts "sizes" counts characters, not bytes.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral(R"(
import email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
print(json.dumps({'to': [a.addr_spec for a in m['To'].addresses], 'subject': str(m['Subject']),
                  'names': [p.get_filename() for p in m.iter_attachments()],
                  'sizes': [len(p.get_content()) for p in m.iter_attachments()]}))
)"),
                 eml});
        p.waitForFinished(30000);
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
};

TEST_F(ExportMembers, QdxRaises717Then718EachAfterAWholeRunOfTheReport)
{
    const int lines = reportLines();
    ASSERT_GT(lines, 10);
    // Target and the second file's path. Only a lower-case ".qdx" at the end becomes
    // ".extension.qdx": "R.QDX" stays as it is, so both commands carry the same path, and the
    // ".qdx" inside the folder name "a.qdx.d" is left alone.
    const std::pair<QString, QString> cases[] = {
        {path(QStringLiteral("r.qdx")), path(QStringLiteral("r.extension.qdx"))},
        {path(QStringLiteral("R.QDX")), path(QStringLiteral("R.QDX"))},
        {path(QStringLiteral("a.qdx.d/r.qdx")), path(QStringLiteral("a.qdx.d/r.extension.qdx"))},
    };
    for (const auto& [target, companion] : cases) {
        SCOPED_TRACE(target.toStdString());
        host.clear();
        // No overwrite question comes up, since the fake host writes files for 708 only and the
        // targets therefore don't exist.
        EXPECT_TRUE(exports().ExportQDX(target));
        EXPECT_EQ(host, (QStringList{QStringLiteral("%1 lines, 717 %2").arg(lines).arg(target),
                                     QStringLiteral("%1 lines, 718 %2").arg(lines).arg(companion)}));
    }
}

TEST_F(ExportMembers, QdxAsksBeforeOverwritingAndNoEndsIt)
{
    // The file has to exist beforehand, as that is what triggers the question; after No the export
    // returns false and no command reaches the host.
    const QString target = made(QStringLiteral("r.qdx"));
    prompter->answerMessage(Prompter::No, QStringLiteral("The file already exists. Overwrite the file?"));
    EXPECT_FALSE(exports().ExportQDX(target));
    EXPECT_TRUE(host.isEmpty());
}

TEST_F(ExportMembers, DfqRaises712WithThePathThePartNumberAndCarets)
{
    const int lines = reportLines();
    // The return value is the same text the host gets with 712: path, caret, part number 2, caret.
    EXPECT_EQ(exports().ExportDFQ(QStringLiteral("c:\\out\\r1.dfq"), 2), QStringLiteral("c:\\out\\r1.dfq^2^"));
    EXPECT_EQ(host, QStringList{QStringLiteral("%1 lines, 712 c:\\out\\r1.dfq^2^").arg(lines)});
}

TEST_F(ExportMembers, WithoutFlag21ZipBerichtIsTheHostsXmlAlone)
{
    // The host confirms but writes nothing, and ZipBericht still returns true: on this path its
    // result doesn't depend on the XML being there.
    writeXml = false;
    const QString xml = path(QStringLiteral("r.xml"));
    EXPECT_TRUE(exports().ZipBericht(xml));
    EXPECT_EQ(host.size(), 1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("r.zfs"))));
}

TEST_F(ExportMembers, ZfsHoldsTheXmlTheTifAttachmentsAndThePdfAndReplacesAnOldArchive)
{
    c->SetFlag_Event(QString(), 12);
    c->SetFlag_Event(QString(), 21);
    model::OLEClass& ole = c->bericht()->ole();
    // Of the four attachments only X.TIF belongs in the archive: the suffix counts in any case,
    // gone.tif doesn't exist, photo.jpg is of another type, and notes.txt has ".tif" only in its
    // folder's name.
    ole.AddOLE(made(QStringLiteral("att/X.TIF")), QString());
    ole.AddOLE(path(QStringLiteral("att/gone.tif")), QString());
    ole.AddOLE(made(QStringLiteral("att/photo.jpg")), QString());
    ole.AddOLE(made(QStringLiteral("att.tif.d/notes.txt")), QString());
    // The ".pdf" in the folder's name checks that the part names are derived from the file name
    // and not from a match earlier in the path.
    const QString folder = path(QStringLiteral("x.pdf.d"));
    // This content is no ZIP at all, so the archive must be replaced as a whole; adding to it
    // would fail the unzip test below.
    const QString zfs = made(QStringLiteral("x.pdf.d/r.zfs"), "the archive of an earlier export");
    // Files of the user's that carry the names of the archive's parts.
    const QString ownXml = made(QStringLiteral("x.pdf.d/r.xml"), "the user's own XML");
    const QString ownPdf = made(QStringLiteral("x.pdf.d/r.pdf"), "the user's own PDF");
    prompter->answerMessage(Prompter::Ok, QStringLiteral("Files have been successfully packed to a ZIP file"));
    EXPECT_TRUE(exports().ZipBericht(folder + QStringLiteral("/r.xml")));
    EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), zfs}), 0);
    // The order counts too: the XML first, then the attachment, then the PDF.
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zfs), (QStringList{QStringLiteral("r.xml"), QStringLiteral("X.TIF"), QStringLiteral("r.pdf")}));
    QProcess packedXml;
    packedXml.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-p"), zfs, QStringLiteral("r.xml")});
    ASSERT_TRUE(packedXml.waitForFinished(60000));
    // The entry r.xml must hold what the fake host wrote, not the user's file of the same name
    // that lies at the requested path.
    EXPECT_EQ(packedXml.readAllStandardOutput(), QByteArray("<HxZarp/>"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("r.pdf"), QStringLiteral("r.xml"), QStringLiteral("r.zfs")}));
    EXPECT_EQ(readAll(ownXml), QByteArray("the user's own XML"));
    EXPECT_EQ(readAll(ownPdf), QByteArray("the user's own PDF"));
    // Nothing of the packing is left in the user's own folder either.
    EXPECT_TRUE(QDir(platform::Installation::userDir()).entryList({QStringLiteral("zfs-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(ExportMembers, AMailGoesToTheDesktopClientWithTheDialogsFields)
{
    installFakeClient();
    auto& mm = foundation::lib<foundation::DialogMemory>();
    // Every entry ends with a semicolon, the last one too; the trailing one must not yield an
    // empty recipient. Each address becomes an argument of its own at the end of the client's
    // command line.
    mm.MailAdresse = QStringLiteral("a@x;b@y;");
    mm.MailBetreff = QStringLiteral("Bericht");
    mm.MailText = QStringLiteral("Anbei");
    const QString file = foundation::lib<foundation::LibraryPaths>().LogPfad + QStringLiteral("a_b_c.bfr");
    // Writes the report to the file first, because SendMAPI sends an existing file and removes it
    // afterwards.
    c->SendMessWerte(file);
    prompter->answerMessage(Prompter::Ok, QStringLiteral("Data export successful."));
    exports().SendMAPI(file);
    EXPECT_EQ(clientArgs(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Bericht"), QStringLiteral("--body"),
                                         QStringLiteral("Anbei"), QStringLiteral("--attach"), outbox() + QStringLiteral("/a_b_c.bfr"),
                                         QStringLiteral("a@x"), QStringLiteral("b@y")}));
    // The original is gone, but the copy in the outbox has to stay, since its path is what the
    // client was given to attach.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(outbox() + QStringLiteral("/a_b_c.bfr")));
}

// Commas separate nothing in the address box: an entry holding several
// addresses is named and nothing leaves, rather than one of them silently.
TEST_F(ExportMembers, AnEntryHoldingSeveralAddressesFailsTheMailNamingIt)
{
    installFakeClient();
    // Split at the semicolons this gives "Änne <a@x>, Bert <b@y>" and "c@z". The first is refused
    // as a whole, and the valid second one gets no mail either.
    foundation::lib<foundation::DialogMemory>().MailAdresse = QStringLiteral("\u00c4nne <a@x>, Bert <b@y>;c@z;");
    const QString file = foundation::lib<foundation::LibraryPaths>().LogPfad + QStringLiteral("ZARP.bfr");
    c->SendMessWerte(file);
    prompter->answerMessage(Prompter::Ok, QStringLiteral("Failed to send message. Invalid address: \u00c4nne <a@x>, Bert <b@y>"));
    exports().SendMAPI(file);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("client.txt"))));
    EXPECT_TRUE(QDir(outbox()).entryList({QStringLiteral("*.eml")}).isEmpty());
    // The report file is removed after a failed mail as well as after a successful one.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ExportMembers, TheReportsOwnAttachmentsGoWithoutAQuestionAndAMissingOneIsNamed)
{
    auto& mm = foundation::lib<foundation::HostModes>();
    mm.EmailAnhang = true;
    foundation::lib<foundation::DialogMemory>().MailAdresse = QStringLiteral("a@x;b@y;");
    model::OLEClass& ole = c->bericht()->ole();
    // Drops the attachments that came with the sample, so that the names below are exactly those
    // added here.
    ole.Clear();
    const QString gone = path(QStringLiteral("att/second.pdf"));
    ole.AddOLE(made(QStringLiteral("att/first.tif"), "1111"), QString());
    ole.AddOLE(gone, QString());
    ole.AddOLE(made(QStringLiteral("att/third.txt"), "333"), QString());
    const QString file = foundation::lib<foundation::LibraryPaths>().LogPfad + QStringLiteral("ZARP.bfr");
    c->SendMessWerte(file);
    // Two messages are expected in this order: the missing attachment, then, as no client is
    // installed in this test, the fallback to the outbox.
    prompter->answerMessage(Prompter::Ok, QStringLiteral("File: '") + gone + QStringLiteral("' not found."));
    prompter->answerMessage(Prompter::Ok, QStringLiteral("No mail program took the message."));
    exports().SendMAPI(file);
    const QJsonObject o = parsedEml(onlyEml());
    EXPECT_EQ(o[QStringLiteral("to")].toArray(), (QJsonArray{QStringLiteral("a@x"), QStringLiteral("b@y")}));
    // The report comes first, then the attachments in the order they were added; the missing
    // second.pdf is skipped without stopping the mail.
    EXPECT_EQ(o[QStringLiteral("names")].toArray(), (QJsonArray{QStringLiteral("ZARP.bfr"), QStringLiteral("first.tif"), QStringLiteral("third.txt")}));
    // Index 1 is first.tif, whose content "1111" is four bytes long.
    EXPECT_EQ(o[QStringLiteral("sizes")].toArray()[1].toInt(), 4);
}

TEST_F(ExportMembers, AnHtmlMailCarriesThePlainZipOfThePagesAndDeletesThem)
{
    auto& mm = foundation::lib<foundation::LibraryPaths>();
    const QString vorlagen = mm.DatenPfad + QStringLiteral("vorlagen/");
    const QString sample = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/vorlagen/");
    // The page templates and pictures have to be in the data folder before the pages are made.
    // QFile::copy doesn't overwrite, so a file already there stays as it is.
    for (const QString& f : QDir(sample).entryList({QStringLiteral("vda25*.htm"), QStringLiteral("zarpkopf"), QStringLiteral("*.gif"), QStringLiteral("*.jpg")}))
        QFile::copy(sample + f, vorlagen + f);
    foundation::lib<foundation::DialogMemory>().MailAdresse = QStringLiteral("a@x");
    ASSERT_TRUE(c->exports().HtmlMailSeiten());
    const QStringList list = c->exports().htmlDateien();
    ASSERT_EQ(list.size(), 4 + 4 + 3 + 1);  // four pages, four part reports, three pictures, the spare slot
    prompter->answerMessage(Prompter::Ok, QStringLiteral("No mail program took the message."));
    // The word "html" in place of a path makes SendMAPI pack and send the pages made by
    // HtmlMailSeiten.
    exports().SendMAPI(QStringLiteral("html"));
    const QJsonObject o = parsedEml(onlyEml());
    const QString id = c->bericht()->Id();
    EXPECT_EQ(o[QStringLiteral("names")].toArray(), QJsonArray{QStringLiteral("ZARP_") + id + QStringLiteral(".zip")});
    EXPECT_FALSE(QDir(outbox()).entryList().join(u' ').contains(QStringLiteral(".exe")));
    const QStringList entries = platform::zip::ZipArchive::entryNames(outbox() + QStringLiteral("/ZARP_") + id + QStringLiteral(".zip"));
    // The start page lies at the top of the archive and the other pages and pictures below
    // "data/".
    EXPECT_EQ(entries.first(), QStringLiteral("start.htm"));
    EXPECT_TRUE(entries.contains(QStringLiteral("data/deckblatt_") + id));
    EXPECT_TRUE(entries.contains(QStringLiteral("data/nav.jpg")));
    // The first eight entries are the generated pages, four pages and four part reports, and are
    // deleted after packing. The pictures behind them belong to the data folder and must survive,
    // as nav.jpg shows.
    for (qsizetype i = 0; i < 8; ++i)
        EXPECT_FALSE(QFile::exists(list.at(i))) << list.at(i).toStdString();
    EXPECT_TRUE(QFile::exists(vorlagen + QStringLiteral("nav.jpg")));
    // The list is back to its spare slot alone, so a second mail would not pick up the deleted
    // pages.
    EXPECT_EQ(c->exports().htmlDateien(), QStringList{QString()});
}

/// The logon dialog in its window: its close box ends the mail before
/// anything is handed over; after OK the password never reaches the call log.
TEST_F(ExportMembers, TheLogonDialogsCloseBoxEndsTheMailAndThePasswordStaysOutOfTheLog)
{
    installFakeClient();
    // Registers the real dialog as the one to show; TearDown takes it out again with an empty
    // shower.
    exports::LoginDialog::install();
    c->SetFlag_Event(QStringLiteral("others"), 17);
    auto& mm = foundation::lib<foundation::DialogMemory>();
    mm.MailAdresse = QStringLiteral("a@x");
    const QString file = foundation::lib<foundation::LibraryPaths>().LogPfad + QStringLiteral("ZARP.bfr");

    c->SendMessWerte(file);
    // Must be queued before SendMAPI, which blocks while the modal dialog is open; the dialog's
    // own event loop then runs the lambda.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    prompter->answerMessage(Prompter::Ok, QStringLiteral("Failed to send message."));
    exports().SendMAPI(file);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("client.txt"))));
    EXPECT_FALSE(QFile::exists(file));

    // Written anew, because the cancelled mail has deleted the file.
    c->SendMessWerte(file);
    QTimer::singleShot(0, [] {
        QWidget* d = QApplication::activeModalWidget();
        // The fields and the button are found by their object names, so renaming them in the
        // dialog breaks this test.
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtUserName")), QStringLiteral("kvogt"));
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("Geheim-4711"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    prompter->answerMessage(Prompter::Ok, QStringLiteral("Data export successful."));
    exports().SendMAPI(file);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("client.txt"))));
    const QByteArray log = bytesOf(path(QStringLiteral("calls.log")));
    // Shows that the call was logged at all; otherwise an empty log would let the password check
    // below pass.
    EXPECT_TRUE(log.contains(".SendMAPI"));
    EXPECT_FALSE(log.contains("Geheim-4711"));
}

/// The control with the real mask control (its library registered): the
/// pages of an example report, the table's captions from the mask's grid.
class ExportsWithTheMask : public testenv::HxZarpLibrary {
protected:
    // The states are reset after the base class is set up and again before it is torn down, so
    // nothing carries over from or to other tests.
    void SetUp() override
    {
        HxZarpLibrary::SetUp();
        testenv::resetStates();
    }
    void TearDown() override
    {
        testenv::resetStates();
        HxZarpLibrary::TearDown();
    }
};

TEST_F(ExportsWithTheMask, ThePagesOfAnExampleReportTakeTheGridsCaptions)
{
    ZarpMess c;
    // Without the mask control there is no grid to take captions from, so going on would test
    // nothing.
    ASSERT_NE(c.maskObject(), nullptr);
    testenv::desktopStart(c);
    c.DoWork();
    c.Clear();
    ASSERT_TRUE(c.LoadMessWerte(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr")));
    const QString start = path(QStringLiteral("start.htm"));
    EXPECT_TRUE(c.exports().HtmlStart(start));
    EXPECT_TRUE(bytesOf(start).contains("src=\"data/zarpkopf_20261124_0912\""));

    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Data exported successfully."));
    const QString page = path(QStringLiteral("masse.htm"));
    // On success the return value is the path of the page written.
    EXPECT_EQ(c.exports().HtmlTeilbericht(page, 2, QStringLiteral("ma")), page);
    const QByteArray html = bytesOf(page);
    // Thirteen column symbols: twelve columns, captioned as the grid shows them.
    EXPECT_EQ(html.count("<th bgcolor=#B0B0B0"), 12);
    // "pos" is one of the column symbols; it would stand here if the symbols themselves headed the
    // table instead of the grid's captions.
    EXPECT_FALSE(html.contains(">pos</font></th>"));
    EXPECT_TRUE(html.contains("Teilbericht: 'Ma"));  // the page's fixed heading
}

}  // namespace
}  // namespace zarp::control
