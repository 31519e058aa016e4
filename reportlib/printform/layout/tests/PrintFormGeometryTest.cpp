/*
 * Exercises how a sheet picks its grid geometry, maps coordinates to the printer, keeps a zoom per
 * form picture and sets up scrolling for its box. The geometry tests write small definition files
 * whose geometries are collected in one list, so the order in which sheets are created decides
 * which entry belongs to which sheet. The other tests mostly write the sheet's parts directly
 * through SheetParts and then call its public methods. CountingSheet counts paginations and
 * paints, which separates a mere state change from a redraw.
 */
#include "PrintFormTestEnv.h"
#include "reportlib/printform/layout/tests/SheetParts.h"

#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"

namespace zarp::printform {
namespace {

using testenv::CountingSheet;
using testenv::PrintFormTest;
using testenv::ViewControls;

class PrintFormGeometryTest : public PrintFormTest {
protected:
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();

    void SetUp() override
    {
        PrintFormTest::SetUp();
        for (int16_t i = 1; i <= 3; ++i)
            zarp->AddTeilbericht(i, QStringLiteral("Teil %1").arg(i));
    }

    /// Sheets created one after another from definitions with one GEOM=
    /// each, as the open report creates them; the grid top tells them apart.
    std::shared_ptr<PrintForm> sheet(const QString& name, int teil, int top, const QString& geomName = QString())
    {
        // The placeholders are the grid top, the optional geometry name and the nest distance, a
        // tenth of the top. A sheet with top 2000 carries 200 there, so both numbers identify the
        // chosen entry.
        writeDefinition(name + QStringLiteral(".frm"),
                        {QStringLiteral("NAME=") + name, QStringLiteral("TEIL=%1").arg(teil),
                         QStringLiteral("GEOM=11906,16838,500,6000,%1,10000,300,%2,200,%3").arg(top).arg(geomName).arg(top / 10)});
        auto s = std::make_shared<PrintForm>(zarp::platform::Prompter::installed());
        s->set_m_zrpAktZarp(zarp);
        // Setting the file name reads the definition at once: callers find the geometry in the
        // list without a further call. The report is therefore attached first.
        s->setSFileName(definitionPath(name + QStringLiteral(".frm")));
        return s;
    }
};

TEST_F(PrintFormGeometryTest, EachSheetOfACoverAndAPartReportGetsItsOwnGeometry)
{
    auto cover = sheet(QStringLiteral("deckblatt"), 0, 1000);
    auto part = sheet(QStringLiteral("teil1"), 1, 2000);
    // Two sheets leave a count of 3, because the list stays one entry longer than the geometries
    // read.
    ASSERT_EQ(geometryCount(), 3);
    EXPECT_EQ(geometry(0).m_lngScrollTop, 1000);
    EXPECT_EQ(geometry(1).m_lngScrollTop, 2000);
    EXPECT_EQ(cover->pagination().m_lngScrollTop, 1000);
    EXPECT_EQ(part->pagination().m_lngScrollTop, 2000);
    // 20 lines are the height 6000 divided by the line distance 300. The nest distance is still 0
    // although GEOM gives 200; it arrives with SetAktGridGeom, as the next test shows.
    EXPECT_EQ(part->pagination().m_nAnzLines, 20);
    EXPECT_EQ(part->pagination().m_lngDeltaYNest, 0);
}

TEST_F(PrintFormGeometryTest, GeometryOfAPartReportIsFoundInTheBlockOfItsLanguage)
{
    // Two languages of three sheets each: cover, part 1, part 2.
    std::vector<std::shared_ptr<PrintForm>> sheets;
    for (int lang = 0; lang < 2; ++lang)
        for (int teil = 0; teil < 3; ++teil)
            sheets.push_back(sheet(QStringLiteral("s%1%2").arg(lang).arg(teil), teil, 1000 * (lang * 3 + teil + 1)));
    ASSERT_EQ(geometryCount(), 7);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        PrintForm& s = *sheets[size_t(i)];
        // The entry number is (language - 1) * (forms / languages) + part report. For i = 4 that
        // is (2 - 1) * (6 / 2) + 1 = 4, whose top is 5000 and nest distance 500.
        s.set_m_iAnzahlForms(6);
        s.set_m_iMaxAnzahlLanguage(2);
        s.setLanguage(int16_t(i / 3 + 1));
        s.SetAktGridGeom(QStringLiteral("no such grid"));  // a name counts only without page breaks
        EXPECT_EQ(s.pagination().m_lngScrollTop, 1000 * (i + 1));
        EXPECT_EQ(s.pagination().m_lngDeltaYNest, 100 * (i + 1));
    }
}

TEST_F(PrintFormGeometryTest, NameChoosesTheGeometryOnlyForDviNewAndTypesWithoutPageBreaks)
{
    auto a = sheet(QStringLiteral("a"), 0, 1000, QStringLiteral("kopf"));
    auto b = sheet(QStringLiteral("b"), 1, 2000, QStringLiteral("grid"));
    b->set_m_iAnzahlForms(2);
    b->set_m_iMaxAnzahlLanguage(1);
    b->setLanguage(1);
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("DVI_new");
    a->SetAktGridGeom(QStringLiteral("grid"));
    EXPECT_EQ(a->pagination().m_lngScrollTop, 2000);
    a->SetAktGridGeom(QStringLiteral("unknown"));
    EXPECT_EQ(a->pagination().m_lngScrollTop, 1000);  // entry 0
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda25");
    foundation::lib<foundation::PageSwitches>().g_bOhneSeitenumbruch = true;
    b->SetAktGridGeom(QStringLiteral("kopf"));
    EXPECT_EQ(b->pagination().m_lngScrollTop, 1000);
    foundation::lib<foundation::PageSwitches>().g_bOhneSeitenumbruch = false;
    // With page breaks back on the name is ignored and the number decides: (1 - 1) * (2 / 1) + 1 =
    // 1, so b returns to its own top of 2000.
    b->SetAktGridGeom(QStringLiteral("kopf"));
    EXPECT_EQ(b->pagination().m_lngScrollTop, 2000);  // the sheet's own entry by number
    // The first geometry is chosen by name whatever the type.
    b->SetAktGridGeomInit(QStringLiteral("kopf"));
    EXPECT_EQ(b->pagination().m_lngScrollTop, 1000);
}

TEST_F(PrintFormGeometryTest, SheetWithoutLanguagesOrBeyondTheListFailsToItsCaller)
{
    auto a = sheet(QStringLiteral("a"), 0, 1000);
    // 77 occurs in no geometry, so finding it at the end proves that both failed calls left the
    // current grid as it was.
    SheetParts::pagination(*a).m_lngScrollTop = 77;
    EXPECT_THROW(a->SetAktGridGeom(QString()), vb::VbError);  // no print languages set
    a->set_m_iAnzahlForms(1);
    a->set_m_iMaxAnzahlLanguage(1);
    // Language 5 leads to (5 - 1) * (1 / 1) + 0 = 4, while one loaded sheet leaves a list of 2.
    a->setLanguage(5);
    EXPECT_THROW(a->SetAktGridGeom(QString()), vb::VbError);  // entry 4 of 2
    EXPECT_EQ(a->pagination().m_lngScrollTop, 77);
}

// Without a form picture the result is in * fak * user + add + 10 * shift, and the base factor is
// ignored: 1000 * 0.5 * 1.02 + 15 - 20 = 505. With one it is in * fak * grund + add, and the
// user's stretch and shift are ignored: 1000 * 0.9 * 1.1 + 7 = 997. Halves go to the even
// neighbour, so 2.5 becomes 2 and -3.5 becomes -4.
TEST_F(PrintFormGeometryTest, PrinterMappingTable)
{
    struct Case {
        const char* name;
        bool mitForm;
        double fak, grund, user;
        int16_t shift;
        double add;
        int32_t in, out;
    } cases[] = {
        {"pre-printed paper, shift 3", false, 1.0, 1.0, 1.0, 3, 0, 1000, 1030},
        {"pre-printed paper, stretch and offset", false, 0.5, 9.0, 1.02, -2, 15, 1000, 505},
        {"with form picture, base factor", false, 1.0, 1.0, 1.0, 0, 0, 0, 0},
        {"with form picture", true, 0.9, 1.1, 5.0, 100, 7, 1000, 997},
        {"halves round to even", true, 0.5, 1.0, 1.0, 0, 0, 5, 2},
        {"negative halves round to even", true, 0.5, 1.0, 1.0, 0, 0, -7, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintForm s{zarp::platform::Prompter::installed()};
        SheetParts::view(s).m_bMitForm = c.mitForm;
        SheetParts::view(s).m_dblPrnXFak = SheetParts::view(s).m_dblPrnYFak = c.fak;
        SheetParts::view(s).m_dblGrundXFak = SheetParts::view(s).m_dblGrundYFak = c.grund;
        SheetParts::definition(s).m_dblUserXFak = SheetParts::definition(s).m_dblUserYFak = c.user;
        SheetParts::definition(s).m_nUserXAdd = SheetParts::definition(s).m_nUserYAdd = c.shift;
        SheetParts::definition(s).m_dblPrnXAdd = SheetParts::definition(s).m_dblPrnYAdd = c.add;
        EXPECT_EQ(s.MapX(c.in), c.out);
        EXPECT_EQ(s.MapY(c.in), c.out);
    }
}

// Ten times the shift must fit into 16 bits: 3276 gives 32760, still below the limit of 32767,
// while 3277 gives 32770 and -3277 gives -32770, both out of range. The error depends on the shift
// alone and so comes even for input 0.
TEST_F(PrintFormGeometryTest, ShiftBeyondTheIntegerRangeMakesTheMappingFail)
{
    PrintForm s{zarp::platform::Prompter::installed()};
    SheetParts::view(s).m_dblPrnXFak = 1;
    SheetParts::definition(s).m_nUserXAdd = 3276;
    EXPECT_EQ(s.MapX(0), 32760);
    SheetParts::definition(s).m_nUserXAdd = 3277;
    EXPECT_THROW(s.MapX(0), vb::VbError);
    SheetParts::definition(s).m_nUserYAdd = -3277;
    EXPECT_THROW(s.MapY(0), vb::VbError);
}

TEST_F(PrintFormGeometryTest, PrinterScaleFromThePrintableArea)
{
    PrintForm s{zarp::platform::Prompter::installed()};
    SheetParts::definition(s).m_lngWidth = 11906;
    SheetParts::definition(s).m_lngFormHeight = 16838;
    SheetParts::definition(s).m_dblPrnXAdd = 12;
    SheetParts::view(s).m_lngXOffset = 300;
    SheetParts::definition(s).m_lngGrundBreite = 11000;
    // The printable area is rounded to whole units first, 10800.4 to 10800 and 15600.6 to 15601,
    // and then divided by the form size. Only a base width is set, so the base factor in Y is 1.0.
    // The X offset of 300 is cleared, while the printer's own addition of 12 stays.
    s.SetupPrinterScale(10800.4, 15600.6);
    EXPECT_DOUBLE_EQ(s.view().m_dblPrnXFak, 10800.0 / 11906);
    EXPECT_DOUBLE_EQ(s.view().m_dblPrnYFak, 15601.0 / 16838);
    EXPECT_DOUBLE_EQ(s.view().m_dblGrundXFak, 10800.0 / 11000);
    EXPECT_DOUBLE_EQ(s.view().m_dblGrundYFak, 1.0);
    EXPECT_EQ(s.definition().m_dblPrnXAdd, 12);
    EXPECT_EQ(s.XOffset(), 0);

    PrintForm defined{zarp::platform::Prompter::installed()};
    // With m_bPrinterDef set, the factors already present win and the printable area is not used.
    SheetParts::definition(defined).m_bPrinterDef = true;
    SheetParts::view(defined).m_dblPrnXFak = 0.7;
    defined.SetupPrinterScale(10800, 15600);
    EXPECT_EQ(defined.view().m_dblPrnXFak, 0.7);
}

TEST_F(PrintFormGeometryTest, ZoomIsStoredUnderThePicturesFullPathAndRestored)
{
    CountingSheet s;
    s.setSFormName(QStringLiteral("C:\\ZARP\\vorlagen\\vda25_masse_d.svg"));
    // Size counts in tenths of the zoom factor, so 15 means 1.5. This call stores the zoom,
    // paginates from the start and paints once, whereas SetSize below stores and paints nothing.
    s.setSize(15);
    EXPECT_EQ(s.view().m_dblZoom, 1.5);
    EXPECT_EQ(s.Size(), 15);
    EXPECT_EQ(s.paginations, 1);
    EXPECT_EQ(s.lastStart, 0);
    EXPECT_EQ(s.paints, 1);
    platform::UserSettings settings;
    // The stored text begins with a blank, the place that Visual Basic's Str keeps for the sign.
    EXPECT_EQ(settings.get(QStringLiteral("ZARP"), QStringLiteral("Zoom"), s.sFormName()), QStringLiteral(" 1.5"));
    platform::RegistryStore::resetDefaults();  // as after a restart: read back from the file

    CountingSheet other;
    other.setSFormName(s.sFormName());
    other.Set_Zoom();
    EXPECT_EQ(other.view().m_dblZoom, 1.5);
    other.SetSize(0.8);
    EXPECT_EQ(other.view().m_dblZoom, 0.8);
    EXPECT_EQ(other.paints, 0);
    EXPECT_EQ(settings.get(QStringLiteral("ZARP"), QStringLiteral("Zoom"), s.sFormName()), QStringLiteral(" 1.5"));
    // Another picture has its own zoom.
    other.setSFormName(QStringLiteral("C:\\ZARP\\vorlagen\\vda25_masse_e.svg"));
    other.Set_Zoom();
    EXPECT_EQ(other.view().m_dblZoom, 1.0);
}

TEST_F(PrintFormGeometryTest, ZoomSettingThatIsNoNumberGivesZoomOne)
{
    CountingSheet s;
    s.setSFormName(QStringLiteral("/inst/vorlagen/f.svg"));
    for (const char* stored : {"gross", "", " 0", "-2"}) {
        SCOPED_TRACE(stored);
        platform::UserSettings().save(QStringLiteral("ZARP"), QStringLiteral("Zoom"), s.sFormName(), QString::fromLatin1(stored));
        s.Set_Zoom();
        EXPECT_EQ(s.view().m_dblZoom, 1.0);
    }
    // With m_bAlleFormenPrint set, the print size takes the place of the stored setting, so the
    // result is 0.6 and not the fallback of 1.0.
    SheetParts::view(s).m_bAlleFormenPrint = true;
    SheetParts::view(s).m_dblSizePrint = 0.6;
    s.Set_Zoom();
    EXPECT_EQ(s.view().m_dblZoom, 0.6);
}

TEST_F(PrintFormGeometryTest, WideBoxCentresTheFormAndHidesTheHorizontalBar)
{
    ViewControls view(12000, 6000);
    CountingSheet s;
    s.setControls(view.controls());
    SheetParts::definition(s).m_lngWidth = 11906;
    SheetParts::definition(s).m_lngFormHeight = 16838;
    view.horizontal.setProperty("visible", true);
    s.set_m_bFormLoad(true);
    s.SetupScrollbars();
    // The margin on the left is (12000 - 11906) / 2 = 47, and the vertical range is 16838 - 6000 =
    // 10838.
    EXPECT_EQ(s.XOffset(), 47);
    EXPECT_FALSE(view.horizontal.property("visible").toBool());
    EXPECT_EQ(s.view().m_lngMaxScroll, 10838);

    // Scroll takes a percentage of the vertical range: half of 10838 is 5419, negative because the
    // form moves up. The scrolling flag is down again on return.
    s.Scroll(50);
    EXPECT_EQ(s.ScrollOffset(), -5419);
    EXPECT_EQ(s.Proz(), 50);
    EXPECT_EQ(s.paints, 1);
    EXPECT_FALSE(s.view().m_bScrolling);
}

TEST_F(PrintFormGeometryTest, NarrowBoxSetsUpTheHorizontalBar)
{
    ViewControls view(6000, 20000);
    CountingSheet s;
    s.setControls(view.controls());
    SheetParts::definition(s).m_lngWidth = 11906;
    SheetParts::definition(s).m_lngFormHeight = 16838;
    view.horizontal.setProperty("value", 120);
    s.SetupScrollbars();  // not loaded yet: nothing happens
    EXPECT_FALSE(view.horizontal.property("visible").toBool());
    s.set_m_bFormLoad(true);
    s.SetupScrollbars();
    // The box is taller than the form, 20000 against 16838, so the vertical range is 0 and not
    // negative. Across, 11906 - 6000 = 5906 stay hidden; a fiftieth of that is the small step of
    // 118, a fifth the large step of 1181.
    EXPECT_EQ(s.view().m_lngMaxScroll, 0);
    EXPECT_EQ(s.Proz(), 0);
    EXPECT_EQ(view.horizontal.property("minimum").toInt(), 0);
    EXPECT_EQ(view.horizontal.property("maximum").toInt(), 5906);
    EXPECT_EQ(view.horizontal.property("singleStep").toInt(), 118);
    EXPECT_EQ(view.horizontal.property("pageStep").toInt(), 1181);
    EXPECT_TRUE(view.horizontal.property("visible").toBool());
    EXPECT_EQ(s.XOffset(), -120);

    s.HorScroll(300);
    EXPECT_EQ(s.XOffset(), -300);
    EXPECT_EQ(s.paints, 1);
    // Test mode uses an offset of -100 and keeps the position in whole numbers, 10.5 ending as 10.
    // An empty name ends the mode: the earlier -300 returns, without a paint.
    s.SetTestMode(QStringLiteral("Test"), 10.5f, 20.4f);
    EXPECT_EQ(s.XOffset(), -100);
    EXPECT_EQ(s.view().m_lngTestX, 10);
    EXPECT_EQ(s.view().m_lngTestY, 20);
    EXPECT_EQ(s.paints, 2);
    s.SetTestMode(QString(), 0, 0);
    EXPECT_EQ(s.XOffset(), -300);
    EXPECT_EQ(s.paints, 2);
}

TEST_F(PrintFormGeometryTest, LoadFormReadsThePictureAndSetsUpTheView)
{
    QImage picture(20, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(path(QStringLiteral("vorlagen/form.png"))));
    ViewControls view(12000, 6000);
    CountingSheet s;
    s.setControls(view.controls());
    SheetParts::definition(s).m_lngWidth = 11906;
    SheetParts::definition(s).m_lngFormHeight = 16838;
    s.setSFormName(dataFolder() + QStringLiteral("vorlagen\\form.png"));
    s.LoadForm();
    EXPECT_TRUE(s.FormLoad());
    EXPECT_TRUE(s.view().m_bFormGeladen);
    EXPECT_EQ(s.view().m_picForm.size(), QSize(20, 30));
    EXPECT_EQ(s.view().m_dblZoom, 1.0);
    EXPECT_EQ(s.paginations, 1);
    EXPECT_EQ(s.view().m_lngMaxScroll, 10838);
    EXPECT_EQ(view.box.property("BackColor").value<QColor>(), QColor(Qt::lightGray));

    // A picture that does not load is no failure.
    s.setSFormName(dataFolder() + QStringLiteral("vorlagen\\fehlt.png"));
    s.LoadForm();
    EXPECT_TRUE(s.view().m_picForm.isNull());
}

TEST_F(PrintFormGeometryTest, LoadFormWithoutViewReportsTheMissingPicture)
{
    PrintForm s{zarp::platform::Prompter::installed()};
    s.setSFormName(QStringLiteral("C:\\x\\form.svg"));
    testing::TestPrompter prompter;
    // This sheet has no controls, and LoadForm then reports the picture by a message, unlike the
    // silent null picture above. The answer is queued before the call that asks for it.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("image file for the form specified in the data file is missing.C:\\x\\form.svg( "));
    s.LoadForm();
    EXPECT_TRUE(prompter.allAnswered());
}

}  // namespace
}  // namespace zarp::printform
