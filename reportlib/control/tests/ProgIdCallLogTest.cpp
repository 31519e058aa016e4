#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/control/MaskAdapter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using zarp::com::Args;
using zarp::com::ClassFactory;
using zarp::com::ComError;
using zarp::com::ComObject;
using zarp::com::DispId;
using zarp::com::EventSink;
using zarp::com::MemberKind;
using zarp::vb::Variant;

namespace {

constexpr MemberKind Method = MemberKind::Method;
constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;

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

/// CreateReportControl of the desktop program, step 3 to 6.
void setUpLikeTheDesktop(ComObject& c)
{
    c.invoke(u"zarpwinapp", Let, {Variant(true)});
    c.invoke(u"ServerVersionValue_Event", Method, {Variant(QStringLiteral("4.30e"))});
    c.invoke(u"SetLanguage", Method, {Variant(int32_t(1033))});
    c.invoke(u"OLE_Event", Method);
    c.invoke(u"IQS_event", Method);
    c.invoke(u"User", Let, {Variant(QStringLiteral("tester^1^1"))});
    c.invoke(u"adoaccess", Let, {Variant(false)});
    c.invoke(u"AddInst", Method, {Variant(QStringLiteral("^^^^^^^^^^^^^^^^ja^-1^"))});
}

/// The characteristic column list the desktop program gives for VDA types.
QString columnList()
{
    QString list;
    for (int i = 1; i <= 40; ++i)
        list += QStringLiteral("spalte%1^").arg(i);
    return list;
}

}  // namespace

TEST_F(HxZarpLibrary, DesktopCallOrderWritesTheExpectedCallLog)
{
    const QString install = zarp::platform::Installation::root();
    const QString report = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");
    QStringList events;
    {
        auto c = ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->classInfo().progId, QStringLiteral("HxZarp.ZarpMess.1"));
        auto* point = c->findConnectionPoint(c->classInfo().eventsIid);
        ASSERT_NE(point, nullptr);
        point->advise(EventSink::fromFunction([&](DispId, const QString& name, Args& args) {
            events << name + (args.empty() ? QString() : u' ' + args[0].toString());
        }));

        // File > New.
        setUpLikeTheDesktop(*c);
        c->invoke(u"DoWork", Method);
        c->invoke(u"SetMerkSym", Let, {Variant(columnList())});
        c->invoke(u"ClientInstallPath", Let, {Variant(install + u'\\')});
        c->invoke(u"Clear", Method);
        c->invoke(u"berichtstyp", Let, {Variant(QStringLiteral("vda25"))});
        EXPECT_EQ(c->invoke(u"InitState", Get).toInteger(), 0);
        c->invoke(u"SetFlag_Event", Method, {Variant(QString()), Variant(int16_t(12))});
        c->invoke(u"DoPruef", Method);

        // File > Open in the same control.
        setUpLikeTheDesktop(*c);
        c->invoke(u"DoWork", Method);
        c->invoke(u"SetMerkSym", Let, {Variant(columnList())});
        c->invoke(u"ClientInstallPath", Let, {Variant(install + u'\\')});
        c->invoke(u"Clear", Method);
        EXPECT_EQ(c->invoke(u"InitState", Get).toInteger(), 0);
        EXPECT_TRUE(c->invoke(u"LoadMessWerte", Method, {Variant(report)}).toBool());
        c->invoke(u"DoPruef", Method);
        c->invoke(u"piczeichnen", Method);
        c->invoke(u"ZarpSymValue", Get, {Variant(QStringLiteral("l_b_nr"))});  // no line

        // Other members a host may call, with the quirks of their lines.
        c->invoke(u"AddInst", Method, {Variant(QString(600, u'x'))});
        c->invoke(u"AddSymData", Method, {Variant(QStringLiteral("x")), Variant(int16_t(8))});
        c->invoke(u"UnixMode", Let, {Variant(false)});
        c->invoke(u"AddEtikettenArt", Method, {Variant(QStringLiteral("Klein"))});
        try {
            c->invoke(u"setReadOnly", Method, {Variant(QStringLiteral("l_b_nr")), Variant(true)});
            ADD_FAILURE() << "setReadOnly is not available yet";
        } catch (const ComError& e) {
            EXPECT_EQ(e.code(), int32_t(0x80004001u));
            EXPECT_TRUE(e.description().contains(QStringLiteral("ZarpMess.setReadOnly")));
        }
        c->invoke(u"SendeBericht", Method, {Variant(QStringLiteral("vda25"))});

        // File > Close.
        c->invoke(u"Clear", Method);
        c->invoke(u"UserControl_Terminate", Method);
    }  // released: the runtime's teardown

    QFile f(logFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString log = QString::fromLatin1(f.readAll());
    // The first line names version, date and time of this run.
    const QRegularExpression head(QStringLiteral("^HxZarp \\d+\\.\\d+\\.\\d+ - [^\r\n]*\r\n"));
    ASSERT_TRUE(head.match(log).hasMatch()) << log.left(80).toStdString();
    log.replace(head, QStringLiteral("HxZarp <version> - <date> <time>\r\n"));
    log.replace(install, QStringLiteral("<install>"));
    log.replace(QStringLiteral(ZARP_SOURCE_DIR), QStringLiteral("<source>"));

    QFile e(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/control/tests/data/desktop_calllog.txt"));
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QByteArray expected = e.readAll();
    if (log.toLatin1() != expected && qEnvironmentVariableIsSet("ZARP_KEEP_CALLLOG")) {
        // The log of this run, to compare by eye.
        QFile actual(QString::fromLocal8Bit(qgetenv("ZARP_KEEP_CALLLOG")));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(log.toLatin1());
    }
    EXPECT_EQ(log.toLatin1(), expected);

    // The host heard of the version gate twice per set-up, of nothing else it
    // did not cause.
    EXPECT_EQ(events.count(QStringLiteral("ende")), 4);
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand 704")) || !events.contains(QStringLiteral("MessEnd")));
}

TEST_F(HxZarpLibrary, TheMaskAdapterReachesEveryMemberOfTheRealMaskControl)
{
    // Members the mask control does not carry yet are skipped; a wrong name
    // or argument would fail here.
    auto adapter = zarp::control::MaskAdapter::create(QStringLiteral("HxMenue.Menue"));
    ASSERT_TRUE(adapter);
    zarp::model::IMaskControl& mask = *adapter;
    zarp::control::IMenueControl& menue = *adapter;
    const QString s = QStringLiteral("x");
    EXPECT_NO_THROW({
        mask.setMaskenName(QStringLiteral("Pruefung"));
        mask.setFeldTabStop(100);
        mask.SetPages(QStringLiteral("A^B^"));
        mask.AddMaskPos(QStringLiteral("1,l_b_nr,Bericht,10,10,100,1"));
        mask.CreateFields();
        mask.ArrangeFields();
        mask.AddScrollData(1, QStringLiteral("POSI=pos,Pos"), false);
        mask.AddScrollData(1, QString(), true);
        mask.setGridModeAlle(1);
        (void)mask.SymString();
        (void)mask.ScrollSymString(1);
        mask.set_m_sBerichtstyp(QStringLiteral("vda25"));
        mask.set_m_sF2pfad(QString());
        mask.SetF2Feld();
        mask.AddSecurityToolBar(s, QStringLiteral("1"));
        mask.setToolmode(4);
        mask.AddData(s);
        mask.set_m_bBerichtOpen(true);
        mask.SetID(s);
        mask.AddScroll(1, s);
        mask.GridEnable(1, true);
        mask.ClearGrid(1);
        (void)mask.MakeDataString();
        mask.setChangeMode(false);
        mask.tabStrip_Click();
        mask.CheckOtherGridAutoValue(s, s, 1, 1);
        (void)mask.m_bRightsFlag();
        mask.TeilSperrung(1);
        mask.setToolbarSperr(false);
        mask.ToolEnable(QStringLiteral("SECURITY"), true);
        mask.setGesperrt(false);
        menue.setWinstart(true);
        menue.SetLanguage(1033);
        menue.Work();
        menue.Kommando(QStringLiteral("NOFELD"));
        menue.setToolbar(true);
        menue.ToolVisible(QStringLiteral("COPY"), true);
        menue.setControlEnabled(true);
        menue.setReadOnlyAll(false);
        menue.setIQS(false);
        menue.setRUF(false);
        menue.set_m_bRightsFlag(false);
        menue.CheckFieldRights();
        menue.SetStartBatchFile(s);
        menue.setMandant(QStringLiteral("1"));
        menue.setMandantNull(QStringLiteral("0"));
        menue.setOKNOK(true);
        menue.Toleranzen_Sichern(s);
        menue.setGridMinColWidth(100);
        (void)menue.changef7grid();
        (void)menue.changecell();
        menue.grdScroll_KeyDown(1, 113, 0);
        menue.txtEingabe_KeyDown(0, 113, 0);
        menue.setDoNotFeldFocus(false);
        menue.SetFeld(QStringLiteral("l_b_nr"), s);
        menue.SetFeldFocus(QStringLiteral("l_b_nr"));
        menue.TabClick(1);
        menue.Clear();
        (void)menue.ClearMask();
    });
}
