#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/vb/Variant.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QApplication>
#include <QWidget>

#include <QString>

#include <memory>

namespace zarp::control::testenv {

/// The built report library (and the mask library it creates its editor
/// from) registered into the test's own machine store; the call log of the
/// library switched on into the test's folder.
class HxZarpLibrary : public zarp::testing::IsolatedTest {
protected:
    QString logFile;

    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        logFile = path(QStringLiteral("calls.log"));
        auto& user = zarp::platform::RegistryStore::user();
        user.setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP"), QStringLiteral("LogFile"), logFile);
        zarp::platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"),
                                                           QStringLiteral("zarp_formspath"), path(QStringLiteral("data/")));
    }
};

/// The desktop program's set-up of a report control it has just created;
/// its user is "tester", with both lock rights. PDF output is switched on
/// right away, as the desktop's File > New does once the type is set.
inline void setUpLikeTheDesktop(com::ComObject& c, int32_t language = 1033)
{
    using com::MemberKind;
    using vb::Variant;
    c.invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
    c.invoke(u"ServerVersionValue_Event", MemberKind::Method, {Variant(QStringLiteral("4.30e"))});
    c.invoke(u"SetLanguage", MemberKind::Method, {Variant(language)});
    c.invoke(u"OLE_Event", MemberKind::Method);
    c.invoke(u"IQS_event", MemberKind::Method);
    c.invoke(u"User", MemberKind::PropertyLet, {Variant(QStringLiteral("tester^1^1"))});
    c.invoke(u"adoaccess", MemberKind::PropertyLet, {Variant(false)});
    c.invoke(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(12))});
    c.invoke(u"AddInst", MemberKind::Method, {Variant(QStringLiteral("^^^^^^^^^^^^^^^^ja^-1^"))});
}

/// A report control of the built library, created by ProgID and set up as
/// the desktop program sets up its own, ready for a report to be opened.
class HostedControl : public HxZarpLibrary {
protected:
    std::shared_ptr<com::ComObject> c;

    void SetUp() override
    {
        HxZarpLibrary::SetUp();
        c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        setUpLikeTheDesktop(*c);
        call(u"DoWork", com::MemberKind::Method);
        call(u"ClientInstallPath", com::MemberKind::PropertyLet, {vb::Variant(platform::Installation::root() + u'\\')});
    }
    void TearDown() override
    {
        if (c) {
            call(u"Clear", com::MemberKind::Method);
            call(u"UserControl_Terminate", com::MemberKind::Method);
        }
        c.reset();
        HxZarpLibrary::TearDown();
    }
    vb::Variant call(QStringView name, com::MemberKind kind, com::Args args = {}) { return c->invoke(name, kind, args); }
};

/// A report control of the built library shown on its surface in a
/// window, set up as the desktop program sets up its own with the column
/// list it hands for a report type, ready for a report to be opened.
class HostedWindowControl : public HxZarpLibrary {
protected:
    std::shared_ptr<com::ComObject> c;
    QWidget window;
    QWidget* surface = nullptr;

    /// Creates the control in the window; type names the column list.
    void startInWindow(const QString& type, int32_t language = 1033)
    {
        c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        window.resize(1200, 800);
        surface = c->surfaceWidget(&window);
        ASSERT_NE(surface, nullptr);
        surface->resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        setUpLikeTheDesktop(*c, language);
        call(u"SetMerkSym", com::MemberKind::PropertyLet, {vb::Variant(model::ReportFileFormat::HostSpalten(type))});
        call(u"DoWork", com::MemberKind::Method);
        call(u"ClientInstallPath", com::MemberKind::PropertyLet, {vb::Variant(platform::Installation::root() + u'\\')});
    }
    /// Opens a report as the desktop opens it.
    void openReport(const QString& file)
    {
        call(u"Clear", com::MemberKind::Method);
        ASSERT_TRUE(call(u"LoadMessWerte", com::MemberKind::Method, {vb::Variant(file)}).toBool());
        call(u"DoPruef", com::MemberKind::Method);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (c) {
            call(u"Clear", com::MemberKind::Method);
            call(u"UserControl_Terminate", com::MemberKind::Method);
        }
        c.reset();
        HxZarpLibrary::TearDown();
    }
    vb::Variant call(QStringView name, com::MemberKind kind, com::Args args = {}) { return c->invoke(name, kind, args); }
};

}  // namespace zarp::control::testenv
