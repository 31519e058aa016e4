// Pages counted over the whole report, as a host sees them: the control
// created by ProgID in a window and called by name opens a report without
// paginating the part reports nobody looks at yet, and every page count it
// shows, prints or writes to PDF is the one an opening that numbered every
// sheet at once gives.
#include "reportlib/control/tests/HostedLibrary.h"

#include "bench/DimensionsReport.h"
#include "common/SystemClock.h"
#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/tests/ControlStart.h"
#include "reportlib/control/ui/ZarpMessSurface.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QProcess>

#include <array>
#include <vector>

namespace zarp::control {
namespace {

using com::MemberKind;
using printform::PrintForm;
using vb::Variant;

/// What the user and the printout see of one sheet's page numbers.
struct SheetNumbers {
    int16_t pages = 0;
    int16_t total = 0;
    int16_t before = 0;
    bool overReport = false;
    QString pageField, totalField;
    bool operator==(const SheetNumbers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SheetNumbers& s)
{
    return out << s.pages << " pages, " << (s.overReport ? "over the report" : "own") << " after " << s.before << " of " << s.total
               << ", shown as" << s.pageField.toStdString() << " /" << s.totalField.toStdString();
}

/// Everything numbered while the report stays open.
struct ReportNumbers {
    int16_t reportPages = 0;
    std::vector<SheetNumbers> sheets;
    QStringList pagesLabels;  // "Pages:" of each part report as the user opens it
    bool operator==(const ReportNumbers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReportNumbers& n)
{
    out << n.reportPages << " pages in the report";
    for (const SheetNumbers& s : n.sheets)
        out << "\n  " << s;
    return out << "\n  labels: " << n.pagesLabels.join(QStringLiteral(" | ")).toStdString();
}

/// The in-process control behind the report control's ProgID, so that a
/// test can look at its sheets.
class HxZarpPageNumbering : public testenv::HostedWindowControl {
protected:
    void SetUp() override
    {
        testenv::resetStates();
        HostedWindowControl::SetUp();
        com::ClassFactory::instance().registerClass(ZarpMess::staticClassInfo());
        ZarpMessSurface::install();
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
    }
    void TearDown() override
    {
        HostedWindowControl::TearDown();
        common::SystemClock::setForTesting({});
        com::ClassFactory::instance().revokeClass(ZarpMess::staticClassInfo().clsid);
        testenv::resetStates();
    }
    ZarpMess& control() { return dynamic_cast<ZarpMess&>(*c); }
    model::Bericht& report() { return *control().bericht(); }
    /// The sheets of the first print language in page order.
    std::vector<PrintForm*> sheets()
    {
        std::vector<PrintForm*> out;
        const int16_t languages = std::max<int16_t>(report().m_comLanguage ? report().m_comLanguage->ListCount() : 1, 1);
        for (int16_t i = 0; i < report().m_nAnzForms / languages; ++i)
            out.push_back(&dynamic_cast<PrintForm&>(*report().DruckForm(i)));
        return out;
    }
    /// A fresh control opens the report as the desktop does; numbering
    /// everything right after reading it is how opening used to number.
    void open(const QString& file, bool numberAtOnce)
    {
        if (c) {
            call(u"Clear", MemberKind::Method);
            call(u"UserControl_Terminate", MemberKind::Method);
            c.reset();
        }
        startInWindow(QStringLiteral("VDA25"));
        call(u"Clear", MemberKind::Method);
        ASSERT_TRUE(call(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool());
        ASSERT_TRUE(control().typeEngine().m_bSeitenAnzahl);
        if (numberAtOnce)
            report().numberPages();
        call(u"DoPruef", MemberKind::Method);
        QApplication::processEvents();
    }
    QString label(const char* name) const
    {
        const auto* l = surface->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text().trimmed() : QString();
    }
    /// Reads what each sheet numbers and opens every part report as the
    /// user does (its tab), in that order or the other way round.
    ReportNumbers walk(bool countFirst)
    {
        ReportNumbers n;
        const std::vector<PrintForm*> all = sheets();
        auto count = [&] {
            n.reportPages = report().GetMaxPages();
            for (PrintForm* s : all)
                n.sheets.push_back({s->AnzPages(), s->pagination().m_nGesamtSeiten, s->OffsetSeite(), !s->pagination().m_bRelPage,
                                    s->GetFieldText(QStringLiteral("aktb"), {}), s->GetFieldText(QStringLiteral("anzb"), {})});
        };
        if (countFirst)
            count();
        for (int16_t page = 2; page <= int16_t(all.size()); ++page) {
            clickTab(page);
            n.pagesLabels << label("lblAnzpage");
        }
        if (!countFirst)
            count();
        return n;
    }
    /// The user clicks the mask's tab of a page.
    void clickTab(int16_t page)
    {
        com::Args tab{Variant(page)};
        control().maskEvent(QStringLiteral("TabClick"), tab);
    }
    QString largeReport()
    {
        return bench::writeDimensionsReportFile(dir.path(), 3000);
    }
};

TEST_F(HxZarpPageNumbering, OpeningPaginatesNoPartReportUntilItsPagesAreNeeded)
{
    open(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"), false);
    const std::vector<PrintForm*> all = sheets();
    ASSERT_GE(all.size(), 4u);
    // The cover sheet is shown; no part report's sheet was paginated.
    EXPECT_EQ(report().frdFormular().get(), all.front());
    for (const PrintForm* s : all) {
        SCOPED_TRACE(s->Titel().toStdString());
        EXPECT_EQ(s->paginationCount(), 0u);
    }
    // The dimensions sheet shows its own pages and the pages counted over
    // the report, so opening it numbers every sheet, once.
    clickTab(3);
    EXPECT_EQ(label("lblAnzpage"), QString::number(all[2]->AnzPages()));
    std::vector<uint64_t> numbered;
    for (const PrintForm* s : all) {
        numbered.push_back(s->paginationCount());
        if (s->TeilNr() > 0) {
            EXPECT_GT(s->paginationCount(), 0u) << s->Titel().toStdString();
        }
    }
    EXPECT_EQ(all[2]->pagination().m_nGesamtSeiten, report().GetMaxPages());
    clickTab(4);
    clickTab(3);
    std::vector<uint64_t> again;
    for (const PrintForm* s : all)
        again.push_back(s->paginationCount());
    EXPECT_EQ(again, numbered);
}

TEST_F(HxZarpPageNumbering, EveryCountShownIsTheOneOfNumberingAtOpening)
{
    QStringList reports;
    for (const QString& name : QDir(QStringLiteral(ZARP_SOURCE_DIR "/examples")).entryList({QStringLiteral("*.bfr")}, QDir::Files, QDir::Name))
        reports << QStringLiteral(ZARP_SOURCE_DIR "/examples/") + name;
    const QString large = largeReport();
    reports << large;
    ASSERT_GT(reports.size(), 5);
    for (const QString& file : reports) {
        for (const bool countFirst : {true, false}) {
            SCOPED_TRACE(::testing::Message() << file.toStdString() << (countFirst ? ", counted first" : ", part reports opened first"));
            open(file, true);
            const ReportNumbers atOnce = walk(countFirst);
            open(file, false);
            const ReportNumbers onDemand = walk(countFirst);
            EXPECT_EQ(onDemand, atOnce);
            EXPECT_EQ(onDemand.pagesLabels.size(), qsizetype(onDemand.sheets.size()) - 1);
            if (file == large) {
                EXPECT_GT(onDemand.reportPages, 50);
            }
            // The counts themselves: each sheet numbered after the pages of the
            // sheets before it, the total with the enclosures.
            int before = 0;
            for (size_t i = 0; i < onDemand.sheets.size(); ++i) {
                const SheetNumbers& s = onDemand.sheets[i];
                if (i > 0) {
                    EXPECT_EQ(s.before, before) << i;
                }
                EXPECT_EQ(s.total, onDemand.reportPages) << i;
                before += std::max<int>(s.pages, 1);
            }
            int pages = 0;
            for (const SheetNumbers& s : onDemand.sheets)
                pages += s.pages;
            EXPECT_EQ(onDemand.reportPages, pages + report().Anlagen());
        }
    }
}

TEST_F(HxZarpPageNumbering, PagesBeforeAFormCountEveryFormUpToIt)
{
    for (const QString& file : {QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"), largeReport()}) {
        SCOPED_TRACE(file.toStdString());
        // Asked right after opening, before anything was numbered: the count
        // numbers the forms it needs first.
        open(file, false);
        const std::vector<PrintForm*> all = sheets();
        ASSERT_GE(all.size(), 4u);
        std::vector<int16_t> counted;
        for (int16_t n = 0; n < int16_t(all.size()); ++n)
            counted.push_back(control().CountPagesBefore(n));
        // The report's own numbering (the total reads it) gives the forms
        // the same counts as their page offsets.
        report().GetMaxPages();
        int16_t sum = 0;
        for (size_t n = 0; n < all.size(); ++n) {
            SCOPED_TRACE(all[n]->Titel().toStdString());
            sum = int16_t(sum + std::max<int16_t>(all[n]->AnzPages(), 1));
            EXPECT_EQ(counted[n], sum);
            // What the next form numbers its pages after.
            if (n + 1 < all.size()) {
                EXPECT_EQ(all[n + 1]->OffsetSeite(), counted[n]);
            }
        }
    }
    call(u"Clear", MemberKind::Method);
    EXPECT_THROW(control().CountPagesBefore(0), vb::VbError);
}

TEST_F(HxZarpPageNumbering, PdfPagesAndTheirNumbersAreTheOnesOfNumberingAtOpening)
{
    auto pdfText = [&](const QString& file, bool numberAtOnce) {
        open(file, numberAtOnce);
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QFile::remove(pdf);
        call(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
        EXPECT_EQ(call(u"CreatePDFFile", MemberKind::Method, {Variant(pdf)}).toInteger(), -1);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    for (const QString& file : {QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"), largeReport()}) {
        SCOPED_TRACE(file.toStdString());
        const QString atOnce = pdfText(file, true);
        const QString onDemand = pdfText(file, false);
        ASSERT_FALSE(atOnce.isEmpty());
        // Page for page the same text, page numbers and totals included.
        EXPECT_EQ(onDemand.count(u'\f'), atOnce.count(u'\f'));
        EXPECT_TRUE(onDemand == atOnce);
    }
}

/// Where every line of the dimensions sheet stands: page, further pages and
/// form lines.
std::vector<std::array<int, 3>> placement(const PrintForm& sheet)
{
    std::vector<std::array<int, 3>> out;
    const model::TeilBericht* tb = sheet.pagination().m_tbTeilBericht;
    for (int i = 1; tb && i <= tb->anzmerk(); ++i)
        out.push_back({tb->Posi(i)->Page(), tb->Posi(i)->PageAd(), tb->Posi(i)->Lines()});
    return out;
}

/// What the user sees of the surface each time the progress bar moves on
/// a hundredth line: the bar, its caption and whether the mask takes input.
struct ProgressSeen {
    bool bar = false, caption = false, maskEnabled = false;
    QString text;
};

TEST_F(HxZarpPageNumbering, ALongPartReportShowsProgressWhileItsTabOpensAndItsCountsRightAfter)
{
    const QString file = largeReport();
    open(file, true);
    clickTab(3);
    PrintForm* atOnceSheet = sheets()[2];
    const QString atOnceLabel = label("lblAnzpage");
    const int16_t atOnceReport = report().GetMaxPages();
    const auto atOnce = placement(*atOnceSheet);
    ASSERT_GT(atOnceSheet->AnzPages(), 50);

    // A long and a short part report, opened right after the report.
    for (const bool longReport : {true, false}) {
        SCOPED_TRACE(longReport ? "3000 lines" : "the sample's few lines");
        open(longReport ? file : QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"), false);
        auto* bar = surface->findChild<QProgressBar*>(QStringLiteral("prgBar"));
        auto* caption = surface->findChild<QLabel*>(QStringLiteral("lblAction"));
        auto* maskToolbar = surface->findChild<QWidget*>(QStringLiteral("Toolbar2"));
        ASSERT_TRUE(bar && caption && maskToolbar);
        ASSERT_TRUE(maskToolbar->isEnabled());
        std::vector<ProgressSeen> seen;
        const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
            if (value % 100 == 0)
                seen.push_back({!bar->isHidden(), !caption->isHidden(), maskToolbar->isEnabled(), caption->text()});
        });
        clickTab(3);
        QObject::disconnect(watch);
        PrintForm* dims = sheets()[2];
        EXPECT_EQ(report().frdFormular().get(), dims);
        EXPECT_EQ(seen.empty(), !longReport);
        for (const ProgressSeen& s : seen) {
            EXPECT_TRUE(s.bar);
            EXPECT_TRUE(s.caption);
            EXPECT_EQ(s.text, QStringLiteral("Calculate form"));
            EXPECT_FALSE(s.maskEnabled);
        }
        // Right after the click: the bar gone, the mask enabled again and the
        // counts shown, the ones numbering at once gives.
        EXPECT_TRUE(bar->isHidden());
        EXPECT_TRUE(caption->isHidden());
        EXPECT_TRUE(maskToolbar->isEnabled());
        EXPECT_EQ(label("lblAktpage"), QStringLiteral("1"));
        EXPECT_EQ(label("lblAnzpage"), QString::number(dims->AnzPages()));
        EXPECT_EQ(dims->GetFieldText(QStringLiteral("anzb"), {}), u' ' + QString::number(report().GetMaxPages()));
        if (longReport) {
            EXPECT_EQ(label("lblAnzpage"), atOnceLabel);
            EXPECT_EQ(report().GetMaxPages(), atOnceReport);
            EXPECT_EQ(placement(*dims), atOnce);
        }
    }
}

TEST_F(HxZarpPageNumbering, APageChosenRightAfterTheClickIsTheOneNumberingAtOnceGives)
{
    const QString file = largeReport();
    open(file, true);
    clickTab(3);
    const auto atOnce = placement(*sheets()[2]);
    const int16_t atOncePages = sheets()[2]->AnzPages();
    ASSERT_GT(atOncePages, 20);

    open(file, false);
    PrintForm* dims = sheets()[2];
    clickTab(3);
    dims->setFormPage(12);
    EXPECT_EQ(dims->FormPage(), 12);
    dims->Display();
    EXPECT_EQ(label("lblAktpage"), QStringLiteral("12"));
    EXPECT_EQ(dims->GetFieldText(QStringLiteral("aktb"), {}), u' ' + QString::number(12 + dims->OffsetSeite()));
    // A page past the end is refused.
    dims->setFormPage(int16_t(atOncePages + 1));
    EXPECT_EQ(dims->FormPage(), 12);
    EXPECT_EQ(dims->AnzPages(), atOncePages);
    EXPECT_EQ(placement(*dims), atOnce);
}

TEST_F(HxZarpPageNumbering, TheOtherLongPartReportsAreNumberedWithTheClickEachShowingProgress)
{
    // Four long part reports, the page fields counting over the report.
    const QString file = bench::writeDimensionsReportFile(dir.path(), 1500, false, 1500);
    auto counts = [&] {
        std::vector<std::array<int, 3>> out;
        for (PrintForm* s : sheets())
            out.push_back({s->AnzPages(), s->pagination().m_nGesamtSeiten, s->OffsetSeite()});
        return out;
    };
    open(file, true);
    clickTab(3);
    const QString atOnceLabel = label("lblAnzpage");
    const int16_t atOnceReport = report().GetMaxPages();
    const auto atOnce = counts();

    open(file, false);
    auto* bar = surface->findChild<QProgressBar*>(QStringLiteral("prgBar"));
    ASSERT_NE(bar, nullptr);
    // Each long sheet paginated from its first line moves the shown bar
    // past its hundredth line once.
    int longPaginations = 0;
    const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (value == 100 && !bar->isHidden())
            ++longPaginations;
    });
    clickTab(3);
    QObject::disconnect(watch);
    int longSheets = 0;
    for (PrintForm* s : sheets())
        longSheets += s->pagination().m_tbTeilBericht && s->pagination().m_tbTeilBericht->anzmerk() > 500 ? 1 : 0;
    EXPECT_GE(longSheets, 2);
    EXPECT_GE(longPaginations, longSheets);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(label("lblAnzpage"), atOnceLabel);
    EXPECT_EQ(report().GetMaxPages(), atOnceReport);
    EXPECT_EQ(counts(), atOnce);
}

TEST_F(HxZarpPageNumbering, ALineTheMaskSendsChangedIsNumberedAsItIsNow)
{
    open(largeReport(), false);
    PrintForm* dims = sheets()[2];
    clickTab(3);
    const int16_t pagesBefore = dims->AnzPages();
    // The mask sends a line near the end edited to wrap over many form
    // lines: the lines from it are placed again at once.
    model::TeilBericht& tb = *dims->pagination().m_tbTeilBericht;
    const int16_t line = int16_t(tb.anzmerk() - 10);
    QStringList fields = tb.MerkStr(line).split(u'^');
    const qsizetype at = tb.Symbols().split(u'^').indexOf(QStringLiteral("merkbez"));
    ASSERT_TRUE(at >= 0 && at < fields.size());
    fields[at] = QString(QStringLiteral("Bohrung mit sehr langer Bezeichnung ")).repeated(12);
    com::Args row{Variant(dims->TeilNr()), Variant(line), Variant(fields.join(u'^'))};
    control().maskEvent(QStringLiteral("SendScrollStr"), row);
    const auto shown = placement(*dims);
    const int16_t pages = dims->AnzPages();
    EXPECT_GT(shown[size_t(line - 1)][2], 3);
    EXPECT_GE(pages, pagesBefore);
    // Numbering the same lines from the first gives the same.
    dims->LocFormular(1);
    EXPECT_EQ(placement(*dims), shown);
    EXPECT_EQ(dims->AnzPages(), pages);
}

}  // namespace
}  // namespace zarp::control
