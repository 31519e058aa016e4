#pragma once

// The sample report loaded through the report type with real form sheets:
// what the screen-page, full-page view and window tests share.
#include "platform/registry/Installation.h"
#include "reportlib/model/tests/ReportFileFixture.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

#include "platform/registry/RegistryStore.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/ReportSession.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zarp::printform::testenv {

/// The report control as the report type sees it, making real form sheets.
class SheetMakingHost : public model::testenv::FakeHost {
public:
    using FakeHost::FakeHost;
    std::vector<std::shared_ptr<PrintForm>> sheets;
    std::shared_ptr<model::IPrintForm> createPrintForm() override
    {
        sheets.push_back(std::make_shared<PrintForm>(zarp::platform::Prompter::installed()));
        return sheets.back();
    }
    void clearFormGeometrien() override { PrintForm::ResetFormGeometrien(); }
};

/// examples/vda25_lagergehaeuse.bfr on the bundled installation; the
/// sheets draw on `box` (800 x 1130 pixels) with two plain objects as bars.
class SampleReportFixture : public model::testenv::ModelTest {
protected:
    QTemporaryDir dir;
    model::testenv::CallLog log;
    model::testenv::FakeMask mask{log};
    SheetMakingHost host{log};
    model::testenv::FakeLanguageBox languages;
    model::testenv::FakeFileHost control;
    model::BerichtstypEngine typ{host};
    model::ReportFileEngine engine{typ, control, platform::Prompter::installed()};
    PictureBox box;
    QObject vertical, horizontal;
    QByteArray m_userConfig;

    void SetUp() override
    {
        ModelTest::SetUp();
        // The zoom of a form picture is a per-user setting.
        m_userConfig = qgetenv("ZARP_USER_CONFIG");
        qputenv("ZARP_USER_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("user.reg"))));
        platform::RegistryStore::resetDefaults();
        platform::ownStringTable().LangNr = 1033;
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        model::controlSession().StandAlone = true;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_pLanguage = &languages;
        typ.m_disKopf = std::make_shared<model::testenv::FakeDisplay>();
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        ASSERT_EQ(model::testenv::loadAsTheDesktop(engine, model::testenv::example(QStringLiteral("vda25_lagergehaeuse.bfr"))), -1);
        box.resize(800, 1130);
        box.setBackColor(Qt::white);
        horizontal.setProperty("value", 0);
    }

    void TearDown() override
    {
        if (m_userConfig.isNull())
            qunsetenv("ZARP_USER_CONFIG");
        else
            qputenv("ZARP_USER_CONFIG", m_userConfig);
        platform::RegistryStore::resetDefaults();
        ModelTest::TearDown();
    }

    /// Sheet n of the open report (reading the report file made a new open
    /// report with its own sheets).
    PrintForm& sheet(int16_t n) const { return dynamic_cast<PrintForm&>(*typ.bericht()->DruckForm(n)); }

    /// Sheet n bound to the box and the bars, active, at its part report.
    PrintForm& bind(int16_t n)
    {
        PrintForm& s = sheet(n);
        s.setTeilNr(s.TeilNr());
        model::FormViewControls c;
        c.m_picBox = &box;
        c.m_scrFormScroll = &vertical;
        c.m_scrFormHor = &horizontal;
        s.setControls(c);
        s.setActive(true);
        return s;
    }
};

}  // namespace zarp::printform::testenv
