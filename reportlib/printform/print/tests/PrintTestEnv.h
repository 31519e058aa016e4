/*
 * Loads a sample report with its form sheets and replaces the printer by an output that writes
 * down what it receives, so that print tests can compare pages and call order without a device.
 * SetUp prepares the library state, loads the report and installs a printer factory; each output
 * from that factory appends to the fixture's shared pages and calls lists. Tests take a ready
 * print dialog from dialog() and read the two lists after a run. TearDown drops the engines first
 * and the global state after them.
 */
#pragma once

#include "platform/registry/Installation.h"
#include "platform/testsupport/IsolatedTest.h"
#include "common/SystemClock.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/tests/BerichtFakes.h"
#include "reportlib/model/tests/ModelTestEnv.h"
#include "reportlib/model/tests/ReportFileFixture.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/PrintOutputs.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace zarp::printform::printtest {

/// The report type as the control sets it up, with real form sheets.
using SheetHost = testenv::SheetMakingHost;

/// One page that reached an output: the sheet, its page and the page
/// numbers its head fields print.
struct PageRecord {
    QString title;
    int16_t page;
    QString aktb, anzb;
};

/// A page output that records what it is given; it can fail on a page.
class RecordingOutput : public IPageOutput {
public:
    // Both lists belong to the creator of the output and must be set before beginCopy, since the
    // methods use them without a check.
    std::vector<PageRecord>* pages = nullptr;
    QStringList* calls = nullptr;
    int failOnPage = 0;  ///< 1-based page of the run that throws; 0 none
    int seen = 0;

    void beginCopy() override { calls->append(QStringLiteral("begin")); }
    void outputPage(PrintForm& sheet, bool /*withForm*/) override
    {
        // The counter runs on through all copies of one output. With failOnPage 2 the first page
        // is recorded and the second throws before it is stored, so one record remains. The value
        // 0 never matches because the count is raised before the comparison.
        if (++seen == failOnPage)
            throw std::runtime_error("paper jam");
        pages->push_back({sheet.Titel(), sheet.FormPage(), sheet.GetFieldText(QStringLiteral("aktb"), {}),
                          sheet.GetFieldText(QStringLiteral("anzb"), {})});
    }
    void endCopy() override { calls->append(QStringLiteral("end")); }
    void abortCopy() override { calls->append(QStringLiteral("abort")); }
    void finishRun(bool ok) override { calls->append(ok ? QStringLiteral("finish ok") : QStringLiteral("finish failed")); }
    QString deviceName() const override { return QStringLiteral("Werk 2 Laser"); }
};

/// The sample report vda25_lagergehaeuse on the bundled installation, with
/// its form sheets; user settings in the test's own folder.
class SampleReportTest : public zarp::testing::IsolatedTest {
protected:
    // Declared before mask and host, which are constructed with it and so need it to exist first.
    model::testenv::CallLog log;
    model::testenv::FakeMask mask{log};
    SheetHost host{log};
    model::testenv::FakeLanguageBox languages;
    model::testenv::FakeFileHost control;
    std::unique_ptr<model::BerichtstypEngine> typ;
    std::unique_ptr<model::ReportFileEngine> engine;
    std::vector<PageRecord> pages;
    QStringList calls;
    // Read when the factory makes an output, so a test sets it after SetUp and before it starts
    // the run.
    int failOnPage = 0;

    void SetUp() override
    {
        IsolatedTest::SetUp();
        model::testenv::freshLibrary();
        resetPrintOutputs();
        // A fixed clock, 5 March 2026 at 09:07:02, keeps printed dates and times the same on every
        // run.
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        // Both paths are given with a closing slash.
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        model::controlSession().StandAlone = true;
        mask.learnSymbols = true;
        typ = std::make_unique<model::BerichtstypEngine>(host);
        engine = std::make_unique<model::ReportFileEngine>(*typ, control, platform::Prompter::installed());
        // Plain pointers to members of the fixture; typ does not own them, and TearDown releases
        // typ while they still exist.
        typ->m_pMask = &mask;
        typ->m_pLanguage = &languages;
        typ->m_disKopf = std::make_shared<model::testenv::FakeDisplay>();
        typ->setBerichtstyp(QStringLiteral("VDA25"));
        // The load has to return -1. A failed assertion in SetUp keeps the test body from running
        // on a half-loaded report, while TearDown still runs.
        ASSERT_EQ(model::testenv::loadAsTheDesktop(*engine, model::testenv::example(QStringLiteral("vda25_lagergehaeuse.bfr"))), -1);
        // Only after the load does the report have the zrpZarp that the sheets are to work with.
        for (const auto& s : host.sheets)
            s->set_m_zrpAktZarp(typ->bericht()->zrpZarp());
        // Every call makes a new output with its own page counter, but all of them write to the
        // same lists. The function captures the fixture, so TearDown resets the outputs before the
        // fixture goes.
        printOutputs().printer = [this] {
            auto out = std::make_unique<RecordingOutput>();
            out->pages = &pages;
            out->calls = &calls;
            out->failOnPage = failOnPage;
            return std::unique_ptr<IPageOutput>(std::move(out));
        };
    }
    void TearDown() override
    {
        // The engine was built on a reference to typ and therefore goes first.
        engine.reset();
        typ.reset();
        resetPrintOutputs();
        common::SystemClock::setForTesting({});
        foundation::resetLibraryState();
        model::resetModelState();
        IsolatedTest::TearDown();
    }
    model::Bericht& report() const { return *typ->bericht(); }
    /// A dialog set up for the report.
    std::unique_ptr<PrintDialogModel> dialog() const
    {
        // Each call builds a separate dialog model. Report, folder and the empty processEvents are
        // set before Init, which prepares the dialog from them.
        auto d = std::make_unique<PrintDialogModel>(zarp::platform::Prompter::installed());
        d->m_berBericht = typ->bericht();
        d->m_sPfad = foundation::lib<foundation::LibraryPaths>().DatenPfad;
        d->processEvents = nullptr;
        d->Init();
        return d;
    }
    QStringList titles() const
    {
        // The titles come from a newly built dialog, not from one a test has already changed, in
        // the order in which the sheets are offered.
        QStringList t;
        for (const auto& [i, sheet] : dialog()->offeredSheets())
            t << sheet->Titel();
        return t;
    }
};

}  // namespace zarp::printform::printtest
