#pragma once

#include "BerichtFakes.h"
#include "ModelTestEnv.h"

#include "platform/registry/Installation.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"

#include <QTemporaryDir>

namespace zarp::model::testenv {

/// A report file engine on the bundled sample installation, with recording
/// fakes for the mask control, the host and the control's surface.
class ReportFileFixture : public ModelTest {
protected:
    QTemporaryDir dir;
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    FakeLanguageBox box;
    FakeFileHost control;
    BerichtstypEngine typ{host};
    ReportFileEngine engine{typ, control};

    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto& mm = foundation::lib().MessModule;
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        mm.StandAlone = true;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_pLanguage = &box;
        typ.m_disKopf = std::make_shared<FakeDisplay>();
    }
    QString tmp(const QString& name) const { return dir.path() + u'/' + name; }
};

}  // namespace zarp::model::testenv
