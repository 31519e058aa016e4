// The IQS exchange as a desktop user reaches it on the bundled installation:
// File > IQS Data Import/Export, the dialog worked and its file chosen, with
// the mapping table the installation ships; export, import into the
// dimensions, export again.
#include "host/tests/DeskTestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using zarp::host::MainWindow;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;
using FileResult = zarp::platform::Prompter::FileResult;

namespace {

// The name by which throughDialogs announces the IQS dialog. The handlers reject a dialog of
// another name, and the lists they are compared with afterwards then show it.
const QString kDialog = QStringLiteral("frmIQS_ImportExport");

class IqsReach : public DeskWindowTest {
protected:
    /// File > IQS Data Import/Export with export chosen, to `target`.
    static void exportTo(MainWindow& w, const QString& target)
    {
        // The prompter is handed to no one, so it has to stand with its answers queued before the
        // menu item is triggered and live until allAnswered() is read.
        TestPrompter prompter;
        prompter.answerFileDialog(FileResult{{target}, 1});
        // The line whose trial fit is still open (and, after an import, the
        // result lines, which carry no samples) get "n.i.O." for the export.
        prompter.answerMessage(Answer::Yes, QStringLiteral("Set all unevaluated characteristics to the status 'n.i.O.'?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data exported successfully."));
        const QStringList seen = throughDialogs([&] { w.item(QStringLiteral("mnuFileIqs"))->trigger(); },
                                                [](QDialog* d, const QString& name) {
                                                    if (name != kDialog)
                                                        return d->reject();
                                                    // The order matters: the browse button takes the
                                                    // queued file answer, so the file is set before OK.
                                                    // Without the browse click, OK ends in "No file
                                                    // selected.", as the first test shows.
                                                    d->findChild<QRadioButton*>(QStringLiteral("optExport"))->click();
                                                    d->findChild<QPushButton*>(QStringLiteral("cmdExportDurchsuch"))->click();
                                                    d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                                                });
        EXPECT_EQ(seen, QStringList{kDialog});
        // An unused answer fails here too, so a report passed to exportTo must still have
        // unevaluated characteristics; otherwise the n.i.O. question never comes.
        EXPECT_TRUE(prompter.allAnswered());
    }
};

/// The part-report grids the user can see in the report's mask.
int gridsShown(MainWindow& w)
{
    int shown = 0;
    // isVisible() is true only when all ancestors are shown as well, so a grid on a hidden page
    // counts as 0. A window that was never shown would also give 0, which is why the tests use
    // openShown.
    for (const QTableView* view : w.reportContainer()->findChildren<QTableView*>())
        shown += view->isVisible() ? 1 : 0;
    return shown;
}

}  // namespace

// First of the file: the dialog remembers the last file chosen while the
// library stays loaded, so only a fresh start has none.
TEST_F(IqsReach, WithoutAFileNothingIsAskedOrChanged)
{
    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("bericht.bfr")));
    for (const QString& option : {QStringLiteral("optExport"), QStringLiteral("optImport")}) {
        SCOPED_TRACE(option.toStdString());
        // A fresh prompter for each option, so that the message count below covers one pass only.
        // The window is shared by both passes.
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("No file selected."));
        const QStringList seen = throughDialogs([&] { w.item(QStringLiteral("mnuFileIqs"))->trigger(); },
                                                [&](QDialog* d, const QString& name) {
                                                    if (name != kDialog)
                                                        return d->reject();
                                                    d->findChild<QRadioButton*>(option)->click();
                                                    d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                                                });
        EXPECT_EQ(seen, QStringList{kDialog});
        EXPECT_TRUE(prompter.allAnswered());
        // Exactly one message also means that the n.i.O. question did not come before the missing
        // file was noticed. The check must stop the test, since first() needs a non-empty list.
        ASSERT_EQ(prompter.seen().size(), 1);
        EXPECT_EQ(prompter.seen().first().text, QStringLiteral("No file selected."));
        EXPECT_EQ(gridsShown(w), 0);
    }
}

TEST_F(IqsReach, TheEnglishSampleGoesToIqsAndComesBackAsTheSameDocument)
{
    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("bericht.bfr")));
    ASSERT_TRUE(w.item(QStringLiteral("mnuFileIqs"))->isEnabled());
    const QString first = path(QStringLiteral("first.xml"));
    exportTo(w, first);
    const QByteArray written = bytesOf(first);
    // Compared as raw bytes, so the declared encoding, the line break and the root element are all
    // fixed.
    ASSERT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<IQS_ERSTMUSTER>"));
    // Counts opening tags only; "</MERKMAL>" does not match the pattern.
    EXPECT_EQ(written.count("<MERKMAL>"), 53);

    {
        // The block ends this prompter's life before exportTo sets up its own for the second
        // export.
        TestPrompter prompter;
        prompter.answerFileDialog(FileResult{{first}, 1});
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        QStringList parts;
        const QStringList seen = throughDialogs([&] { w.item(QStringLiteral("mnuFileIqs"))->trigger(); },
                                                [&](QDialog* d, const QString& name) {
                                                    if (name != kDialog)
                                                        return d->reject();
                                                    d->findChild<QRadioButton*>(QStringLiteral("optImport"))->click();
                                                    d->findChild<QPushButton*>(QStringLiteral("cmdImportDurchsuch"))->click();
                                                    auto* combo = d->findChild<QComboBox*>(QStringLiteral("ComboTeilberichtImport"));
                                                    for (int i = 0; i < combo->count(); ++i)
                                                        parts << combo->itemText(i);
                                                    // With the four entries expected below, "Dimensions"
                                                    // is found at index 1. Were it missing, findText
                                                    // would give -1 and the selection would be cleared.
                                                    const int dimensions = combo->findText(QStringLiteral("Dimensions"));
                                                    combo->setCurrentIndex(dimensions);
                                                    // Qt emits activated only for a user's choice, not
                                                    // for setCurrentIndex, so the signal is sent by hand
                                                    // for whatever listens to it.
                                                    emit combo->activated(dimensions);
                                                    d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                                                });
        EXPECT_EQ(seen, QStringList{kDialog});
        EXPECT_EQ(parts, (QStringList{QStringLiteral("Results"), QStringLiteral("Dimensions"), QStringLiteral("Functions"),
                                      QStringLiteral("Materials")}));
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_TRUE(w.docOpen());

    const QString second = path(QStringLiteral("second.xml"));
    exportTo(w, second);
    // The whole files are compared, so anything the import drops or alters in what the export
    // writes shows up. As std::string, a mismatch is printed as readable text.
    EXPECT_EQ(bytesOf(second).toStdString(), written.toStdString());
}

TEST_F(IqsReach, AnExportMarksLinesOfOtherTabsWithoutShowingTheirGridsOnTheCoverSheet)
{
    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("bericht.bfr")));
    ASSERT_EQ(gridsShown(w), 0);
    exportTo(w, path(QStringLiteral("out.xml")));
    // Delivers events the export left pending, so a grid that would appear only then is still
    // counted.
    QApplication::processEvents();
    EXPECT_EQ(gridsShown(w), 0);
}

// The report keeps its drawing by a name relative to the installation, as
// the sample's attachments are: the archive export finds it there.
TEST_F(IqsReach, AnArchiveCarriesADrawingTheReportNamesRelativeToTheInstallation)
{
    const QString drawing = install() + QStringLiteral("/anlagen/teil-301.igs");
    {
        // The inner block closes the file, and so flushes it, before the export looks for the
        // drawing.
        QFile f(drawing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("IGES");
    }
    const QString report = sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("bericht.bfr"));
    {
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // replace() does nothing when the text is absent, so a changed sample is caught here and
        // not as a puzzling archive listing.
        ASSERT_TRUE(bytes.contains("OLE=anlagen\\Z-301-117_C.pdf"));
        bytes.replace("OLE=anlagen\\Z-301-117_C.pdf", "OLE=anlagen\\teil-301.igs");
        // The new name is 12 characters against 15, so the file shrinks by three bytes for each
        // replacement and the old contents must go first.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    MainWindow w;
    openShown(w, report);
    const QString zip = path(QStringLiteral("iqs.zip"));
    // The steps are the same as for the XML exports; only the ending of the target differs.
    exportTo(w, zip);
    QProcess unzip;
    // -Z1 lists the entry names one per line without unpacking anything.
    unzip.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-Z1"), zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    // The drawing is expected under its bare file name, without the "anlagen" folder, and after
    // the XML. Skipping empty parts drops the piece behind the last line break.
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("teil-301.igs")}));
    QFile::remove(drawing);
}
