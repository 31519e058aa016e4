// The settings control of the built library as a host sees it: created by
// its ProgID, set up by name, shown in a window of the host.
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/StoreObstacles.h"
#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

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

// A Save that the settings store does not take tells the user what was not
// saved and why, leaves the control open with what the user typed and tells
// the host nothing; the same Save goes through once the store takes it.
// Another program holds the store's lock, or its folder takes no files.
TEST_F(SettingsHosted, ASaveTheStoreDoesNotTakeIsReportedAndTheControlStaysOpen)
{
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("config/user.reg")));
    platform::RegistryStore::resetDefaults();
    const QString store = platform::RegistryStore::user().filePath();
    const auto nester = [] { return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("AnzahlNester")); };
    for (const zarp::testing::StoreObstacle& k : zarp::testing::storeObstacles(store, path(QStringLiteral("config")))) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("AnzahlNester"), QStringLiteral("8")));
        auto c = com::ClassFactory::instance().create(QStringLiteral("HxZarp.Zarpinst"));
        ASSERT_TRUE(c);
        QStringList events;
        QObject::connect(c.get(), &com::ComObject::eventRaised, [&](int, const QString& name, com::Args&) { events << name; });
        c->invoke(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        c->invoke(u"SetLanguage", MemberKind::Method, {Variant(int32_t(1033))});
        c->invoke(u"AddInst", MemberKind::Method, {Variant(QStringLiteral("^^^^^^^^^^^^^^^^ja^2^"))});
        c->invoke(u"DoWork", MemberKind::Method);
        QWidget host;
        host.resize(900, 700);
        QWidget* surface = c->surfaceWidget(&host);
        ASSERT_TRUE(surface);
        host.show();
        auto* cavities = surface->findChild<QLineEdit*>(QStringLiteral("txtNestAnzahl"));
        auto* save = surface->findChild<QPushButton*>(QStringLiteral("btnSave"));
        ASSERT_TRUE(cavities && save);
        cavities->selectAll();
        QTest::keyClicks(cavities, QStringLiteral("4"));
        {
            const auto obstacle = k.obstruct();
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The settings were not saved."));
            QTest::mouseClick(save, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(prompter.seen().size(), 1);
            EXPECT_TRUE(prompter.seen()[0].text.contains(QString::fromLatin1(k.why))) << prompter.seen()[0].text.toStdString();
            EXPECT_TRUE(prompter.seen()[0].text.contains(store)) << prompter.seen()[0].text.toStdString();
            EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
            EXPECT_TRUE(surface->isVisible());
            EXPECT_EQ(cavities->text(), QStringLiteral("4"));
        }
        EXPECT_EQ(nester(), QStringLiteral("8"));
        // The store takes it now: the same button saves and ends the control.
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(events, (QStringList{QStringLiteral("SendData"), QStringLiteral("ende")}));
        EXPECT_EQ(nester(), QStringLiteral("4"));
        c->invoke(u"UserControl_Terminate", MemberKind::Method);
    }
}

}  // namespace
