#pragma once

// A report file engine on the copy of the sample installation, with the
// recording fakes of the report model's tests standing in for the mask
// control, the host and the report control. Made anew for every input, so
// that no state carries over from one input to the next.

#include "common/CommonState.h"
#include "fuzz/FuzzEnv.h"

#include "platform/registry/Installation.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/tests/BerichtFakes.h"
#include "reportlib/model/tests/ModelTestEnv.h"

#include <QDir>

#include <memory>

namespace zarp::fuzz {

/// The fake host asks the test for its answers; here a report-type update
/// is always declined.
class DecliningHost : public model::testenv::FakeHost {
public:
    using FakeHost::FakeHost;
    bool showUpdateNotice(const QString&, const QString&, const QString&) override { return false; }
};

struct ReportHarness {
    model::testenv::CallLog log;
    model::testenv::FakeMask mask{log};
    DecliningHost host{log};
    model::testenv::FakeLanguageBox box;
    model::testenv::FakeFileHost control;
    model::BerichtstypEngine typ{host};
    model::ReportFileEngine engine{typ, control, platform::Prompter::installed()};

    /// A fresh library as the report control leaves it after its creation;
    /// unicode: reports are written as UTF-16.
    explicit ReportHarness(bool unicode = false)
    {
        model::testenv::freshLibrary();
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = workDir() + QStringLiteral("/logs/");
        QDir().mkpath(mm.LogPfad);
        model::controlSession().StandAlone = true;
        common::commonState().UnicodeDateien = unicode;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_pLanguage = &box;
        typ.m_disKopf = std::make_shared<model::testenv::FakeDisplay>();
    }
};

}  // namespace zarp::fuzz
