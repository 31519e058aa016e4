// The CAD-XML imports as a user reaches them: a test plan file chosen in the
// import dialog, and a drawing stamped in the maker's CAD control, which a
// fake class registered under its class name stands in for (the program
// registers none). The control hands the import its CAD control and its
// deleted-row records; the lines made are the format's tests.
#include "ControlTestEnv.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/formats/cad/import/tests/ScriptedCadWindow.h"
#include "reportlib/formats/cad/window/tests/FakeViewer.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/attachments/Attachments.h"

#include <QLocale>

#include <functional>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using cadimport::testenv::cadXml;
using import::frmImport;
using Answer = platform::Prompter::Answer;
using cadimport::test::FakeViewerState;

namespace {

const QString kPlan = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/cadxml/tests/fixtures/plan_teil.xml");

/// The maker's CAD control as a recording fake: every call logged,
/// `Stamp` answering what the test set.
class FakeCadControl {
public:
    FakeCadControl()
    {
        FakeViewerState::current() = &state;
        slot() = &m_info;
        m_info = com::ClassInfo{QStringLiteral("HxCAD"), QStringLiteral("HxCAD.Hx_CAD"), QStringLiteral("HxCAD.Hx_CAD"), QStringLiteral("HxCAD"),
                                QUuid::createUuid(), QUuid::createUuid(), QUuid(), &m_table, &create};
        com::ClassFactory::instance().registerClass(m_info);
    }
    ~FakeCadControl()
    {
        com::ClassFactory::instance().revokeClass(m_info.clsid);
        FakeViewerState::current() = nullptr;
    }
    void answer(const QString& xml) { state.answers[QStringLiteral("HxCAD.Stamp")] = vb::Variant(xml); }
    /// The control as its event source: raises a generic event by name.
    void raise(const QString& name, const QString& parameter0)
    {
        com::Args args{vb::Variant(parameter0)};
        if (auto made = last().lock())
            emit made->eventRaised(1, name, args);
    }
    FakeViewerState state;

private:
    static const com::ClassInfo*& slot()
    {
        static const com::ClassInfo* s = nullptr;
        return s;
    }
    static std::weak_ptr<com::ComObject>& last()
    {
        static std::weak_ptr<com::ComObject> made;
        return made;
    }
    static std::shared_ptr<com::ComObject> create()
    {
        auto made = std::make_shared<cadimport::test::FakeControl>(*slot());
        last() = made;
        return made;
    }
    com::MemberTable m_table = cadimport::test::fakeTable(QStringLiteral("HxCAD"),
                                                    {QStringLiteral("SetCADViewer"), QStringLiteral("SetMode"), QStringLiteral("AddStempelExtern"),
                                                     QStringLiteral("Stamp")},
                                                    {});
    com::ClassInfo m_info;
};

class CadXmlImport : public ControlTest {
protected:
    std::unique_ptr<FakeCadControl> cadControl;
    std::shared_ptr<ZarpMess> c;
    const QString kTeil = QStringLiteral("Zeichnungsmerkmale");

    void start(bool withCadControl, const QString& report = QStringLiteral("zeichnung_merkmale.bfr"))
    {
        QLocale::setDefault(QLocale::c());
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        if (withCadControl)
            cadControl = std::make_unique<FakeCadControl>();
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        mask.raiseEvent = [this](const QString& name, com::Args& a) { c->maskEvent(name, a); };
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(report)));
        c->OLE_Event();
        for (const QString& line : {QStringLiteral("NAME=plan"), QStringLiteral("TYP=*.xml"), QStringLiteral("SEARCH=pos"), QStringLiteral("END")})
            c->AddMessProtokoll(line);
    }
    void TearDown() override
    {
        frmImport::setPresenter({});
        c.reset();
        cadControl.reset();
        com::ClassFactory::instance().freeUnusedLibraries();
        ControlTest::TearDown();
    }
    model::TeilBericht& teil(int16_t n = 1) const { return *c->bericht()->zrpZarp()->teilBericht(n); }
    QStringList column(const char* sym, int16_t n = 1) const
    {
        QStringList out;
        for (int16_t j = 1; j <= teil(n).anzmerk(); ++j)
            out << teil(n).GetSymValue(j, QString::fromLatin1(sym), QString());
        return out;
    }
    /// Imports `file` into part report `target` through the import dialog;
    /// `questions` answers what the import asks before its success message.
    void importFile(const QString& file, const QString& target, const std::function<void(zarp::testing::TestPrompter&)>& questions = {})
    {
        int shown = 0;
        frmImport::setPresenter([&](frmImport& d) {
            if (shown++) {
                d.cmdCancel_Click();
                return;
            }
            d.optionClick(3);
            d.DateiPfadTeilImport.text = file;
            d.ComboTeilberichtImport.index = int(d.ComboTeilberichtImport.items.indexOf(target));
            d.ComboTeilbericht_Click(d.ComboTeilberichtImport);
            d.cmdOK_Click();
        });
        zarp::testing::TestPrompter prompter;
        if (questions)
            questions(prompter);
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        c->imports().ImportExterneDaten();
        EXPECT_TRUE(prompter.allAnswered());
    }
    void stampAgain(const QString& file)
    {
        auto connection = QObject::connect(c.get(), &ZarpMess::popupMenu, [&](const QString& menu) {
            if (menu == u"mnuAnsicht")
                c->attachments().mnuSicht_Click(3);
        });
        c->attachments().toolbarAnhang_ButtonMenuClick(QStringLiteral("OLELINK_1_") + file, QStringLiteral("1) ") + file);
        QObject::disconnect(connection);
    }
    /// The drawing the CAD control is handed (it reads it, not we).
    QString touch(const QString& name)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    QStringList stampRecords() const
    {
        QStringList out;
        for (const auto& r : model::modelState().CADStempelListe)
            if (r)
                out << r->nr + u'@' + r->m_strZeichnung;
        return out;
    }
};

}  // namespace

// --- through the CAD control ---------------------------------------------------------------------

TEST_F(CadXmlImport, StampedAgainTheControlGetsTheLinesAndTheDeletedRowsAndAnEmptyAnswerChangesNothing)
{
    start(true);
    teil().SetSymString(1, QStringLiteral("merkbez"), QStringLiteral("L\u00e4nge $ gesamt"));
    cadimport::clsCADData deleted;
    deleted.CharacteristicNumber = 7;
    deleted.MerkmalBezeichnung = QStringLiteral("Fase");
    deleted.sollwert = QStringLiteral("1");
    deleted.XKoordinate = QStringLiteral("5");
    deleted.YKoordinate = QStringLiteral("6");
    deleted.m_strZeichnung = QStringLiteral("gehaeuse.dxf");
    controlState().CADDaten.open() = deleted;
    controlState().CADDaten.commit();
    const QStringList before = column("pos");
    cadControl->answer(QString());
    const QString drawing = path(QStringLiteral("Zeichnungen/Gehaeuse.dxf"));
    stampAgain(drawing);
    EXPECT_EQ(cadControl->state.actions(),
              (QStringList{QStringLiteral("HxCAD.SetCADViewer(1%)"), QStringLiteral("HxCAD.SetMode(1%)"),
                           QStringLiteral("HxCAD.AddStempelExtern(\"1^L\u00e4nge \u00a7\u00b0 gesamt^148^0.2^-0.2^mm^Gehaeuse.dxf^120.5^40^$0$\")"),
                           QStringLiteral("HxCAD.AddStempelExtern(\"2^Lagersitz \u00d8 62 H7^62^0.03^0^mm^Gehaeuse.dxf^88^61.25^$0$\")"),
                           QStringLiteral("HxCAD.AddStempelExtern(\"7^Fase^1^^^^gehaeuse.dxf^5^6^$1$\")"),
                           QStringLiteral("HxCAD.Stamp(\"") + drawing + QStringLiteral("\", \"\")")}));
    EXPECT_EQ(column("pos"), before);
    EXPECT_EQ(controlState().CADDaten.at(0).m_strZeichnung, u"gehaeuse.dxf");
}

// Chosen in the import dialog, a drawing goes to the CAD control when there
// is one, and the lines it hands back reach the part report
// (formats/cad/import/tests hold what the import makes of them).
TEST_F(CadXmlImport, ADrawingChosenInTheImportDialogGoesToTheCadControl)
{
    start(true);
    c->AddMessProtokoll(QStringLiteral("NAME=dxf"));
    c->AddMessProtokoll(QStringLiteral("TYP=*.dxf"));
    c->AddMessProtokoll(QStringLiteral("END"));
    controlState().SpicerVorhanden = true;
    const QString drawing = touch(QStringLiteral("Teil.DXF"));
    cadControl->answer(cadXml(QStringLiteral("Teil.DXF"), {QStringLiteral("5|mm|1|2|11")}));
    importFile(drawing, kTeil);
    EXPECT_EQ(cadControl->state.of(QStringLiteral("HxCAD.Stamp")).size(), 1);
    EXPECT_EQ(column("pos"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")}));
}

// The control's files event, raised by the control the report control
// created by its class name, reaches the attachment bar.
TEST_F(CadXmlImport, TheFilesTheCadControlSendsBecomeAttachments)
{
    start(true);
    const int before = c->bericht()->ole().Count();
    cadControl->raise(QStringLiteral("SendCADFile"), QStringLiteral("/z/a.dxf^/z/b_STAMP.smf^"));
    cadControl->raise(QStringLiteral("sendcadfile"), QStringLiteral("/z/c.dxf^"));
    QStringList added;
    for (int i = before + 1; i <= c->bericht()->ole().Count(); ++i)
        added << c->bericht()->ole().OLEItem(i);
    EXPECT_EQ(added, (QStringList{QStringLiteral("/z/a.dxf"), QStringLiteral("/z/b_STAMP.smf")}));
    EXPECT_EQ(c->attachments().bar().count(), before + 2);
}

// "Edit/Import CAD" of an attachment: with the CAD control every drawing
// and picture kind is stamped there; the part report is the one whose
// records name the drawing, by file name, or by full path under flag 31.
TEST_F(CadXmlImport, EveryKindOfAnAttachmentIsStampedInTheCadControl)
{
    start(true);
    cadControl->answer(QString());
    for (const char* name : {"Zeichnungen/Gehaeuse.dxf", "Zeichnungen/Gehaeuse.igs", "Zeichnungen/Foto.jpg", "Zeichnungen/Foto.tif",
                             "Zeichnungen/Scan.pdf", "Zeichnungen/Modell.dwg"}) {
        SCOPED_TRACE(name);
        cadControl->state.calls.clear();
        const QString drawing = path(QString::fromLatin1(name));
        zarp::testing::TestPrompter prompter;
        if (!QString::fromLatin1(name).contains(u"Gehaeuse.dxf"))
            prompter.answerMessage(Answer::Ok, QStringLiteral("Part report not found."));
        stampAgain(drawing);
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(cadControl->state.of(QStringLiteral("HxCAD.Stamp")).size(), name == std::string("Zeichnungen/Gehaeuse.dxf") ? 1 : 0);
    }
    // Under flag 31 the record must name the full path: the file name alone
    // finds no part report.
    c->SetFlag_Event(QString(), 31);
    cadControl->state.calls.clear();
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Part report not found."));
    stampAgain(path(QStringLiteral("Zeichnungen/Gehaeuse.dxf")));
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(cadControl->state.of(QStringLiteral("HxCAD.Stamp")).isEmpty());
}

// --- from a file -----------------------------------------------------------------------------------

// The plan's lines and attachment (formats/cad/import/tests hold what the
// import makes of a plan): a plan chosen in the import dialog reaches the
// import, and the attachment bar follows the drawing it attached.
TEST_F(CadXmlImport, APlanChosenInTheImportDialogIsImportedAndTheAttachmentBarFollows)
{
    start(false);
    const QString file = path(QStringLiteral("plaene/plan_teil.xml"));
    QDir().mkpath(path(QStringLiteral("plaene")));
    ASSERT_TRUE(QFile::copy(kPlan, file));
    const int16_t before = teil().anzmerk();
    const QStringList held = stampRecords();
    importFile(file, kTeil);
    EXPECT_EQ(teil().anzmerk(), before + 4);
    // The report's own stamp records stay; the plan's follow them.
    EXPECT_EQ(stampRecords().size(), held.size() + 4);
    EXPECT_EQ(stampRecords().mid(0, held.size()), held);
    EXPECT_EQ(c->attachments().label(), u"Attachment: 1  Document");
    c->bericht()->ole().AddOLE(path(QStringLiteral("andere.pdf")), QString());
    importFile(file, kTeil);
    EXPECT_EQ(c->attachments().label(), u"Attachment: 2  Documents");
}
