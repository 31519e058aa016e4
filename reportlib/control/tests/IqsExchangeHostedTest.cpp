// The IQS exchange as a host of the control reaches it: the mask's IQS
// command, the dialog worked and its file chosen, with the mapping table the
// installation ships handed over row by row; export, import into the
// dimensions, export again.
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ExchangeHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;
using FileResult = zarp::platform::Prompter::FileResult;

const QString kIqsDialog = QStringLiteral("frmIQS_ImportExport");

class HostedIqsExchange : public zarp::control::testenv::ExchangeHost {
protected:
    void openEnglishSample() { openReport(sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("bericht.bfr"))); }

    /// The IQS command with `work` run on its dialog; other windows are
    /// closed. Returns the dialogs seen.
    QStringList iqs(const std::function<void(QDialog*)>& work)
    {
        return throughDialogs([this] { command(QStringLiteral("IQS")); }, [&](QDialog* d, const QString& name) {
            if (name != kIqsDialog)
                return d->reject();
            work(d);
        });
    }
    /// The IQS command with export chosen, to `target`.
    void exportTo(const QString& target)
    {
        TestPrompter prompter;
        prompter.answerFileDialog(FileResult{{target}, 1});
        // The line whose trial fit is still open (and, after an import, the
        // result lines, which carry no samples) get "n.i.O." for the export.
        prompter.answerMessage(Answer::Yes, QStringLiteral("Set all unevaluated characteristics to the status 'n.i.O.'?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data exported successfully."));
        const QStringList seen = iqs([](QDialog* d) {
            d->findChild<QRadioButton*>(QStringLiteral("optExport"))->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdExportDurchsuch"))->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_EQ(seen, QStringList{kIqsDialog});
        EXPECT_TRUE(prompter.allAnswered());
    }
    /// The part-report grids the user can see in the report's mask.
    int gridsShown() const
    {
        int shown = 0;
        for (const QTableView* view : surface->findChildren<QTableView*>())
            shown += view->isVisible() ? 1 : 0;
        return shown;
    }
};

// A suite of its own, run in a process of its own: the dialog remembers the
// last file chosen while the library stays loaded, so only a fresh start
// has none.
class HostedIqsExchangeAtStart : public HostedIqsExchange {};

TEST_F(HostedIqsExchangeAtStart, WithoutAFileNothingIsAskedOrChanged)
{
    ASSERT_NO_FATAL_FAILURE(openEnglishSample());
    for (const QString& option : {QStringLiteral("optExport"), QStringLiteral("optImport")}) {
        SCOPED_TRACE(option.toStdString());
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("No file selected."));
        const QStringList seen = iqs([&](QDialog* d) {
            d->findChild<QRadioButton*>(option)->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_EQ(seen, QStringList{kIqsDialog});
        EXPECT_TRUE(prompter.allAnswered());
        ASSERT_EQ(prompter.seen().size(), 1);
        EXPECT_EQ(prompter.seen().first().text, QStringLiteral("No file selected."));
        EXPECT_EQ(gridsShown(), 0);
    }
}

TEST_F(HostedIqsExchange, TheEnglishSampleGoesToIqsAndComesBackAsTheSameDocument)
{
    ASSERT_NO_FATAL_FAILURE(openEnglishSample());
    const QString first = path(QStringLiteral("first.xml"));
    exportTo(first);
    const QByteArray written = bytesOf(first);
    ASSERT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<IQS_ERSTMUSTER>"));
    EXPECT_EQ(written.count("<MERKMAL>"), 53);

    {
        TestPrompter prompter;
        prompter.answerFileDialog(FileResult{{first}, 1});
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        QStringList parts;
        const QStringList seen = iqs([&](QDialog* d) {
            d->findChild<QRadioButton*>(QStringLiteral("optImport"))->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdImportDurchsuch"))->click();
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("ComboTeilberichtImport"));
            for (int i = 0; i < combo->count(); ++i)
                parts << combo->itemText(i);
            const int dimensions = combo->findText(QStringLiteral("Dimensions"));
            combo->setCurrentIndex(dimensions);
            emit combo->activated(dimensions);
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_EQ(seen, QStringList{kIqsDialog});
        EXPECT_EQ(parts, (QStringList{QStringLiteral("Results"), QStringLiteral("Dimensions"), QStringLiteral("Functions"),
                                      QStringLiteral("Materials")}));
        EXPECT_TRUE(prompter.allAnswered());
    }

    const QString second = path(QStringLiteral("second.xml"));
    exportTo(second);
    EXPECT_EQ(bytesOf(second).toStdString(), written.toStdString());
}

TEST_F(HostedIqsExchange, AnExportMarksLinesOfOtherTabsWithoutShowingTheirGridsOnTheCoverSheet)
{
    ASSERT_NO_FATAL_FAILURE(openEnglishSample());
    ASSERT_EQ(gridsShown(), 0);
    exportTo(path(QStringLiteral("out.xml")));
    QApplication::processEvents();
    EXPECT_EQ(gridsShown(), 0);
}

// The report keeps its drawing by a name relative to the installation, as
// the sample's attachments are: the archive export finds it there.
TEST_F(HostedIqsExchange, AnArchiveCarriesADrawingTheReportNamesRelativeToTheInstallation)
{
    writeBytes(install() + QStringLiteral("/anlagen/teil-301.igs"), "IGES");
    const QString report = sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("bericht.bfr"));
    QByteArray bytes = bytesOf(report);
    ASSERT_TRUE(bytes.contains("OLE=anlagen\\Z-301-117_C.pdf"));
    bytes.replace("OLE=anlagen\\Z-301-117_C.pdf", "OLE=anlagen\\teil-301.igs");
    writeBytes(report, bytes);
    ASSERT_NO_FATAL_FAILURE(openReport(report));
    const QString zip = path(QStringLiteral("iqs.zip"));
    exportTo(zip);
    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-Z1"), zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("teil-301.igs")}));
}

}  // namespace
