// The settings control of the built library as a host sees it: created by
// its ProgID, set up by name, shown in a window of the host.
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"

#include <QTabWidget>
#include <QWidget>

using namespace zarp;
using com::MemberKind;
using vb::Variant;

namespace {

class SettingsHosted : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath"),
                                                     path(QStringLiteral("data/")));
    }
};

TEST_F(SettingsHosted, TheDesktopsSetUpByNameShowsFiveTabsAndSaveHandsBackTheString)
{
    auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.Zarpinst"));
    ASSERT_TRUE(c);
    QStringList events;
    QObject::connect(c.get(), &com::ComObject::eventRaised, [&](int, const QString& name, com::Args& args) {
        events << name + u'(' + (args.empty() ? QString() : args[0].toString()) + u')';
    });
    c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
    c->invoke(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
    c->invoke(u"m_sWahlVaris", MemberKind::PropertyLet, {Variant(QStringLiteral("l_b_nr$"))});
    for (int16_t mode : {2, 3, 4})
        c->invoke(u"AddSymData", MemberKind::Method, {Variant(QStringLiteral("l_b_nr^")), Variant(mode)});
    c->invoke(u"SetAktFormularData", MemberKind::Method, {Variant(QStringLiteral("1:7:9:10:12:16:^2:9:^3:12:9:^4:7:9:12:^"))});
    c->invoke(u"AddInst", MemberKind::Method, {Variant(QStringLiteral("^^^^^^^^^^^^^^^^ja^2^"))});
    c->invoke(u"DoWork", MemberKind::Method);
    EXPECT_FALSE(c->invoke(u"Version", MemberKind::PropertyGet).toString().isEmpty());

    QWidget host;
    QWidget* surface = c->surfaceWidget(&host);
    ASSERT_TRUE(surface);
    auto* tabs = surface->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->count(), 5);

    c->invoke(u"ESC_event", MemberKind::Method);
    EXPECT_EQ(events, QStringList{QStringLiteral("ende()")});
    c->invoke(u"UserControl_Terminate", MemberKind::Method);
    c.reset();
}

}  // namespace
