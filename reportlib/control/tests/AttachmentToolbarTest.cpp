// The attachment toolbar as a host sees it on the control it created by
// ProgID: a host that sets zarpwinapp, whatever the value, has none, also
// once a report is open; a host known by its version alone has it.
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/InstallationCopy.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>
#include <QWidget>

#include <optional>

namespace {

using zarp::com::ClassFactory;
using zarp::com::MemberKind;
using zarp::vb::Variant;

class HostedAttachmentToolbar : public zarp::control::testenv::HxZarpLibrary {
protected:
    void SetUp() override
    {
        HxZarpLibrary::SetUp();
        // A host that is not the desktop keeps the data folder the machine
        // names: a copy of the installation there.
        zarp::testing::copyTree(zarp::platform::Installation::root(), dataFolder());
    }
    QString dataFolder() const { return path(QStringLiteral("data/HxZarp")); }
};

TEST_F(HostedAttachmentToolbar, ZarpwinappHidesItForTheLifeOfTheControl)
{
    const struct {
        const char* name;
        std::optional<bool> zarpwinapp;
        bool shown;
    } cases[] = {
        {"the desktop", true, false},
        {"zarpwinapp False", false, false},
        {"a host known by its version", std::nullopt, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        QWidget window;
        window.resize(1200, 800);
        QWidget* surface = c->surfaceWidget(&window);
        ASSERT_NE(surface, nullptr);
        surface->resize(1200, 800);
        window.show();
        auto* toolbar = surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"));
        ASSERT_NE(toolbar, nullptr);

        if (k.zarpwinapp)
            c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(*k.zarpwinapp)});
        c->invoke(u"ServerVersionValue_Event", MemberKind::Method, {Variant(QStringLiteral("4.30e"))});
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
        c->invoke(u"OLE_Event", MemberKind::Method);
        QApplication::processEvents();
        EXPECT_EQ(!toolbar->isHidden(), k.shown) << "set up";

        c->invoke(u"DoWork", MemberKind::Method);
        c->invoke(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(dataFolder() + u'\\')});
        c->invoke(u"Clear", MemberKind::Method);
        c->invoke(u"berichtstyp", MemberKind::PropertyLet, {Variant(QStringLiteral("vda25"))});
        ASSERT_TRUE(c->invoke(u"LoadMessWerte", MemberKind::Method, {Variant(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"))})
                        .toBool());
        c->invoke(u"DoPruef", MemberKind::Method);
        QApplication::processEvents();
        EXPECT_EQ(toolbar->isVisibleTo(surface), k.shown) << "report open";

        c->invoke(u"Clear", MemberKind::Method);
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
    }
}

}  // namespace
