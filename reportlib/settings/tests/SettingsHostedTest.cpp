// The settings control of the built library as a host sees it: created by
// its ProgID, set up by name, shown in a window of the host.
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"

#include <QFile>
#include <QLabel>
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

// A label beside its box shows no accelerator, whichever way the language
// writes it: inside a word, or appended as "(&A)" where the words have no
// Latin letter; a stray "(A)" would mean nothing to the user.
TEST_F(SettingsHosted, LabelsShowTheirCaptionWithoutTheAcceleratorInEveryScript)
{
    // Text 1368 of the library's shipped table: the label beside the
    // auto-save box.
    const auto tableText = [](int32_t language) {
        QFile f(QStringLiteral(ZARP_SOURCE_DIR "/resources/strings/hxzarp/%1.txt").arg(language));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("1368\t"))
                return QString::fromUtf8(line.mid(5)).trimmed();
        return QString();
    };
    for (const int32_t language : {1033, 1031, 1055, 2052}) {
        SCOPED_TRACE(language);
        const QString caption = tableText(language);
        ASSERT_EQ(caption.count(u'&'), 1);
        auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.Zarpinst"));
        ASSERT_TRUE(c);
        c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(language)});
        c->invoke(u"AddInst", MemberKind::Method, {Variant(QStringLiteral("^^^^^^^^^^^^^^^^ja^2^"))});
        c->invoke(u"DoWork", MemberKind::Method);
        QWidget host;
        QWidget* surface = c->surfaceWidget(&host);
        ASSERT_TRUE(surface);
        auto* label = surface->findChild<QLabel*>(QStringLiteral("lblAutoSave"));
        ASSERT_TRUE(label);
        const QString shown = label->text();
        EXPECT_FALSE(shown.contains(u'&'));
        EXPECT_FALSE(shown.contains(u'(')) << shown.toStdString();
        // Every letter of the caption but the key's group or mark is shown.
        const qsizetype mark = caption.indexOf(u'&');
        const bool appended = mark > 0 && caption.at(mark - 1) == u'(';
        EXPECT_EQ(shown, appended ? caption.left(mark - 1).trimmed() : QString(caption).remove(mark, 1));
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
        c.reset();
    }
}

}  // namespace
