#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/RegistryStore.h"

#include "platform/testsupport/IsolatedTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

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

TEST_F(HxMenueLibrary, RedrawingAMaskWithoutPagesKeepsItsFieldsShown)
{
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    // The host makes the mask's window before it loads a mask.
    QWidget window;
    window.resize(800, 600);
    QWidget* surface = control->surfaceWidget(&window);
    ASSERT_NE(surface, nullptr);
    surface->resize(800, 600);
    window.show();
    control->invoke(u"AddMaskPos", Method, {Variant(QStringLiteral("Name,name,-1,0,2000,285,20,73,1,0,,0"))});
    control->invoke(u"CreateFields", Method);
    control->invoke(u"ArrangeFields", Method);
    QWidget* field = nullptr;
    for (QWidget* w : surface->findChildren<QWidget*>())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("zarp::mask::CtrlTextbox"))
            field = w;
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisibleTo(surface));

    QStringList tabClicks;
    QObject::connect(control.get(), &zarp::com::ComObject::eventRaised, control.get(), [&](int, const QString& name, Args& args) {
        if (name == QLatin1String("TabClick"))
            tabClicks << (args.empty() ? QString() : args[0].toString());
    });
    // The report control redraws the mask so after a report was opened.
    control->invoke(u"tabStrip_Click", Method);
    EXPECT_EQ(tabClicks, QStringList{QStringLiteral("1")});
    EXPECT_TRUE(field->isVisibleTo(surface));
}

TEST_F(HxMenueLibrary, TheTextEntryDialogOpensOverTheMaskForTheReportControl)
{
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    QWidget window;
    ASSERT_NE(control->surfaceWidget(&window), nullptr);
    // The user sees the library's own window, edits the text and confirms.
    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        shown = QString::fromLatin1(modal->metaObject()->className());
        for (QLineEdit* box : modal->findChildren<QLineEdit*>())
            if (box->isVisible())
                box->setText(QStringLiteral("edited"));
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isDefault())
                b->click();
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
    const Variant text = control->invoke(u"TextEntryDialog", Method, {Variant(int16_t(20)), Variant(QStringLiteral("cell"))});
    EXPECT_EQ(shown, QStringLiteral("zarp::mask::frmExtraCharInput"));
    EXPECT_EQ(text.toString(), QStringLiteral("edited"));
}
