// A drawing stamped in the maker's CAD control, which hands back CAD-XML: a
// recording fake stands in for the control. The lines it gives, and the
// lines a drawing stamped again loses.
#include "CadImportTestHost.h"
#include "ScriptedCadWindow.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/formats/cad/window/tests/FakeViewer.h"

#include <QUuid>

using namespace zarp;
using namespace zarp::cadimport::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

class CadControlImport : public CadImportFixture {
protected:
    cadimport::test::FakeViewerState state;
    com::MemberTable table = cadimport::test::fakeTable(QStringLiteral("HxCAD"),
                                                  {QStringLiteral("SetCADViewer"), QStringLiteral("SetMode"), QStringLiteral("AddStempelExtern"),
                                                   QStringLiteral("Stamp")},
                                                  {});
    com::ClassInfo info{QStringLiteral("HxCAD"), QStringLiteral("HxCAD.Hx_CAD"), QStringLiteral("HxCAD.Hx_CAD"), QStringLiteral("HxCAD"),
                        QUuid::createUuid(), QUuid::createUuid(), QUuid(), &table, nullptr};
    cadimport::test::FakeControl control{info};

    void SetUp() override
    {
        CadImportFixture::SetUp();
        cadimport::test::FakeViewerState::current() = &state;
        cad.control = &control;
        // Lines read while the viewer is there keep their drawing places.
        engine.settings().cadRecords = true;
        load(QStringLiteral("zeichnung_merkmale.bfr"));
    }
    void TearDown() override
    {
        cadimport::test::FakeViewerState::current() = nullptr;
        CadImportFixture::TearDown();
    }
    void answer(const QString& xml) { state.answers[QStringLiteral("HxCAD.Stamp")] = vb::Variant(xml); }
    /// The drawing handed to the control (it reads it, not we).
    void stamp(const QString& drawing, int16_t nMode)
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        import().ImportCadXmlViewer(drawing, kTeil, nMode);
        EXPECT_TRUE(prompter.allAnswered());
    }
};

}  // namespace

TEST_F(CadControlImport, TheUnitGivesTheKindTextAndAnEmptyObjectNumberLeavesZero)
{
    // A part report with a kind column, empty.
    teil().Clear();
    teil().setSymbols(QStringLiteral("pos^merkbez^sollwert^ot^ut^mass^art^bem1^ist1^ist2^ok^wert_1^wert_2^wert_3^wert_4^"));
    answer(cadXml(QStringLiteral("Teil.DXF"), {QStringLiteral("1|mm|1.5|2|11"), QStringLiteral("2|\u00b0|3|4|12"), QStringLiteral("3|MM|5|6|")}));
    stamp(touch(QStringLiteral("Teil.DXF")), 0);
    EXPECT_EQ(column("pos"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The kind words of the current language, whatever the report type's.
    EXPECT_EQ(column("art"), (QStringList{QStringLiteral("Cartesian Distance"), QStringLiteral("Angle"), QStringLiteral("?")}));
    EXPECT_EQ(column("mass"), (QStringList{QStringLiteral("mm"), QStringLiteral("\u00b0"), QStringLiteral("MM")}));
    EXPECT_EQ(column("wert_3"), (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("0")}));
    EXPECT_EQ(column("wert_1"), (QStringList{QStringLiteral("1.5"), QStringLiteral("3"), QStringLiteral("5")}));
    // The reader hands the drawing's name back in lower case.
    EXPECT_EQ(column("wert_4"), (QStringList(3, QStringLiteral("teil.dxf"))));
}

// A drawing named with capitals, stamped again without one of its balloons,
// loses that balloon's line, and its grid row goes with it: names are
// compared ignoring case.
TEST_F(CadControlImport, ADrawingWithCapitalsStampedAgainWithoutABalloonLosesItsLine)
{
    const QString drawing = touch(QStringLiteral("Teil.DXF"));
    answer(cadXml(QStringLiteral("Teil.DXF"), {QStringLiteral("5|mm|1|2|11"), QStringLiteral("6|mm|3|4|12")}));
    stamp(drawing, 0);
    ASSERT_EQ(column("pos"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("6")}));
    state.calls.clear();
    answer(cadXml(QStringLiteral("Teil.DXF"), {QStringLiteral("6|mm|3|4|12")}));
    stamp(drawing, 1);
    EXPECT_EQ(state.of(QStringLiteral("HxCAD.AddStempelExtern")).size(), 2) << "both lines were offered";
    EXPECT_EQ(column("pos"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6")}));
    EXPECT_EQ(cad.gridRowsDeleted, QStringList{QStringLiteral("1:3")});
    EXPECT_EQ(stampRecords(), (QStringList{QStringLiteral("@Gehaeuse.dxf"), QStringLiteral("@Gehaeuse.dxf"), QStringLiteral("6@teil.dxf")}));
}
