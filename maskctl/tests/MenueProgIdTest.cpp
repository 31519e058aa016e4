#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/RegistryStore.h"

#include "platform/testsupport/IsolatedTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

using zarp::com::Args;
using zarp::com::ClassFactory;
using zarp::com::ComError;
using zarp::com::DispId;
using zarp::com::EventSink;
using zarp::com::MemberKind;
using zarp::platform::RegistryStore;
using zarp::vb::Variant;
namespace hr = zarp::com::hr;

namespace {

constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;
constexpr MemberKind Method = MemberKind::Method;

/// The built library registered into a machine store of the test's own, with
/// the installation in the temporary folder too.
class HxMenueLibrary : public zarp::testing::IsolatedTest {
protected:
    HxMenueLibrary() : IsolatedTest(true) {}
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
    }
};

}  // namespace

TEST_F(HxMenueLibrary, HostCreatesTheMaskControlByProgIdAndCallsItLateBound)
{
    for (const char* progId : {"HxMenue.Menue", "HxMenue.Menue.1", "hxmenue.menue"}) {
        SCOPED_TRACE(progId);
        auto control = ClassFactory::instance().create(QString::fromLatin1(progId));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->classInfo().name, QStringLiteral("Menue"));
    }
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    // By name and by dispatch id, with a property pair on one id.
    control->invoke(u"m_sBerichtstyp", Let, {Variant(QStringLiteral("vda"))});
    EXPECT_EQ(control->invokeById(0x4003027f, Get).toString(), QStringLiteral("vda"));
    EXPECT_EQ(control->invoke(u"m_sKanal", Get).toString(), QStringLiteral("1"));
    EXPECT_TRUE(control->invokeById(0x60030271, Method).toBool());  // ClearMask
    control->invokeById(0x60030235, Method, {Variant(int32_t(1033))});  // SetLanguage
    control->invoke(u"MaskenName", Let, {Variant(QStringLiteral("Pruefung"))});

    // The mask is built late-bound: fields, then their arrangement.
    control->invoke(u"CreateFields", Method);
    control->invokeById(0x60030278, Method);  // ArrangeFields

    // The members that came last answer through the ProgId too: none of
    // them says "not available" any more.
    const struct {
        const char16_t* name;
        zarp::com::Args args;
    } lastBuilt[] = {{u"Toleranzen_Sichern", {Variant(QStringLiteral("0.1^-0.1^1^"))}},
                     {u"MessWert_AutoVergleich", {Variant(QStringLiteral("10"))}},
                     {u"btnButt_Click", {}}};
    for (const auto& m : lastBuilt) {
        try {
            zarp::com::Args args = m.args;
            control->invoke(m.name, Method, args);
        } catch (const ComError& e) {
            EXPECT_NE(e.code(), int32_t(0x80004001u)) << QString::fromUtf16(m.name).toStdString();
        }
    }
}

TEST_F(HxMenueLibrary, HostReceivesEventsAndWritesTheirArguments)
{
    QStringList seen;  // outlives the control, whose shutdown clears the mask once more
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    const QUuid eventsIid = control->classInfo().eventsIid;
    auto* point = control->findConnectionPoint(eventsIid);
    ASSERT_NE(point, nullptr);
    const uint32_t cookie = point->advise(EventSink::fromFunction([&](DispId id, const QString& name, Args& args) {
        seen << QStringLiteral("%1:%2").arg(name).arg(id);
        for (Variant& a : args)
            a = Variant(QStringLiteral("written by the host"));
    }));
    // Handlers on the generic signal run before the sinks and see their own writes.
    QObject::connect(control.get(), &zarp::com::ComObject::eventRaised, control.get(), [&](int, const QString& name, Args&) { seen << name; });
    EXPECT_TRUE(control->invoke(u"ClearMask", Method).toBool());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("OLEClear"), QStringLiteral("OLEClear:41")}));

    // The events table carries every event with by-reference arguments.
    const auto* table = control->classInfo().table;
    const auto* spalte = table->event(44);
    ASSERT_NE(spalte, nullptr);
    EXPECT_EQ(spalte->name, QStringLiteral("GridSpalteSym"));
    ASSERT_EQ(spalte->params.size(), 4u);
    for (const auto& p : spalte->params)
        EXPECT_TRUE(p.byRef);
    EXPECT_TRUE(point->unadvise(cookie));
}
