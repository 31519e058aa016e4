// The Excel batch import for report type dvi_new as a host sees it: the
// control created by ProgID in a window, embedded in a host that answers its
// commands, a dvi_new report open (a small report type of the test's own in
// data/dvi_new, files written by hand), the import dialog worked through its
// widgets. Other report types are covered by ExcelImportTest.
#include "platform/com/ClassFactory.h"
#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

const QString kTypeFolder = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/control/tests/data/dvi_new");
const QString kBatch = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/batch.xlsx");

class HostedDviBatchImport : public zarp::control::testenv::HostedWindowControl {
protected:
    /// What the host saw: commands and the lines sent, in order.
    QStringList seen;
    /// Answers the host hands back by Set_ExcelImported_Event: command and
    /// how often it was raised before -> text.
    QMap<std::pair<int, int>, QString> answers;
    QMap<int, int> raised;
    QString exportFolder;

    void SetUp() override
    {
        HostedWindowControl::SetUp();
        startInWindow(QStringLiteral("dvi_new"));
        // A copy of the sample installation with the test's report type added.
        const QString install = path(QStringLiteral("install"));
        zarp::control::testenv::copyTree(zarp::platform::Installation::root(), install);
        zarp::control::testenv::copyTree(kTypeFolder, install);
        call(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(install + u'\\')});
        openReport(install + QStringLiteral("/dvi_new_bericht.bfr"));
        ASSERT_EQ(call(u"berichtstyp", MemberKind::PropertyGet).toString().toLower(), QStringLiteral("dvi_new"));
        // From here on a host that waits for nothing but answers when asked.
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
        QObject::connect(c.get(), &zarp::com::ComObject::eventRaised, [this](int, const QString& name, zarp::com::Args& args) {
            if (name == u"SendData") {
                seen << QStringLiteral("SendData(") + args.at(0).toString() + u')';
            } else if (name == u"VarCommand") {
                const int nr = args.at(0).toLong();
                seen << QStringLiteral("VarCommand(%1,%2)").arg(nr).arg(args.at(1).toString());
                const auto it = answers.constFind({nr, raised[nr]++});
                if (it != answers.constEnd())
                    call(u"Set_ExcelImported_Event", MemberKind::Method, {Variant(*it)});
            }
        });
        for (const char* line : {"<EXPORT>", "NAME=Ausgabe", "VORLAGE=dvi.xltx", "END", "<IMPORT>", "NAME=Stapel", "ART=2",
                                 "ROW=l_b_nr:B1:1^1^1^", "ROW=l_lieferant:C1:1^1^1^", "ROW=l_b_datum:D1:1^1^1^", "ROW=export_type:E1:1^1^1^",
                                 "ROW=export_path:F1:1^1^1^", "ROW=l_grund_neuteil:G1:1^1^1^^x:ok", "STARTZEILE=3", "STARTSPALTE=A", "END"})
            call(u"AddSchema", MemberKind::Method, {Variant(QString::fromLatin1(line))});
        exportFolder = path(QStringLiteral("ausgabe"));
        QDir().mkpath(exportFolder);
    }

    /// Runs the import from the import dialog with the workbook, choosing
    /// the batch schema and the template from the pick lists (the sample
    /// installation has schemas of its own); the prompter answers the
    /// folder choice and the questions.
    void importieren(zarp::testing::TestPrompter& prompter)
    {
        QStringList dialogs;
        zarp::testing::EachModalDialog answer([&](QDialog& dialog) {
            QDialog* d = &dialog;
            // The wizard's "external data", as the desktop's wizard key leads to the import dialog.
            if (d->objectName() == u"frmAssistent") {
                d->findChild<QRadioButton*>(QStringLiteral("optImpDat"))->click();
                d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                return;
            }
            dialogs << d->windowTitle();
            if (d->objectName() == u"frmImport") {
                d->findChild<QRadioButton*>(QStringLiteral("optExcelimport"))->click();
                auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtboxExcelPfad"));
                box->selectAll();
                box->insert(kBatch);
                d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            } else if (auto* list = d->findChild<QListWidget*>()) {
                for (const QString& choice : {QStringLiteral("Stapel"), QStringLiteral("dvi.xltx")})
                    if (const auto items = list->findItems(choice, Qt::MatchExactly); !items.isEmpty())
                        list->setCurrentItem(items.first());
                dialogs.last() += u'=' + (list->currentItem() ? list->currentItem()->text() : QString());
                d->accept();
            } else {
                d->reject();
            }
        });
        seen.clear();
        call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("ASSISTENT"))});
        QApplication::processEvents();
        EXPECT_EQ(dialogs.join(u'|').toStdString(), "Import of external data/characteristics|ZARP Catalogue=Stapel|Select Excel Export Template=dvi.xltx");
        EXPECT_TRUE(prompter.allAnswered());
    }
    /// The commands of the batch protocol that the host saw (704, a new
    /// empty report, comes with every emptying of the mask).
    QStringList commands() const { return seen.filter(QRegularExpression(QStringLiteral("^VarCommand\\((8\\d\\d|82),"))); }
};

}  // namespace

TEST_F(HostedDviBatchImport, EachReportGoesWithItsExportLineAnd807BetweenTheAnnouncement808AndTheClosing809)
{
    zarp::testing::TestPrompter prompter;
    prompter.answerFolder(exportFolder)
        .answerMessage(Answer::Yes, QStringLiteral("Are you sure you do not want to save the changes?"))
        .answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
    importieren(prompter);
    const QString all = seen.join(u'\n');

    EXPECT_EQ(commands().join(u'|').toStdString(), "VarCommand(808,batch.xlsx)|VarCommand(807,)|VarCommand(807,)|VarCommand(807,)|VarCommand(809,)");
    // Between two commands: the report's own lines, then one export line
    // (the workbook's template and folder, else the ones chosen for the run).
    const QString chosen = QStringLiteral("SendData(EXCELEXPORT=dvi.xltx^") + exportFolder + QStringLiteral("\\^)");
    const QStringList exportLines{QStringLiteral("SendData(EXCELEXPORT=vorlage.xltx^/ausgabe/^)"), chosen,
                                  QStringLiteral("SendData(EXCELEXPORT=vorlage.xltx^/anderswo/^)")};
    const QStringList suppliers{QStringLiteral("Lieferant Eins"), QStringLiteral("Lieferant Zwei"), QStringLiteral("Lieferant Drei")};
    qsizetype from = seen.indexOf(QStringLiteral("VarCommand(808,batch.xlsx)")) + 1;
    for (int report = 0; report < 3; ++report) {
        SCOPED_TRACE(report + 1);
        const qsizetype command = seen.indexOf(QStringLiteral("VarCommand(807,)"), from);
        ASSERT_GT(command, from + 1);
        const QStringList lines = seen.mid(from, command - from);
        EXPECT_EQ(lines.last().toStdString(), exportLines[report].toStdString());
        EXPECT_EQ(lines.filter(QStringLiteral("EXCELEXPORT=")).size(), 1);
        EXPECT_EQ(lines.first(), QStringLiteral("SendData(TYP=dvi_new)"));
        EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("SendData(END)"));
        const QString data = lines.mid(0, lines.size() - 1).join(u'\n');
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(data.contains(suppliers[other]), other == report) << data.toStdString();
        // Every report is a new one: nothing of the report that was open
        // (its id, properties, cover values, history) goes with it.
        EXPECT_TRUE(lines.contains(QStringLiteral("SendData(ID=)"))) << data.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("SendData(PROPS=^^)"))) << data.toStdString();
        EXPECT_FALSE(data.contains(QStringLiteral("DVI-0"))) << data.toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("SendData(HIST=")).size(), 1) << data.toStdString();
        from = command + 1;
    }
    EXPECT_EQ(seen.indexOf(QStringLiteral("VarCommand(809,)")), from + seen.mid(from).indexOf(QStringLiteral("VarCommand(809,)")));
    EXPECT_TRUE(seen.mid(from).filter(QStringLiteral("SendData(")).isEmpty()) << "nothing is sent after the last report";
    // A date of two-digit parts comes in dvi_new's dotted form.
    EXPECT_TRUE(all.contains(QStringLiteral("^12.05.26^")));
    EXPECT_FALSE(all.contains(QStringLiteral("12/05/26")));
}

TEST_F(HostedDviBatchImport, AWorkbookTheHostKnowsStopsAfter808WhenTheUserSaysSo)
{
    answers[{808, 0}] = QStringLiteral("imported on 12.12.26");
    zarp::testing::TestPrompter prompter;
    prompter.answerFolder(exportFolder)
        .answerMessage(Answer::Yes, QStringLiteral("Are you sure you do not want to save the changes?"))
        .answerMessage(Answer::Yes, QStringLiteral("'batch.xlsx' These data have already been imported."));
    importieren(prompter);
    EXPECT_EQ(commands().join(u'|').toStdString(), "VarCommand(808,batch.xlsx)");
    EXPECT_TRUE(seen.filter(QStringLiteral("SendData(")).isEmpty()) << seen.join(u'\n').toStdString();
}
