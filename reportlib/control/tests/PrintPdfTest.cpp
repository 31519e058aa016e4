// The report control's print command and the PDF file of the open report,
// on the sample report with real form sheets; the PDF document and the
// printer are the library's defaults or recording fakes.
#include "reportlib/control/tests/ControlTestEnv.h"

#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/PrintFormOutput.h"
#include "reportlib/printform/output/ui/QPrinterDevice.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/PrintOutputs.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/control/formview/ReportPrinting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>

#include <unistd.h>

namespace zarp::control {
namespace {

using printform::IPageOutput;
using printform::IPdfDocument;
using printform::PrintDialogModel;
using printform::printOutputs;

/// A PDF document that records what reaches it and can fail a page.
class FakeDocument : public IPdfDocument {
public:
    // The record is kept apart from the document because the factory hands the document over in a
    // unique_ptr. A test reads the record after the document may be gone, so it must outlive the
    // document.
    struct Record {
        QStringList info;
        int pages = 0;
        bool failed = false;
        bool closed = false;
        bool discarded = false;
    };
    // failOn counts pages from 1. Zero fails no page, since the number compared with it is at
    // least 1.
    explicit FakeDocument(Record& r, int failOn) : m_r(r), m_failOn(failOn) {}
    // Opening succeeds without touching the disk, so a failure seen with this fake comes from the
    // pages, not from the path.
    bool open_file(const QString&) override { return true; }
    void set_info(const QString& k, const QString& v) override { m_r.info << k + u'=' + v; }
    void Close() override { m_r.closed = true; }
    void discard() override { m_r.discarded = true; }
    int pagesWritten() const override { return m_r.pages; }
    bool pageFailed() const override { return m_r.failed; }
    // A failing page is not counted. With failOn 2 the first call finds 0 + 1 and raises the count
    // to 1; the second finds 1 + 1, sets the failed mark and throws, and the count stays 1.
    void outputPage(printform::PrintForm&, bool) override
    {
        if (m_r.pages + 1 == m_failOn) {
            m_r.failed = true;
            throw std::runtime_error("disk full");
        }
        ++m_r.pages;
    }

private:
    Record& m_r;
    int m_failOn;
};

// Every test starts with the sample report loaded and checked in an in-process control. Messages
// go to a scripted prompter and the clock stands still.
class PrintCommand : public testenv::ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    testing::TestPrompter prompter;
    // Declared after the prompter it refers to, so that it is also destroyed before it.
    std::unique_ptr<platform::PrompterScope> scope;

    void SetUp() override
    {
        ControlTest::SetUp();
        // The outputs are shared by the whole process. Resetting them here and in TearDown keeps
        // one test's fakes, whose lambdas refer to that test's locals, from being called in the
        // next.
        printform::resetPrintOutputs();
        scope = std::make_unique<platform::PrompterScope>(prompter);
        // The fixed time is what the print test expects in its history entry, as 05.03.26 and
        // 09:07:02.
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
        c = makeControl();
        desktopStart(*c);
        // The user comes as fields parted by carets. The first one, the login kvogt, is what the
        // tests look for as PDF author, as signer and in the print history.
        c->setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        c->DoWork();
        c->Clear();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a report
        // that did not load.
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->DoPruef();
    }
    void TearDown() override
    {
        // The control is released first, while the test prompter and the fixed clock are still in
        // place for whatever it does on its way out.
        c.reset();
        scope.reset();
        printform::resetPrintOutputs();
        common::SystemClock::setForTesting({});
        ControlTest::TearDown();
    }
    QString in(const QString& name) const { return dir.filePath(name); }
    // Read from the report that is open at the time of the call, so it has to be called before a
    // Clear.
    QString reportNumber() const { return c->bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_nr")); }
};

TEST_F(PrintCommand, ThePdfFileHoldsTheReportsPagesAndItsDocumentInformation)
{
    // Flag 12 turns PDF output on. Without it CreatePDFFile goes through the print dialog, as
    // WithoutPdfOutputTheDialogIsShownAndTheEmptyDocumentIsTrue shows.
    c->SetFlag_Event(QString(), 12);
    const QString path = in(QStringLiteral("report.pdf"));
    EXPECT_TRUE(c->printing().CreatePDFFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after the word matters: a newline or a blank matches single page objects but
    // not the "/Type /Pages" node of the page tree.
    EXPECT_GT(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
    // Texts of the information dictionary in UTF-16BE with a byte-order
    // mark, as a hex string or as a literal string (its parenthesis and
    // backslash bytes escaped).
    auto has = [&](const char* key, const QString& s) {
        // The length is given because these are raw bytes, not text. Each character then adds two
        // bytes, high byte first: "k" becomes 00 6B.
        QByteArray b("\xFE\xFF", 2);
        for (QChar ch : s) {
            b.append(char(ch.unicode() >> 8));
            b.append(char(ch.unicode() & 0xFF));
        }
        QByteArray literal;
        // Escaping works on the encoded bytes, not on the characters. The "(" of the title is 00
        // 28 and becomes 00 5C 28; a byte of that value inside another character is escaped as
        // well.
        for (char byte : b) {
            if (byte == '(' || byte == ')' || byte == '\\')
                literal.append('\\');
            literal.append(byte);
        }
        const QByteArray k = QByteArray("/") + key;
        // Either form of the string is accepted. toHex gives lower case, so the digits are raised
        // to match a file that writes them in capitals.
        return pdf.contains(k + " <" + b.toHex().toUpper() + '>') || pdf.contains(k + " (" + literal + ')');
    };
    EXPECT_TRUE(has("Author", QStringLiteral("kvogt")));
    EXPECT_TRUE(has("Title", QStringLiteral("ZARP (") + reportNumber() + u')'));
    EXPECT_TRUE(has("Creator", QStringLiteral("Tarvenwerk")));

    // A sound file whose cells show their special characters as the signs
    // (≤, ≥), not as their "~NNNN~" markers.
    auto run = [](const QString& program, const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        // The exit code means nothing after a crash, so a crashed program is reported as -1 and
        // cannot pass for a 0.
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    int checkCode = -1;
    const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &checkCode);
    EXPECT_EQ(checkCode, 0) << check.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // The blank after a sign stays a gap: texts are drawn in the size they
    // were measured in, so no glyph runs into the next word.
    EXPECT_TRUE(text.contains(QStringLiteral("Rz \u2264 6.3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\u2265 40 Nm")));
    EXPECT_FALSE(text.contains(QStringLiteral("~2266~")));
    EXPECT_FALSE(text.contains(QStringLiteral("~2267~")));
    // No history entry, nothing saved: PDF pages are no print.
    EXPECT_FALSE(c->bericht()->hist().HistItem(c->bericht()->hist().Count()).startsWith(QStringLiteral("1^")));
}

TEST_F(PrintCommand, AMissingFolderGivesMessage2198AndNoFileAndTheNextCallWorks)
{
    c->SetFlag_Event(QString(), 12);
    // The folder "nowhere" is not created, so the file cannot be opened for writing.
    const QString missing = in(QStringLiteral("nowhere/report.pdf"));
    // The answer has to be queued before the call, because the message comes up while
    // CreatePDFFile runs.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Defective file. --> ") + missing);
    EXPECT_FALSE(c->printing().CreatePDFFile(missing));
    EXPECT_FALSE(QFile::exists(missing));
    // The same control is used again on purpose: a failed document must leave nothing behind that
    // blocks the next one.
    EXPECT_TRUE(c->printing().CreatePDFFile(in(QStringLiteral("report.pdf"))));
}

TEST_F(PrintCommand, AFolderThatCannotBeWrittenGivesMessage2198WithTheFile)
{
    c->SetFlag_Event(QString(), 12);
    // A folder without write permission binds every user but root; the
    // system's attribute folder refuses new files to root too.
    QStringList folders{QStringLiteral("/sys")};
    if (geteuid() != 0) {
        const QString readOnly = in(QStringLiteral("readonly"));
        QDir().mkpath(readOnly);
        // Read and execute without write: the folder can be entered and listed, but takes no new
        // file.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        folders << readOnly;
    }
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString file = folder + QStringLiteral("/report.pdf");
        // One answer for each folder, as each refused call shows its own message with its own file
        // name.
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Defective file. --> ") + file);
        EXPECT_FALSE(c->printing().CreatePDFFile(file));
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(PrintCommand, APdfFileOfTheReportIsProposedInTheFolderOfItsFile)
{
    // A lambda, so that the folder is worked out anew after the save below has changed it.
    const auto folder = [&] { return printform::reportPdfInfo(c->bericht(), QString()).folder; };
    EXPECT_EQ(folder(), QFileInfo(example(QStringLiteral("vda25_lagergehaeuse.bfr"))).absolutePath());
    // Saved under another folder, the report's PDF files go there.
    QDir().mkpath(in(QStringLiteral("saved")));
    // Saving makes the copy the report's own file, and the proposed folder follows it.
    c->SendMessWerte(in(QStringLiteral("saved/copy.bfr")));
    ASSERT_TRUE(QFile::exists(in(QStringLiteral("saved/copy.bfr"))));
    EXPECT_EQ(folder(), in(QStringLiteral("saved")));
}

TEST_F(PrintCommand, AFailedPageOrNoPageAtAllGivesFalseAndDropsTheDocument)
{
    c->SetFlag_Event(QString(), 12);
    FakeDocument::Record record;
    int failOn = 2;
    // The factory holds record and failOn by reference. The second half of the test can therefore
    // reset both and get a document with the new behaviour without setting the factory again.
    printOutputs().pdf = [&] { return std::unique_ptr<IPdfDocument>(std::make_unique<FakeDocument>(record, failOn)); };
    // The first page goes through and the second throws. The exception must end inside
    // CreatePDFFile and come out as False.
    EXPECT_FALSE(c->printing().CreatePDFFile(in(QStringLiteral("a.pdf"))));
    EXPECT_TRUE(record.discarded);
    EXPECT_FALSE(record.closed);
    // The information is complete although a page failed, so it is set before the pages are
    // written, in this order.
    EXPECT_EQ(record.info, (QStringList{QStringLiteral("Creator=Tarvenwerk"), QStringLiteral("Author=kvogt"),
                                        QStringLiteral("Title=ZARP (") + reportNumber() + u')'}));

    // Without an open report no page is written although PDF output is on.
    record = {};
    // With 0 the fake fails no page, so the False below can only come from the document having no
    // pages.
    failOn = 0;
    c->Clear();
    EXPECT_FALSE(c->printing().CreatePDFFile(in(QStringLiteral("b.pdf"))));
    EXPECT_TRUE(record.discarded);
}

TEST_F(PrintCommand, WithoutPdfOutputTheDialogIsShownAndTheEmptyDocumentIsTrue)
{
    int shown = 0;
    printOutputs().showDialog = [&](PrintDialogModel& d) {
        ++shown;
        EXPECT_FALSE(d.m_bPDFAusgabe);
        EXPECT_TRUE(d.m_bPDF);
    };
    const QString path = in(QStringLiteral("report.pdf"));
    // An empty document counts as success here, unlike with flag 12 on, where no page at all gives
    // False.
    EXPECT_TRUE(c->printing().CreatePDFFile(path));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(PrintCommand, PrintFromTheHostAndFromTheMaskOpensTheDialogOnTheOpenReport)
{
    // Each dialog shown adds one entry to both lists. The three calls below are expected to open
    // two dialogs, the first with the labels tab off and the second with it on.
    QList<model::Bericht*> reports;
    QList<bool> labels;
    printOutputs().showDialog = [&](PrintDialogModel& d) {
        reports << d.m_berBericht;
        labels << d.tabLabelsEnabled;
    };
    c->DoCommand(QStringLiteral("PRINT"));
    c->Etiketten_Event();
    com::Args none;
    c->maskEvent(QStringLiteral("PrintData"), none);
    EXPECT_EQ(reports, (QList<model::Bericht*>{c->bericht(), c->bericht()}));
    EXPECT_EQ(labels, (QList<bool>{false, true}));
}

TEST_F(PrintCommand, LockingTheSuppliersAreaWritesTheSignWhosePicturePrintsInTheSignatureBox)
{
    // A copy of the installation that holds the signer's picture, pure
    // green so that it can be found on the rendered page.
    const QString inst = in(QStringLiteral("inst"));
    const QString source = platform::Installation::root();
    for (QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        // The part after the source root keeps its leading slash, so root + "/daten/x" lands at
        // inst + "/daten/x". The folder is made first because QFile::copy creates none.
        const QString from = it.next();
        QDir().mkpath(QFileInfo(inst + from.mid(source.size())).path());
        ASSERT_TRUE(QFile::copy(from, inst + from.mid(source.size())));
    }
    QImage signature(230, 50, QImage::Format_RGB32);
    signature.fill(QColor(0, 255, 0));
    ASSERT_TRUE(signature.save(inst + QStringLiteral("/daten/sig_kv.png")));
    // The data path is set before the report is loaded again, as SetUp loaded it under the former
    // path.
    foundation::lib<foundation::LibraryPaths>().DatenPfad = inst + u'/';
    c->Clear();
    ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    c->DoPruef();
    // The picture of the user kvogt; the supplier's signer field emptied,
    // as before anyone signed.
    c->SetFlag_Event(QStringLiteral("kvogt^") + inst + QStringLiteral("/daten/sig_kv.png"), 34);
    // The new value comes first and the symbol's name second; the assertion below confirms that
    // the field was emptied.
    com::Args emptied{vb::Variant(QString()), vb::Variant(QStringLiteral("l_zch_lief"))};
    c->maskEvent(QStringLiteral("ChangeFeld"), emptied);
    ASSERT_EQ(c->bericht()->zrpZarp()->VariSym(QStringLiteral("l_zch_lief")), QString());

    // The green pixels of page 1 (the cover sheet) at 72 dpi, one pixel a
    // point; none before the supplier signs.
    auto greenOn = [&](const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                                             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, in(QStringLiteral("page"))});
        p.waitForFinished(60000);
        QDir d(dir.path());
        // pdftoppm adds the page number to the name, padded by the number of pages, so the picture
        // is found by pattern.
        const QStringList pngs = d.entryList({QStringLiteral("page*.png")});
        QImage page = pngs.isEmpty() ? QImage() : QImage(d.filePath(pngs.first()));
        // Removed so that the next call cannot pick up the picture of an earlier file.
        for (const QString& f : pngs)
            QFile::remove(d.filePath(f));
        // Starts as a null rectangle and grows by each green pixel to the smallest rectangle
        // around them all. It stays null when no pixel matches or there is no picture.
        QRect green;
        // The limits leave room for softened edges: 0, 255, 0 passes, while white fails on its red
        // and blue parts.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (const QColor px = page.pixelColor(x, y); px.green() > 200 && px.red() < 60 && px.blue() < 60)
                    green |= QRect(x, y, 1, 1);
        return green;
    };
    auto onPaper = [&] {
        const QString file = in(QStringLiteral("paper.pdf"));
        // A real QPrinter that writes to a PDF file, so the printer's path can be rendered and
        // measured like the PDF document's.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the page starts at the paper's edge, which the box below is measured
        // from.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The first German sheet that prints no part report: the cover.
        printform::PrintForm* cover = nullptr;
        // The cast gives null for a missing sheet or one of another class, and the search simply
        // goes on to the next number.
        for (int16_t n = 0; n <= 10 && !cover; ++n)
            if (auto* sheet = dynamic_cast<printform::PrintForm*>(c->bericht()->DruckForm(n).get()); sheet && sheet->TeilNr() == 0)
                cover = sheet;
        // ASSERT_NE cannot be used in a lambda that returns a value, so a missing cover is caught
        // again by the condition below.
        EXPECT_NE(cover, nullptr);
        printform::QPrinterDevice device(printer);
        if (!cover || !printform::printSheetPages({{cover, 1, 0}}, device, true))
            return QRect();
        return greenOn(file);
    };
    auto inPdf = [&] {
        const QString file = in(QStringLiteral("written.pdf"));
        c->SetFlag_Event(QString(), 12);
        EXPECT_TRUE(c->printing().CreatePDFFile(file));
        return greenOn(file);
    };
    // Both ways are checked before signing too, so green found later can only come from the
    // signature.
    EXPECT_TRUE(inPdf().isEmpty());
    EXPECT_TRUE(onPaper().isEmpty());

    // The supplier signs: locking area 1 writes the user's login into the
    // signer field beside the date.
    mask.autoAreas = {{QStringLiteral("l_name_lief"), QStringLiteral("1")},
                      {QStringLiteral("l_datum_lief"), QStringLiteral("1")},
                      {QStringLiteral("l_zch_lief"), QStringLiteral("1")}};
    // The write right on area 1 is given before the lock on that area is asked for.
    c->SetRights_Event(QStringLiteral("bereich1$write"));
    com::Args lock{vb::Variant(int16_t(1)), vb::Variant(int16_t(1))};
    c->maskEvent(QStringLiteral("Block"), lock);
    ASSERT_EQ(c->bericht()->zrpZarp()->VariSym(QStringLiteral("l_zch_lief")), QStringLiteral("kvogt"));

    // The cover's supplier signature box: 125 to 195 mm across, 163 to
    // 173 mm down (one point of slack for the pixel edges).
    const QRectF box(125 / 25.4 * 72 - 1, 163 / 25.4 * 72 - 1, 70 / 25.4 * 72 + 2, 10 / 25.4 * 72 + 2);
    // Both files are made before the loop starts, from the same signed report.
    for (const auto& [target, green] : {std::pair{"PDF", inPdf()}, std::pair{"paper", onPaper()}}) {
        SCOPED_TRACE(target);
        ASSERT_FALSE(green.isEmpty());
        // The box in points is millimetres / 25.4 * 72. It runs from 353.3 to 553.8 across and
        // from 461.0 to 491.4 down, slack included, and the whole green area must lie inside.
        EXPECT_TRUE(box.contains(QRectF(green))) << green.x() << "," << green.y() << " " << green.width() << "x" << green.height();
        EXPECT_GT(green.width(), 100);  // 2300 form units: 115 points
    }
}

TEST_F(PrintCommand, APrintSavesFirstWhenConfiguredAndRecordsItsHistoryAfterwards)
{
    QStringList order;
    class Printer : public IPageOutput {
    public:
        // A local class cannot use the test's variables, so the factory passes it the list as a
        // pointer.
        QStringList* order = nullptr;
        void outputPage(printform::PrintForm&, bool) override { order->append(QStringLiteral("page")); }
        // This name is expected again as the last filled field of the history entry.
        QString deviceName() const override { return QStringLiteral("Werk 2 Laser"); }
    };
    printOutputs().printer = [&] {
        auto p = std::make_unique<Printer>();
        p->order = &order;
        return std::unique_ptr<IPageOutput>(std::move(p));
    };
    // The dialog's print button is pressed as soon as it is shown, so the whole print has run when
    // DoCommand returns.
    printOutputs().showDialog = [&](PrintDialogModel& d) { d.btnPrint_Click(); };
    // 32 empty fields joined by carets. The empty ones must stay, because a setting is known only
    // by its place: index 19 is the twentieth field.
    QStringList settings(32);
    settings[19] = QStringLiteral("1");  // save reports when printing
    c->AddInst(settings.join(u'^'));
    // Forgets what was recorded during start and loading, so a SAVE found below belongs to this
    // print.
    calls.calls.clear();
    c->DoCommand(QStringLiteral("PRINT"));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Kommando=SAVE")));
    EXPECT_FALSE(order.isEmpty());
    const auto& hist = c->bericht()->hist();
    // The fields are the entry's leading 1, the date and time of the fixed clock, the login and
    // the device name.
    EXPECT_EQ(hist.HistItem(hist.Count()), QStringLiteral("1^05.03.26^09:07:02^kvogt^Werk 2 Laser^"));
}

}  // namespace
}  // namespace zarp::control

namespace zarp::control {
namespace {

/// The built library as a host drives it: created by ProgID, called by name.
class HxZarpPdfFile : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The control is created by ProgID, so its library has to be registered before a test asks
        // for it.
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
    }
};

using vb::Variant;

/// The same on a copy of the sample installation whose dimensions sheet
/// has one number out of range.
class HxZarpPdfOfABrokenSheet : public testing::IsolatedTest {
protected:
    HxZarpPdfOfABrokenSheet() : IsolatedTest(true) {}
    QString install;
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        install = path(QStringLiteral("install"));
        // Set before any control is created, so that the library works on the copy, whose
        // definitions the test may break without touching the source tree.
        setEnv("ZARP_INSTALL_DIR", install);
        testenv::copyTree(QStringLiteral(ZARP_SOURCE_DIR "/resources/install"), install);
    }
    /// CreatePDFFile by name on the example report, as a host calls it.
    Variant pdfByName(const QString& file)
    {
        using com::MemberKind;
        // Each call makes a new control, so a definition changed between two calls is read as it
        // stands now.
        auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        EXPECT_TRUE(c);
        // The check above does not end the function, so a control that could not be created gives
        // an empty Variant here.
        if (!c)
            return {};
        c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        c->invoke(u"ServerVersionValue_Event", MemberKind::Method, {Variant(QStringLiteral("4.30e"))});
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
        c->invoke(u"User", MemberKind::PropertyLet, {Variant(QStringLiteral("kvogt^1^1"))});
        c->invoke(u"DoWork", MemberKind::Method);
        c->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(install + u'\\')});
        c->invoke(u"Clear", MemberKind::Method);
        EXPECT_TRUE(c->invoke(u"LoadMessWerte", MemberKind::Method,
                              {Variant(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"))})
                        .toBool());
        c->invoke(u"DoPruef", MemberKind::Method);
        c->invoke(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
        const Variant result = c->invoke(u"CreatePDFFile", MemberKind::Method, {Variant(file)});
        // The result is already held, so the report is closed and the control terminated before
        // the caller looks at it or at the file.
        c->invoke(u"Clear", MemberKind::Method);
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
        return result;
    }
};

TEST_F(HxZarpPdfOfABrokenSheet, ANumberOutOfRangeIsNamedAndThePdfWithoutItsPagesIsNotTrue)
{
    struct Case {
        const char* name;
        QByteArray good, bad;
        QString named;  // what the message says about the definition
    };
    // 40000 is above 32767, the top of a VB Integer, and 1e308 is close to the top of a double;
    // both must end as Overflow. Neither change adds a line, so the line numbers in the messages
    // stay right.
    const Case cases[] = {
        {"page format", "FORMAT=1", "FORMAT=40000", QStringLiteral("vda25_masse_d.frm: FORMAT= (line 6): Overflow")},
        {"grid geometry", "GEOM=11906,16838,", "GEOM=11906,1e308,", QStringLiteral("vda25_masse_d.frm: GEOM= (line 11): Overflow")},
    };
    const QString definition = install + QStringLiteral("/daten/vda25_masse_d.frm");
    // Read once before the loop, so each case breaks a sound copy and the errors do not add up.
    const QByteArray original = bytesOf(definition);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QByteArray broken = original;
        // Without this check a definition that no longer holds the text would be written back
        // unbroken, and the test would fail later for a reason hard to see.
        ASSERT_TRUE(broken.contains(k.good));
        writeBytes(definition, broken.replace(k.good, k.bad));
        const QString file = path(QString::fromLatin1(k.name).replace(u' ', u'_') + QStringLiteral(".pdf"));
        testing::TestPrompter prompter;
        // Lives for one round only, so each case counts and answers its own messages.
        platform::PrompterScope scope(prompter);
        prompter.answerMessage(platform::Prompter::Ok, k.named);
        // The result is a VB Boolean read as a number: 0 is False and -1 is True.
        EXPECT_EQ(pdfByName(file).toInteger(), 0);
        // A report lacking some of its pages must not be left on disk as if it were whole.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(prompter.allAnswered());
        ASSERT_FALSE(prompter.seen().isEmpty());
        EXPECT_TRUE(prompter.seen().first().text.startsWith(QStringLiteral("These print form definitions cannot be read")));
    }
    // The definition put right, the same call gives the whole report.
    writeBytes(definition, original);
    const QString file = path(QStringLiteral("whole.pdf"));
    EXPECT_EQ(pdfByName(file).toInteger(), -1);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(HxZarpPdfFile, AHostGetsThePdfOfAnExampleReportByName)
{
    using com::MemberKind;
    using vb::Variant;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    {
        // The control lives in its own block and is released before the file is opened and read.
        auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        c->invoke(u"ServerVersionValue_Event", MemberKind::Method, {Variant(QStringLiteral("4.30e"))});
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
        c->invoke(u"User", MemberKind::PropertyLet, {Variant(QStringLiteral("kvogt^1^1"))});
        c->invoke(u"DoWork", MemberKind::Method);
        c->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(platform::Installation::root() + u'\\')});
        c->invoke(u"Clear", MemberKind::Method);
        EXPECT_TRUE(c->invoke(u"LoadMessWerte", MemberKind::Method,
                              {Variant(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"))})
                        .toBool());
        c->invoke(u"DoPruef", MemberKind::Method);
        c->invoke(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
        EXPECT_EQ(c->invoke(u"CreatePDFFile", MemberKind::Method, {Variant(file)}).toInteger(), -1);
        c->invoke(u"Clear", MemberKind::Method);
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // Names a place to keep the file for looking at it. Unset or empty, nothing is copied.
    const QString keep = qEnvironmentVariable("ZARP_PDF_KEEP");
    if (!keep.isEmpty()) {
        // QFile::copy does not overwrite, so a file kept from an earlier run has to go first.
        QFile::remove(keep);
        QFile::copy(file, keep);
    }
}

}  // namespace
}  // namespace zarp::control
