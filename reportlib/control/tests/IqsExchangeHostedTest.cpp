// The IQS exchange as a host of the control reaches it: the mask's IQS
// command, the dialog worked and its file chosen, with the mapping table the
// installation ships handed over row by row; export, import of the file as
// the IQS system lays it out, export again.
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ExchangeHost.h"
#include "reportlib/formats/iqs/tests/IqsImportRows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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
    /// The IQS command with export chosen, to `target`. The sample's line
    /// whose trial fit is still open gets "n.i.O." for the export; after an
    /// import every line has its rating and nothing is asked.
    void exportTo(const QString& target, bool unrated = true)
    {
        TestPrompter prompter;
        prompter.answerFileDialog(FileResult{{target}, 1});
        if (unrated)
            prompter.answerMessage(Answer::Yes, QStringLiteral("Status='n.i.O.'"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data exported successfully."));
        const QStringList seen = iqs([](QDialog* d) {
            d->findChild<QRadioButton*>(QStringLiteral("optExport"))->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdExportDurchsuch"))->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_EQ(seen, QStringList{kIqsDialog});
        EXPECT_TRUE(prompter.allAnswered());
    }
    /// Export, import of that file into the first part report offered (the
    /// part reports the dialog offers are `offered`), export again; `codes`
    /// are the first export's characteristics 1, 4, 34 and 53.
    void roundTrip(const QStringList& offered, const QStringList& codes);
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

TEST_F(HostedIqsExchangeAtStart, WithoutAFileTheExchangeGoesOnWithoutAskingForOne)
{
    ASSERT_NO_FATAL_FAILURE(openEnglishSample());
    for (const QString& option : {QStringLiteral("optExport"), QStringLiteral("optImport")}) {
        SCOPED_TRACE(option.toStdString());
        TestPrompter prompter;
        // The export checks the lines first; refused, it writes nothing.
        if (option == QStringLiteral("optExport"))
            prompter.answerMessage(Answer::No, QStringLiteral("Status='n.i.O.'"))
                .answerMessage(Answer::Ok, QStringLiteral("nicht alle Merkmale richtig gekennzeichnet"));
        else
            prompter.answerMessage(Answer::Ok, QStringLiteral("Error while importing the IQS XML-file."));
        const QStringList seen = iqs([&](QDialog* d) {
            d->findChild<QRadioButton*>(option)->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_EQ(seen, QStringList{kIqsDialog});
        EXPECT_TRUE(prompter.allAnswered());
    }
}

namespace {

/// Per characteristic of an IQS file, its number through the report, its
/// part-report code ("-" for none) and its own number.
QStringList characteristicsOf(const QByteArray& file)
{
    static const QRegularExpression merkmal(QStringLiteral("<MERKMAL>(.*?)</MERKMAL>"), QRegularExpression::DotMatchesEverythingOption);
    const auto child = [](const QString& m, const char* tag) {
        const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(QString::fromLatin1(tag)));
        const auto found = e.match(m);
        return found.hasMatch() ? found.captured(1) : QStringLiteral("-");
    };
    QStringList out;
    for (const auto& m : merkmal.globalMatch(QString::fromLatin1(file)))
        out << child(m.captured(1), "MERKMAL_ID") + u' ' + child(m.captured(1), "TEILBERICHT") + u' ' + child(m.captured(1), "MERKMAL_NR");
    return out;
}

}  // namespace

// Exported, imported into the part report the dialog offers first and
// exported again, a sample's lines keep their codes and their order; a further round changes only the descriptions that carry a
// tolerance code. The code is that of the part report's name: the German
// type's lines come back into the part reports of those names, the English
// type's names are none of them, so its lines all go out as 1 and come back
// into the part report chosen.
TEST_F(HostedIqsExchange, ASampleGoesToIqsAndItsLinesComeBackByTheirPartReportCodes)
{
    const struct {
        const char* name;
        QString file;
        QStringList offered;  // by the import dialog
        QStringList codes;    // of lines 1, 4, 34 and 53
    } samples[] = {
        {"German", QStringLiteral("vda25_lagergehaeuse.bfr"), {QStringLiteral("Ergebnisse")},
         {QStringLiteral("1 1 1"), QStringLiteral("4 1 1"), QStringLiteral("34 2 1"), QStringLiteral("53 3 11")}},
        {"English", QStringLiteral("vda25eng_bearing_housing.bfr"),
         {QStringLiteral("Results"), QStringLiteral("Dimensions"), QStringLiteral("Functions"), QStringLiteral("Materials")},
         {QStringLiteral("1 1 1"), QStringLiteral("4 1 1"), QStringLiteral("34 1 1"), QStringLiteral("53 1 11")}},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        ASSERT_NO_FATAL_FAILURE(openReport(sample(s.file, QStringLiteral("bericht.bfr"))));
        roundTrip(s.offered, s.codes);
    }
}

void HostedIqsExchange::roundTrip(const QStringList& offered, const QStringList& codes)
{
    const QString first = path(QStringLiteral("first.xml"));
    exportTo(first);
    const QByteArray written = bytesOf(first);
    ASSERT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<IQS_ERSTMUSTER>"));
    const QStringList lines = characteristicsOf(written);
    // Three results, 30 dimensions, 9 functions, 11 materials.
    ASSERT_EQ(lines.size(), 53);
    EXPECT_EQ((QStringList{lines.first(), lines.value(3), lines.value(33), lines.last()}), codes);

    const auto importFile = [&](const QString& file) {
        TestPrompter prompter;
        prompter.answerFileDialog(FileResult{{zarp::iqs::testenv::inIqsLayout(file)}, 1});
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        QStringList parts;
        const QStringList seen = iqs([&](QDialog* d) {
            d->findChild<QRadioButton*>(QStringLiteral("optImport"))->click();
            d->findChild<QPushButton*>(QStringLiteral("cmdImportDurchsuch"))->click();
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("ComboTeilberichtImport"));
            for (int i = 0; i < combo->count(); ++i)
                parts << combo->itemText(i);
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_EQ(seen, QStringList{kIqsDialog});
        EXPECT_EQ(parts, offered);
        EXPECT_TRUE(prompter.allAnswered());
    };
    importFile(first);
    const QString second = path(QStringLiteral("second.xml"));
    exportTo(second, false);
    // The line's own number goes out under "Merkmal_pos", which the import
    // does not read back: the second file has none.
    QStringList unnumbered = lines;
    for (QString& l : unnumbered)
        l = l.section(u' ', 0, 1) + QStringLiteral(" -");
    EXPECT_EQ(characteristicsOf(bytesOf(second)), unnumbered);

    importFile(second);
    const QString third = path(QStringLiteral("third.xml"));
    exportTo(third, false);
    // Only a description with a tolerance code changes: the import appends
    // the code's marker to it once more.
    static const QRegularExpression description(QStringLiteral("<BEZEICHNUNG>'([^<]*)'</BEZEICHNUNG>"));
    const QString secondText = QString::fromLatin1(bytesOf(second)), thirdText = QString::fromLatin1(bytesOf(third));
    EXPECT_EQ(QString(thirdText).remove(description).toStdString(), QString(secondText).remove(description).toStdString());
    auto before = description.globalMatch(secondText), after = description.globalMatch(thirdText);
    int grown = 0;
    while (before.hasNext() && after.hasNext()) {
        const QString was = before.next().captured(1), is = after.next().captured(1);
        static const QRegularExpression marker(QStringLiteral(R"(^ ~\d{4}~$)"));
        EXPECT_TRUE(is == was || (is.startsWith(was) && marker.match(is.mid(was.size())).hasMatch())) << is.toStdString();
        grown += is != was;
    }
    EXPECT_FALSE(before.hasNext() || after.hasNext());
    EXPECT_GT(grown, 0);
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
