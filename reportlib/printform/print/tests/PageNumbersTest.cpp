// The page numbers a print run writes into a PDF file through the
// "pdf-File" printer, read back from the file: order, running and relative
// numbering, page ranges and copies on the sample report (a cover, a result
// sheet, four pages of dimensions, a function and a material sheet, and two
// enclosure pages).
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/StoreObstacles.h"
#include "reportlib/printform/print/tests/PrintTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/printform/print/SheetLoading.h"
#include "reportlib/printform/print/ui/QtPrintDialogs.h"
#include "reportlib/printform/print/ui/frmPrintAnwahl.h"

#include <QProcess>
#include <QRegularExpression>

namespace zarp::printform {
namespace {

/// One page of the file: its form (the form name the template prints at
/// the foot), and the numbers in the page fields "aktb" and "anzb".
struct FilePage {
    QString form;
    QString page;
    QString of;
    bool operator==(const FilePage&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FilePage& p)
{
    return os << p.form.toStdString() << ' ' << p.page.toStdString() << '/' << p.of.toStdString();
}

/// Reads the pages back with their word boxes. The two fields stand at
/// x = 8787 and 9524 form units (439 and 476 points) in the head of every
/// sheet of the sample's report type.
std::vector<FilePage> readPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    static const QRegularExpression formName(QStringLiteral("^vda25_[a-z]+_d$"));
    std::vector<FilePage> pages;
    for (const QString& page : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        FilePage f;
        for (auto m = word.globalMatch(page); m.hasNext();) {
            const auto w = m.next();
            const double x = w.captured(1).toDouble();
            const double yMax = w.captured(3).toDouble();
            const QString t = w.captured(4);
            if (formName.match(t).hasMatch())
                f.form = t.mid(6).chopped(2);
            else if (yMax > 55 && yMax < 85 && x >= 439 && x < 462)
                f.page += t;
            else if (yMax > 55 && yMax < 85 && x >= 476 && x < 500)
                f.of += t;
        }
        pages.push_back(f);
    }
    return pages;
}

class PageNumbers : public printtest::SampleReportTest {};

TEST_F(PageNumbers, TheFileCarriesTheOrderRangeCopiesAndNumberingChosen)
{
    installQtPrintDialogs();
    printOutputs().currentPrinter = frmPrintAnwahl::pdfFilePrinter();
    ASSERT_EQ(report().Anlagen(), 2);
    struct Case {
        const char* name;
        QList<int> order;  // sheet indexes of the print order; empty: all
        bool relative;
        int checked;  // part report ticked in part-report mode; -1 whole report
        const char *from, *to, *copies;
        std::vector<FilePage> expected;
    };
    auto page = [](const char* form, int n, int of) { return FilePage{QString::fromLatin1(form), QString::number(n), QString::number(of)}; };
    const Case cases[] = {
        {"running numbers count the enclosures into the total", {}, false, -1, "", "", "1",
         {page("deckblatt", 1, 11), page("ergebnisse", 2, 11), page("masse", 3, 11), page("masse", 4, 11), page("masse", 5, 11),
          page("masse", 6, 11), page("masse", 7, 11), page("funktion", 8, 11), page("werkstoff", 9, 11)}},
        {"relative numbers count per part report", {}, true, -1, "", "", "1",
         {page("deckblatt", 1, 1), page("ergebnisse", 1, 1), page("masse", 1, 5), page("masse", 2, 5), page("masse", 3, 5),
          page("masse", 4, 5), page("masse", 5, 5), page("funktion", 1, 1), page("werkstoff", 1, 1)}},
        {"a page range keeps the numbers of the whole report", {}, false, 2, "2", "3", "1",
         {page("masse", 4, 11), page("masse", 5, 11)}},
        {"a page range with relative numbers", {}, true, 2, "3", "9", "1",
         {page("masse", 3, 5), page("masse", 4, 5), page("masse", 5, 5)}},
        {"an arranged order is numbered as printed, every copy alike", {4, 0}, false, -1, "", "", "2",
         {page("werkstoff", 1, 4), page("deckblatt", 2, 4), page("werkstoff", 1, 4), page("deckblatt", 2, 4)}},
    };
    int run = 0;
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("run%1.pdf").arg(++run));
        testing::TestPrompter prompter;
        platform::PrompterScope scope(prompter);
        prompter.answerSave(file);
        auto d = dialog();
        if (!c.order.isEmpty()) {
            d->lstReihenfolge.clear();
            for (int k : c.order)
                d->lstReihenfolge << d->lstQuell.at(k);
        }
        d->chkRel.checked = c.relative;
        if (c.checked >= 0) {
            d->optBericht_Click();
            d->lstTeilBerichtChecked[c.checked] = true;
        }
        d->txtVon.text = QString::fromLatin1(c.from);
        d->txtBis.text = QString::fromLatin1(c.to);
        d->txtKopie.text = QString::fromLatin1(c.copies);
        d->btnPrint_Click();
        ASSERT_EQ(d->lastResult(), PrintDialogModel::RunResult::Finished) << c.name << ' ' << d->lblProgress.toStdString();
        EXPECT_EQ(readPages(file), c.expected) << c.name;
    }
}

TEST_F(PageNumbers, TheExporterWritesAPageRangeIntoADocumentAndReturnsItsPages)
{
    auto d = dialog();
    PrintForm* dimensions = d->GetFormular(d->lstQuell.at(2));
    ASSERT_NE(dimensions, nullptr);
    ASSERT_FALSE(dimensions->FormLoad());
    d->chkRel.checked = true;
    d->optBericht_Click();
    d->lstTeilBerichtChecked[2] = true;
    d->txtVon.text = QStringLiteral("2");
    d->txtBis.text = QStringLiteral("3");
    const PrintSettings settings = d->gatherSettings();
    const QString file = dir.filePath(QStringLiteral("range.pdf"));
    const std::unique_ptr<IPdfDocument> document = printOutputs().pdf();
    ASSERT_TRUE(document->open_file(file));
    struct Labels : ExportProgress {
        QStringList shown;
        void setLabel(const QString& text) override { shown << text; }
    } progress;
    const ExportResult result = PageExporter(&report(), platform::Prompter::installed()).toDocument(*document, settings, progress);
    document->Close();
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Finished);
    EXPECT_EQ(result.pagesWritten, 2);
    // Each page is named with the sheet's title and its own number.
    const QString printing = platform::ResourceModule::ResText(2186) + u' ' + dimensions->Titel() + QStringLiteral("  ");
    EXPECT_EQ(progress.shown, (QStringList{platform::ResourceModule::ResText(2184), printing + u'2', printing + u'3'}));
    EXPECT_TRUE(calls.isEmpty());  // the printer is not asked
    // A document needs no picture of a sheet no view loaded: the view that
    // shows it later still loads it.
    EXPECT_FALSE(dimensions->FormLoad());
    EXPECT_TRUE(dimensions->view().m_picForm.isNull());
    EXPECT_EQ(readPages(file), (std::vector<FilePage>{{QStringLiteral("masse"), QStringLiteral("2"), QStringLiteral("5")},
                                                       {QStringLiteral("masse"), QStringLiteral("3"), QStringLiteral("5")}}));
}

TEST_F(PageNumbers, APrintOrderTheStoreDoesNotTakeIsNamed)
{
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("config/user.reg")));
    platform::RegistryStore::resetDefaults();
    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("probe"), QStringLiteral("1"));
    auto d = dialog();
    zarp::testing::BlockedFolder blocked(path(QStringLiteral("config")));
    ASSERT_TRUE(blocked.blocked());
    testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The setting \"Print Order\" was not saved."));
    d->btnOK_Click();
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(PageNumbers, ASheetShownSmallerIsPrintedWithThePagesOfItsPrintedSize)
{
    installQtPrintDialogs();
    printOutputs().currentPrinter = frmPrintAnwahl::pdfFilePrinter();
    auto d = dialog();
    PrintForm* dimensions = d->GetFormular(d->lstQuell.at(2));
    ASSERT_NE(dimensions, nullptr);
    ensureSheetLoaded(*dimensions);
    dimensions->setSize(7);
    const int16_t shown = dimensions->AnzPages();

    const QString file = dir.filePath(QStringLiteral("small.pdf"));
    testing::TestPrompter prompter;
    platform::PrompterScope scope(prompter);
    prompter.answerSave(file);
    d->chkRel.checked = false;
    d->btnPrint_Click();
    ASSERT_EQ(d->lastResult(), PrintDialogModel::RunResult::Finished) << d->lblProgress.toStdString();
    std::vector<FilePage> masse;
    for (const FilePage& p : readPages(file))
        if (p.form == u"masse")
            masse.push_back(p);
    const auto page = [](int n) { return FilePage{QStringLiteral("masse"), QString::number(n), QStringLiteral("11")}; };
    EXPECT_EQ(masse, (std::vector<FilePage>{page(3), page(4), page(5), page(6), page(7)}));
    // Texts are measured in the sheet's screen size whatever its zoom, so
    // at 70 % it shows the pages it prints.
    EXPECT_EQ(shown, int16_t(masse.size()));
    // The screen keeps its zoom and its pages.
    EXPECT_DOUBLE_EQ(dimensions->view().m_dblZoom, 0.7);
    EXPECT_EQ(dimensions->AnzPages(), shown);
}

}  // namespace
}  // namespace zarp::printform
