#pragma once

#include "BerichtFakes.h"
#include "ModelTestEnv.h"

#include "platform/registry/Installation.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarp::model::testenv {

/// A sample report of the examples folder.
inline QString example(const QString& name) { return QStringLiteral(ZARP_SOURCE_DIR "/examples/") + name; }

/// Loads `file` as the desktop program does: with the characteristic column
/// list it hands for a VDA type, in whose order the samples keep their lines.
inline int16_t loadAsTheDesktop(ReportFileEngine& engine, const QString& file)
{
    engine.SetMerkSym(ReportFileFormat::HostSpalten(QStringLiteral("vda25")));
    return engine.LoadMessWerte(file);
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

/// A report file engine on the bundled sample installation, with recording
/// fakes for the mask control, the host and the control's surface: the
/// parts of ReportFileFixture, for a fixture on another test base.
class ReportFileParts {
protected:
    QTemporaryDir dir;
    CallLog log;
    FakeMask mask{log};
    FakeHost host{log};
    FakeLanguageBox box;
    FakeFileHost control;
    BerichtstypEngine typ{host};
    ReportFileEngine engine{typ, control, platform::Prompter::installed()};

    /// After the library's state was reset.
    void setUpEngine()
    {
        ASSERT_TRUE(dir.isValid());
        auto& mm = foundation::lib<foundation::LibraryPaths>();
        mm.DatenPfad = platform::Installation::root() + u'/';
        mm.LogPfad = dir.path() + u'/';
        model::controlSession().StandAlone = true;
        mask.learnSymbols = true;
        typ.m_pMask = &mask;
        typ.m_pLanguage = &box;
        typ.m_disKopf = std::make_shared<FakeDisplay>();
    }
    QString tmp(const QString& name) const { return dir.path() + u'/' + name; }
};

class ReportFileFixture : public ModelTest, public ReportFileParts {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        setUpEngine();
    }
};

}  // namespace zarp::model::testenv
