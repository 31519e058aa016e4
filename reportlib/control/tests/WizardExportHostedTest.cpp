// The exports of the open report as a host of the control reaches them:
// the mask's wizard command, its export, the export dialog filled in and
// confirmed; the output read back with a tool nobody here wrote.
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ExchangeHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

class HostedWizardExport : public zarp::control::testenv::ExchangeHost {
protected:
    /// The German sample opened as a host opens it.
    void openGermanSample() { openReport(sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"))); }
};

TEST_F(HostedWizardExport, TheGermanSampleGoesToAnExcelWorkbookFromTheWizardsExport)
{
    ASSERT_NO_FATAL_FAILURE(openGermanSample());
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data export successful."));
    const QStringList seen = exportToFile(path(QStringLiteral("lager.xls")), QStringLiteral("vda25_deckblatt.xltx"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmExport"), kChooseTemplate}));
    EXPECT_TRUE(prompter.allAnswered());
    // An ".xls" name is written as the workbook it is.
    const QString workbook = path(QStringLiteral("lager.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(workbook));

    const std::optional<QString> read = cellsOf(workbook);
    if (!read)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QString& cells = *read;
    for (const char* value : {"C4=s:EMPB-2026-1142:", "C11=s:Lagergeh\xc3\xa4use Getriebe:", "C6=s:Hallberg Druckguss GmbH:", "G13=n:10:"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(value))) << value << "\n" << cells.toStdString();

    // LibreOffice, when installed, opens it too.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return;
    QProcess lo;
    lo.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--outdir"),
                      path(QStringLiteral("csv")), workbook});
    ASSERT_TRUE(lo.waitForFinished(120000));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("csv/lager.csv"))));
}

// The bundled nest sample through the bundled schema "TULVOR Nester": a
// sheet per characteristic, its cavities side by side, each cavity's value
// a number without the ratings the report keeps after it (line 3's first
// cavity is rated "Oxidation", "X").
TEST_F(HostedWizardExport, TheNestSamplesCavityValuesGoToTheirSheetsAsNumbers)
{
    ASSERT_NO_FATAL_FAILURE(openReport(sample(QStringLiteral("tulvor_neu_nester.bfr"), QStringLiteral("nester.bfr"))));
    const QString workbook = path(QStringLiteral("nester.xlsx"));
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data export successful."));
    exportToFile(workbook, QStringLiteral("tulvor_nester.xltx"));
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_TRUE(QFileInfo::exists(workbook));
    const struct {
        int sheet;
        QStringList cells;
    } lines[] = {
        {1, {"B10=n:148.05:", "C10=n:147.98:", "D10=n:148.12:"}},
        {3, {"B10=n:54.51:", "C10=n:54.49:", "D10=n:54.55:"}},
        {4, {"B10=n:62.012:"}},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.sheet);
        const std::optional<QString> cells = cellsOf(workbook, line.sheet);
        if (!cells)
            GTEST_SKIP() << "python3-openpyxl is not installed";
        for (const QString& cell : line.cells)
            EXPECT_TRUE(cells->contains(cell)) << cell.toStdString() << "\n" << cells->toStdString();
        EXPECT_FALSE(cells->contains(QStringLiteral("\u00b0\u00b0"))) << cells->toStdString();
    }
}

/// Prints the texts of the table cells of an HTML page as html5lib reads
/// it from disk, one per line; exit code 3 without html5lib.
const char* kReadPage = R"(
import sys
try:
    import html5lib
except ImportError:
    sys.exit(3)
doc = html5lib.parse(open(sys.argv[1], 'rb').read(), treebuilder='etree', namespaceHTMLElements=False)
for td in doc.iter('td'):
    print(''.join(td.itertext()).strip())
)";

TEST_F(HostedWizardExport, ThePartReportOfTheGermanSampleGoesToAnHtmlPageFromTheWizardsExport)
{
    ASSERT_NO_FATAL_FAILURE(openGermanSample());
    const QString page = path(QStringLiteral("masse.htm"));
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data exported successfully."));
    const QStringList seen = exportThroughWizard(
        [&](QDialog* d) {
            d->findChild<QRadioButton*>(QStringLiteral("OptHtmlExport"))->click();
            typeInto(d->findChild<QLineEdit*>(QStringLiteral("txtDateiPfad")), page);
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        },
        QString());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmExport")}));
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_TRUE(QFileInfo::exists(page));

    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kReadPage), page});
    ASSERT_TRUE(p.waitForFinished(60000));
    if (p.exitCode() == 3)
        GTEST_SKIP() << "python3-html5lib is not installed";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList cells = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (const char* value : {"Gesamtl\xc3\xa4nge", "Lagersitz \xc3\x98 62 H7", "H\xc3\xb6henmessger\xc3\xa4t"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(value))) << value;
}

/// Prints the recipients' display names and addresses, the subject and the
/// attachment names of an ".eml" as python's email package reads them.
const char* kReadMail = R"(
import email, email.policy, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
for a in m['To'].addresses:
    print('to=%s|%s' % (a.display_name, a.addr_spec))
print('subject=%s' % m['Subject'])
for part in m.walk():
    if part.get_content_disposition() == 'attachment':
        print('attachment=%s' % part.get_filename())
)";

TEST_F(HostedWizardExport, TheGermanSampleIsMailedFromTheWizardsExportAndWaitsInTheOutbox)
{
    // No mail program: the message is left as an ".eml" in the outbox.
    const QString bin = path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    setEnv("PATH", bin);
    ASSERT_NO_FATAL_FAILURE(openGermanSample());
    const QString recipient = QStringLiteral("\u0141ukasz W\u00f3jcik <lukasz@example.pl>");
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("No mail program took the message."));
    const QStringList seen = exportThroughWizard(
        [&](QDialog* d) {
            d->findChild<QRadioButton*>(QStringLiteral("optionbuttonsenden"))->click();
            const auto type = [d](const char* box, const QString& text) {
                auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(box));
                e->setFocus();
                e->selectAll();
                // Typed character by character, letters beyond ASCII too.
                for (const QChar ch : text) {
                    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(e, &key);
                }
            };
            type("txtadresse", recipient);
            type("txtbetreff", QStringLiteral("Erstmuster Lagergeh\u00e4use \u2013 \u5f20"));
            d->findChild<QPlainTextEdit*>(QStringLiteral("txtnote"))->setPlainText(QStringLiteral("Anbei der Erstmusterpr\u00fcfbericht."));
            type("txtDateiname", QStringLiteral("lager"));
            auto* kinds = d->findChild<QComboBox*>(QStringLiteral("AnhangCombobox"));
            ASSERT_NE(kinds, nullptr);
            const int bfr = kinds->findText(QStringLiteral("bfr-File"));
            ASSERT_GE(bfr, 0);
            kinds->setCurrentIndex(bfr);
            emit kinds->activated(bfr);
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        },
        QString());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmExport")}));
    EXPECT_TRUE(prompter.allAnswered());
    const QString outbox = QString::fromLocal8Bit(qgetenv("ZARP_USER_DIR")) + QStringLiteral("/outbox");
    const QStringList eml = QDir(outbox).entryList({QStringLiteral("*.eml")});
    ASSERT_EQ(eml.size(), 1) << outbox.toStdString();

    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kReadMail), outbox + u'/' + eml.first()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("to=\u0141ukasz W\u00f3jcik|lukasz@example.pl"),
                                  QStringLiteral("subject=Erstmuster Lagergeh\u00e4use \u2013 \u5f20"), QStringLiteral("attachment=lager.bfr")}));
}

/// The entries of a ZIP archive after `unzip -t` found it sound, one name a line.
QStringList testedEntries(const QString& archive)
{
    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    if (!test.waitForFinished(60000) || test.exitStatus() != QProcess::NormalExit || test.exitCode() != 0) {
        ADD_FAILURE() << "unzip -t: " << test.readAllStandardOutput().toStdString() << test.readAllStandardError().toStdString();
        return {};
    }
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    list.waitForFinished(60000);
    return QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The host packs archives (flag 21) and writes the report XML the control
// asks for on command 708.
class HostedZipExport : public HostedWizardExport {
protected:
    void SetUp() override
    {
        HostedWizardExport::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            GTEST_SKIP() << "unzip is not installed";
    }

    /// The German sample with a scanned picture among its attachments.
    QString sampleWithScan()
    {
        const QString scan = path(QStringLiteral("scans/scan1.tif"));
        QDir().mkpath(path(QStringLiteral("scans")));
        writeBytes(scan, QByteArray("II*\0 a scanned page", 19));
        const QString report = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
        QByteArray lines = bytesOf(report);
        const QByteArray firstOle = "\nOLE=";
        EXPECT_TRUE(lines.contains(firstOle));
        lines.insert(lines.indexOf(firstOle) + 1, "OLE=" + scan.toLocal8Bit() + (lines.contains("\r\n") ? "\r\n" : "\n"));
        writeBytes(report, lines);
        return report;
    }
};

TEST_F(HostedZipExport, TheGermanSampleIsPackedIntoASoundArchiveFromTheWizardsExport)
{
    ASSERT_NO_FATAL_FAILURE(openReport(sampleWithScan()));
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Files have been successfully packed to a ZIP file"));
    const QString target = path(QStringLiteral("out/lager.zfs"));
    QDir().mkpath(path(QStringLiteral("out")));
    const QStringList seen = exportToFile(target);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmExport")}));
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_TRUE(QFileInfo::exists(target));
    // Only the archive is left of what went into it.
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("lager.zfs")});

    EXPECT_EQ(testedEntries(target), (QStringList{QStringLiteral("lager.xml"), QStringLiteral("scan1.tif"), QStringLiteral("lager.pdf")}));
    // The XML is the report's own, written by the report writer.
    QProcess xml;
    xml.start(QStringLiteral("unzip"), {QStringLiteral("-p"), target, QStringLiteral("lager.xml")});
    ASSERT_TRUE(xml.waitForFinished(60000));
    const QString content = QString::fromUtf8(xml.readAllStandardOutput());
    EXPECT_TRUE(content.startsWith(QStringLiteral("<HxZarp"))) << content.left(200).toStdString();
    for (const char* value : {"EMPB-2026-1142", "Lagergeh\xc3\xa4use Getriebe"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(value))) << value;
}

TEST_F(HostedZipExport, AnArchiveThatCannotBeWrittenIsNotCalledPacked)
{
    ASSERT_NO_FATAL_FAILURE(openGermanSample());
    TestPrompter prompter;
    // The parts are made privately; the archive itself fails, named by its path.
    const QString target = path(QStringLiteral("missing/lager.zfs"));
    prompter.answerMessage(Answer::Ok, QStringLiteral("Export failed"));
    exportToFile(target);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_TRUE(prompter.seen().front().text.contains(target)) << prompter.seen().front().text.toStdString();
    for (const auto& seen : prompter.seen())
        EXPECT_FALSE(seen.text.contains(QStringLiteral("successfully"))) << seen.text.toStdString();
}

}  // namespace
