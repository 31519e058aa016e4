// The export and send dispatcher as a user reaches it: the control created
// by ProgID in a window, a sample report open, the mask's wizard command,
// the export choice, then the export dialog's window filled in and
// confirmed; the host's side is a fake that answers the numbered commands.
#include "reportlib/control/tests/HostedLibrary.h"

#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Prompter = zarp::platform::Prompter;
using zarp::testing::TestPrompter;

// Fixture that opens the VDA25 sample in a hosted window and records the control's numbered
// commands. A test queues answers on a TestPrompter first, then passes exportFromWizard() a
// function that fills in the export dialog, and afterwards compares messages, files and `host`.
class HxZarpExport : public zarp::control::testenv::HostedWindowControl {
protected:
    QStringList host;  // the numbered commands, "<code> <text>"
    // While true, the fake host answers command 708 by writing a minimal XML document at the path
    // in the command's second argument.
    bool writeXml = true;
    QString bin;

    void SetUp() override
    {
        HostedWindowControl::SetUp();
        bin = path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // PATH now names just this new folder, so the helper programs the tests start themselves
        // (python3, unzip) are given by absolute path.
        setEnv("PATH", bin);  // no mail program but a test's own
        startInWindow(QStringLiteral("VDA25"));
        openReport(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        // Connected after the report is open, so commands raised while starting and loading do not
        // get into `host` and the tests can compare the whole list.
        QObject::connect(c.get(), &zarp::com::ComObject::eventRaised, c.get(), [this](int, const QString& name, zarp::com::Args& args) {
            if (name != u"VarCommand")
                return;
            const int code = args[0].toLong();
            // The blank is written even when the text is empty: command 706 without text is
            // recorded as "706 ", and the expected lists must keep that trailing blank.
            host << QStringLiteral("%1 %2").arg(code).arg(args[1].toString());
            // The file is written while the event is still being handled, so it is there when the
            // control carries on after raising 708.
            if (code == 708 && writeXml)
                writeBytes(args[1].toString(), "<HxZarp/>");
        });
    }
    // The method takes the text first and the number second, the reverse of this helper's order;
    // the number is passed as a 16-bit integer.
    void flag(int mode, const QString& text = {}) { call(u"SetFlag_Event", MemberKind::Method, {Variant(text), Variant(int16_t(mode))}); }
    /// The library's temporary folder (below its data folder).
    QString temp() const { return path(QStringLiteral("data/HxZarp/tmp/")); }
    // Read from the environment at each call, so it follows the user folder set for the running
    // test. The mail tests look here for the .eml.
    QString outbox() const { return QString::fromLocal8Bit(qgetenv("ZARP_USER_DIR")) + QStringLiteral("/outbox"); }

    /// The wizard's export choice; `user` acts on the export dialog's window
    /// the first time it is up. Returns the names of the dialogs seen, in order.
    QStringList exportFromWizard(const std::function<void(QDialog&)>& user)
    {
        QStringList seen;
        bool acted = false;
        // The toolbar call below does not return while a modal dialog is up, so the dialogs are
        // worked from this timer, which fires inside their own event loops.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // A name is added only when it differs from the last one, so a dialog met by several
            // ticks counts once, while a wizard that comes back after the export dialog is listed
            // a second time.
            if (seen.isEmpty() || seen.last() != d->objectName())
                seen << d->objectName();
            if (d->objectName() == u"frmAssistent") {
                // The list tells the two visits apart. With one "frmAssistent" in it the export is
                // chosen; after frmAssistent, frmExport, frmAssistent the count is 2 and the
                // wizard is cancelled, which ends the loop instead of opening the export again.
                if (seen.count(QStringLiteral("frmAssistent")) == 1) {
                    d->findChild<QRadioButton*>(QStringLiteral("optExpDat"))->click();
                    d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                } else {
                    d->findChild<QPushButton*>(QStringLiteral("cmdAbbrechen"))->click();
                }
            } else if (d->objectName() == u"frmExport") {
                // Still open after acting: a check refused OK, and the test has failed.
                if (acted)
                    d->reject();
                acted = true;
                user(*d);
            }
        });
        // Must run before the command is given: once the first dialog is open, nothing after the
        // call is reached until it closes.
        poll.start(20);
        call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("ASSISTENT"))});
        // The timer is still running here, so a dialog that comes up from a pending event is
        // worked as well.
        QApplication::processEvents();
        poll.stop();
        return seen;
    }
    template <class W>
    static W* part(QDialog& d, const char* name)
    {
        // The class is part of the search: a widget of the right name but another type counts as
        // missing, and the failure message gives the name.
        auto* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        // insert() replaces the selection and respects a validator on the box, which setText()
        // would bypass.
        box->insert(text);
    }
    static void chooseFormat(QDialog& d, const QString& entry)
    {
        auto* formats = part<QComboBox>(d, "AnhangCombobox");
        const int i = formats->findText(entry);
        // A failed assertion leaves just this helper; the calling lambda goes on with the format
        // that was selected before.
        ASSERT_GE(i, 0) << entry.toStdString();
        formats->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is emitted by hand for slots connected to it.
        emit formats->activated(i);
    }
    static void ok(QDialog& d) { part<QPushButton>(d, "cmdOK")->click(); }
    /// The file option with the target the file dialog answers (queued first).
    void fileExport()
    {
        exportFromWizard([](QDialog& d) {
            part<QRadioButton>(d, "optdateiexport")->click();
            part<QPushButton>(d, "CmdDateiExport")->click();
            ok(d);
        });
    }
    /// The mail's recipients, subject, attachment names and sizes, as Python's email package reads them.
    static QJsonObject parsedEml(const QString& eml)
    {
        // The mail is read by a separate implementation, not by the library's own code. Attachment
        // contents come back as hex because JSON cannot carry raw bytes; text parts are encoded
        // first so that both kinds compare alike.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
print(json.dumps({'to': [a.addr_spec for a in m['To'].addresses] if m['To'] else [], 'subject': str(m['Subject'] or ''),
                  'text': m.get_body(('plain',)).get_content() if m.get_body(('plain',)) else '',
                  'names': [p.get_filename() for p in m.iter_attachments()],
                  'bytes': [p.get_content().hex() if isinstance(p.get_content(), bytes) else p.get_content().encode().hex() for p in m.iter_attachments()]}))
)"), eml});
        p.waitForFinished(30000);
        // If Python fails or prints nothing, this gives an empty object, and the callers'
        // comparisons of names and sizes then fail.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    QString onlyEml()
    {
        const QStringList eml = QDir(outbox()).entryList({QStringLiteral("*.eml")});
        // A second mail fails the test just as a missing one does; with none, the empty path is
        // returned.
        EXPECT_EQ(eml.size(), 1);
        return eml.isEmpty() ? QString() : outbox() + u'/' + eml.first();
    }
    /// The example report with its attachments replaced by files.
    QString exampleWithAttachments(const QStringList& files)
    {
        QByteArray bytes = bytesOf(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        // Splitting at the line feed leaves a carriage return at the end of its line, so copied
        // lines get back only '\n' while the new OLE lines need the full "\r\n".
        QList<QByteArray> lines = bytes.split('\n');
        QByteArray out;
        bool placed = false;
        for (const QByteArray& l : lines) {
            if (l.startsWith("OLE=")) {
                // The new lines go where the first OLE line stood, and the later OLE lines are
                // dropped. A report without such a line would come out unchanged.
                if (!placed)
                    for (const QString& f : files)
                        out += "OLE=" + f.toLatin1() + "\r\n";
                placed = true;
                continue;
            }
            out += l + '\n';
        }
        // The split gives one piece more than there are line feeds, so the loop adds one too many:
        // "a\nb\n" becomes "a", "b", "" and is written as "a\nb\n\n" before this cut.
        out.chop(1);
        const QString file = path(QStringLiteral("mit_anlagen.bfr"));
        writeBytes(file, out);
        return file;
    }
};

TEST_F(HxZarpExport, TheWizardsExportChoiceTellsTheHostAndTheCloseBoxGoesBackToTheWizard)
{
    const QStringList seen = exportFromWizard([](QDialog& d) { d.close(); });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmExport"), QStringLiteral("frmAssistent")}));
    // The wizard comes up twice but the export is chosen once, so a single 706 is expected.
    EXPECT_EQ(host, QStringList{QStringLiteral("706 ")});
}

TEST_F(HxZarpExport, EachFileKindIsWrittenByItsOwnExtensionAndAFailureLeavesNoFile)
{
    // The file option in the export dialog is offered only while flag 12 is on.
    flag(12);
    // A plain file standing where the folder should be makes writing below it fail without
    // depending on access rights.
    const QString blocked = path(QStringLiteral("ein_file"));
    writeBytes(blocked, "a file where a folder would be");
    struct Case {
        const char* name;
        QString target;
        QStringList told;     // the messages, in order
        bool written;
        const char* head;     // what the file begins with
    };
    // The folder names are traps: "out.bfr.d/r.xml" must go by .xml and not by the .bfr in its
    // folder, and "a.pdf/liesmich" must count as having no extension. A failed write is told in
    // two messages, the cause and then the export's failure with the target.
    const Case cases[] = {
        {"report file", path(QStringLiteral("out/r.bfr")), {QStringLiteral("Data export successful.")}, true, "TYP="},
        {"report XML", path(QStringLiteral("out.bfr.d/r.xml")), {QStringLiteral("Data export successful.")}, true, "<HxZarp"},
        {"report file into no folder", blocked + QStringLiteral("/r.bfr"),
         {QStringLiteral("Cannot write"), QStringLiteral("Export failed ") + blocked + QStringLiteral("/r.bfr")}, false, nullptr},
        {"report XML into no folder", blocked + QStringLiteral("/r.xml"),
         {QStringLiteral("Cannot write"), QStringLiteral("Export failed ") + blocked + QStringLiteral("/r.xml")}, false, nullptr},
        {"a folder's extension is none", path(QStringLiteral("a.pdf/liesmich")),
         {QStringLiteral("File type not available."), QStringLiteral("Export failed")}, false, nullptr},
    };
    QDir().mkpath(path(QStringLiteral("out")));
    QDir().mkpath(path(QStringLiteral("out.bfr.d")));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new prompter for each case, so an answer left over from one cannot serve the next.
        TestPrompter prompter;
        prompter.answerFileDialog(Prompter::FileResult{{k.target}, 1});
        for (const QString& t : k.told)
            prompter.answerMessage(Prompter::Ok, t);
        fileExport();
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(QFileInfo::exists(k.target), k.written);
        // The failing cases have no head. "<HxZarp" is what the fake host writes, so the XML case
        // also proves that the file came through command 708.
        if (k.head) {
            EXPECT_TRUE(bytesOf(k.target).startsWith(k.head)) << bytesOf(k.target).left(40).toStdString();
        }
    }
    EXPECT_TRUE(QDir(blocked).entryList(QDir::Files).isEmpty());
}

TEST_F(HxZarpExport, TheFileDialogStartsInTheWorkingFolderTheHostSet)
{
    flag(12);
    QStringList items;
    for (int i = 0; i < 18; ++i)
        items << QString();
    // Positions count from 0, and the folder must stand at 15. The 18 items are joined by 17
    // carets and closed by one more; an item too few in front would shift the folder into another
    // setting.
    items[15] = path(QStringLiteral("arbeit/"));
    items[16] = QStringLiteral("ja");
    items[17] = QStringLiteral("-1");
    call(u"AddInst", MemberKind::Method, {Variant(items.join(u'^') + u'^')});
    TestPrompter prompter;
    // The file dialog is answered with no file and the export dialog is then cancelled; the test
    // only looks at what the dialog was asked to show.
    prompter.answerFileDialog(std::nullopt);
    exportFromWizard([](QDialog& d) {
        part<QRadioButton>(d, "optdateiexport")->click();
        part<QPushButton>(d, "CmdDateiExport")->click();
        part<QPushButton>(d, "cmdCancel")->click();
    });
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(prompter.lastFileRequest().folder, path(QStringLiteral("arbeit/")));
    EXPECT_EQ(prompter.lastFileRequest().title, QStringLiteral("Export to file"));
}

TEST_F(HxZarpExport, ATypedXmlTargetIsRefusedAndTheExportSaysTheTypeIsNotAvailable)
{
    flag(12);
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("File type not available."));
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Export failed"));
    exportFromWizard([](QDialog& d) {
        part<QRadioButton>(d, "optdateiexport")->click();
        // The same extension is accepted when the target comes from the file dialog, as the
        // "report XML" case shows; here it is typed into the box instead.
        type(part<QLineEdit>(d, "txtExportPfad"), QStringLiteral("report.xml"));
        ok(d);
    });
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("report.xml")));
}

TEST_F(HxZarpExport, AnExistingPdfIsReplacedOnlyWhenTheUserSaysSo)
{
    flag(12);
    const QString pdf = path(QStringLiteral("r.pdf"));
    // The content is no PDF, so any write to the file would show in the comparison at the end.
    writeBytes(pdf, "the earlier export");
    TestPrompter prompter;
    prompter.answerFileDialog(Prompter::FileResult{{pdf}, 1});
    prompter.answerMessage(Prompter::No, QStringLiteral("The file already exists. Overwrite the file?"));
    fileExport();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(bytesOf(pdf), QByteArray("the earlier export"));
}

TEST_F(HxZarpExport, AZfsTargetInAFolderNamedLikeAPdfGoesTheArchiveWayAndReplacesTheOldArchive)
{
    flag(12);
    flag(21);
    // The folder name contains ".pdf" while the target is .zfs, so a search for the extension
    // anywhere in the path would choose the wrong export.
    const QString folder = path(QStringLiteral("x.pdf.d"));
    QDir().mkpath(folder);
    const QString zfs = folder + QStringLiteral("/r.zfs");
    writeBytes(zfs, "the archive of an earlier export");
    TestPrompter prompter;
    prompter.answerFileDialog(Prompter::FileResult{{zfs}, 1});
    // Only the success message is queued: unlike an existing PDF, the old archive is replaced
    // without a question.
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Files have been successfully packed to a ZIP file"));
    fileExport();
    EXPECT_TRUE(prompter.allAnswered());
    // The host writes the archive's XML under its name in a private folder.
    const QStringList xmlCommands = host.filter(QStringLiteral("708 "));
    ASSERT_EQ(xmlCommands.size(), 1);
    EXPECT_TRUE(xmlCommands.front().endsWith(QStringLiteral("/r.xml"))) << xmlCommands.front().toStdString();
    EXPECT_FALSE(xmlCommands.front().contains(folder)) << xmlCommands.front().toStdString();
    // An outside program checks the archive; unzip's exit code 0 means the test of the entries
    // found no error.
    EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), zfs}), 0);
    // Both entries take the archive's base name, and their order counts: the XML first, then the
    // PDF.
    EXPECT_EQ(zarp::platform::zip::ZipArchive::entryNames(zfs), (QStringList{QStringLiteral("r.xml"), QStringLiteral("r.pdf")}));
    // Hidden files are listed too, so a working file left beside the archive would be noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.zfs")});
}

TEST_F(HxZarpExport, AMailedReportCarriesTheDialogsFieldsAndTheReportsAttachments)
{
    // The user's setting "mail the report's own attachments too" as the settings control stores it.
    call(u"AddInst_User", MemberKind::Method, {Variant(QStringLiteral("0^0^0^0^0^0^0^0^1^8^0^0^"))});
    const QString first = path(QStringLiteral("att/first.tif"));
    // This file is never created. The report still names it, so the export must tell the user,
    // leave it out and send the other two.
    const QString gone = path(QStringLiteral("att/second.pdf"));
    const QString third = path(QStringLiteral("att/third.txt"));
    QDir().mkpath(path(QStringLiteral("att")));
    // The length is given because the data holds a zero byte; without it the array would end after
    // three bytes instead of eight.
    writeBytes(first, QByteArray("\x49\x49\x2a\x00 tif", 8));
    writeBytes(third, "333");
    openReport(exampleWithAttachments({first, gone, third}));

    TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("File: '") + gone + QStringLiteral("' not found."));
    prompter.answerMessage(Prompter::Ok, QStringLiteral("No mail program took the message."));
    exportFromWizard([](QDialog& d) {
        part<QRadioButton>(d, "optionbuttonsenden")->click();
        // Semicolons separate the recipients, and the one at the end must not produce an empty
        // third address.
        type(part<QLineEdit>(d, "txtadresse"), QStringLiteral("a@x;b@y;"));
        type(part<QLineEdit>(d, "txtbetreff"), QStringLiteral("Erstmuster 4711"));
        part<QPlainTextEdit>(d, "txtnote")->setPlainText(QStringLiteral("Anbei der Bericht."));
        // The dot and the slash each become an underscore and the chosen format adds the
        // extension, so "a.b/c" is attached as "a_b_c.bfr".
        type(part<QLineEdit>(d, "txtDateiname"), QStringLiteral("a.b/c"));
        chooseFormat(d, QStringLiteral("bfr-File"));
        ok(d);
    });
    EXPECT_TRUE(prompter.allAnswered());
    const QJsonObject o = parsedEml(onlyEml());
    EXPECT_EQ(o[QStringLiteral("to")].toArray(), (QJsonArray{QStringLiteral("a@x"), QStringLiteral("b@y")}));
    EXPECT_EQ(o[QStringLiteral("subject")].toString(), QStringLiteral("Erstmuster 4711"));
    EXPECT_TRUE(o[QStringLiteral("text")].toString().startsWith(QStringLiteral("Anbei der Bericht.")));
    EXPECT_EQ(o[QStringLiteral("names")].toArray(),
              (QJsonArray{QStringLiteral("a_b_c.bfr"), QStringLiteral("first.tif"), QStringLiteral("third.txt")}));
    const QJsonArray bytes = o[QStringLiteral("bytes")].toArray();
    ASSERT_EQ(bytes.size(), 3);
    // The report itself is checked by its first four bytes, the two attached files byte for byte.
    EXPECT_EQ(QByteArray::fromHex(bytes[0].toString().toLatin1()).left(4), QByteArray("TYP="));
    EXPECT_EQ(QByteArray::fromHex(bytes[1].toString().toLatin1()), bytesOf(first));
    EXPECT_EQ(QByteArray::fromHex(bytes[2].toString().toLatin1()), bytesOf(third));
    // The temporary report file is gone; the next export offers the same fields.
    EXPECT_FALSE(QFile::exists(temp() + QStringLiteral("a_b_c.bfr")));
}

TEST_F(HxZarpExport, AnHtmlMailCarriesThePlainZipOfThePages)
{
    // The page templates are copied into the control's data folder before the export is started.
    const QString vorlagen = path(QStringLiteral("data/HxZarp/vorlagen/"));
    QDir().mkpath(vorlagen);
    const QString sample = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/vorlagen/");
    for (const QString& f : QDir(sample).entryList({QStringLiteral("vda25*.htm"), QStringLiteral("zarpkopf"), QStringLiteral("*.gif"), QStringLiteral("*.jpg")}))
        QFile::copy(sample + f, vorlagen + f);
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("No mail program took the message."));
    exportFromWizard([](QDialog& d) {
        part<QRadioButton>(d, "optionbuttonsenden")->click();
        type(part<QLineEdit>(d, "txtadresse"), QStringLiteral("a@x"));
        part<QPlainTextEdit>(d, "txtnote")->setPlainText(QStringLiteral("Seiten"));
        chooseFormat(d, QStringLiteral("html-File"));
        // With the html format the user cannot name the attachment; the name checked below begins
        // with "ZARP_".
        EXPECT_FALSE(part<QLineEdit>(d, "txtDateiname")->isEnabled());
        ok(d);
    });
    EXPECT_TRUE(prompter.allAnswered());
    const QJsonArray names = parsedEml(onlyEml())[QStringLiteral("names")].toArray();
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names[0].toString().startsWith(QStringLiteral("ZARP_")));
    EXPECT_TRUE(names[0].toString().endsWith(QStringLiteral(".zip")));
    EXPECT_FALSE(QDir(outbox()).entryList().join(u' ').contains(QStringLiteral(".exe")));
}

TEST_F(HxZarpExport, APartReportTypedByNameIsWrittenToTheTemporaryFolderAndAnExistingOneOnlyWhenAllowed)
{
    const auto partExport = [&](const QString& typed) {
        // The text is captured by value, and the call returns only when the dialogs are closed, so
        // the second run starts after the first has ended.
        exportFromWizard([typed](QDialog& d) {
            part<QRadioButton>(d, "OptHtmlExport")->click();
            type(part<QLineEdit>(d, "txtDateiPfad"), typed);
            auto* parts = part<QComboBox>(d, "ComboTeilbericht");
            const int i = parts->findText(QStringLiteral("Maßprüfung"));
            parts->setCurrentIndex(i);
            emit parts->activated(i);
            ok(d);
        });
    };
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Data exported successfully."));
    partExport(QStringLiteral("abc"));
    EXPECT_TRUE(prompter.allAnswered());
    const QString page = temp() + QStringLiteral("abc.htm");
    ASSERT_TRUE(QFile::exists(page));
    // The search stops at "Ma" because the next letter of "Maßprüfung" is not ASCII and its bytes
    // depend on the page's encoding.
    EXPECT_TRUE(bytesOf(page).contains("Teilbericht: 'Ma"));  // the page's fixed heading

    // The page is overwritten with a marker, so the second run with the same name shows whether
    // the refusal left it alone.
    writeBytes(page, "kept");
    prompter.answerMessage(Prompter::No, QStringLiteral("The file already exists. Overwrite the file?"));
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Unable to create HTML-pages."));
    partExport(QStringLiteral("abc"));
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(bytesOf(page), QByteArray("kept"));
}

TEST_F(HxZarpExport, APartReportGoesToTheHostAsDfqOnlyWithItsLeave)
{
    flag(32);
    const QString dfq = path(QStringLiteral("teil.dfq"));
    exportFromWizard([dfq](QDialog& d) {
        part<QRadioButton>(d, "OptHtmlExport")->click();
        type(part<QLineEdit>(d, "txtDateiPfad"), dfq);
        ok(d);
    });
    // The part report list is not touched, so the dialog's own preselection is what goes out. The
    // whole list is compared: 706 for the export choice, then 712 with the target path, and no
    // request for XML.
    EXPECT_EQ(host, (QStringList{QStringLiteral("706 "), QStringLiteral("712 ") + dfq + QStringLiteral("^2^")}));
}

}  // namespace
