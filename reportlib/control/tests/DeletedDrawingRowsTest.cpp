#include "ControlTestEnv.h"

#include "platform/vb/VbError.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;

namespace {

/// A report control whose host fed part report 1 with characteristic rows
/// that carry a drawing position, as after a CAD import; the mask then
/// deletes rows.
class DeletedDrawingRows : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        // The columns of a report type whose grid keeps the drawing position.
        c->bericht()->zrpZarp()->teilBericht(1)->setSymbols(QStringLiteral("pos^merkbez^sollwert^ot^ut^einheit^wert_1^wert_2^wert_4^bem1^"));
    }
    void TearDown() override
    {
        c.reset();
        ControlTest::TearDown();
    }
    void feed(const QStringList& rows)
    {
        c->SetGridValue_Event(QStringLiteral("START"));
        for (const QString& r : rows)
            c->SetGridValue_Event(r);
        c->SetGridValue_Event(QStringLiteral("END"));
    }
    void deleteRow(int row, bool mode, const QString& posNr)
    {
        com::Args a{vb::Variant(int16_t(row)), vb::Variant(mode), vb::Variant(posNr)};
        c->maskEvent(QStringLiteral("DeleteRow"), a);
    }
    static const cadimport::CadRecordList& remembered() { return controlState().CADDaten; }
};

}  // namespace

TEST_F(DeletedDrawingRows, RowsWithADrawingAreRememberedAsRecords)
{
    EXPECT_EQ(remembered().Count(), 0);
    feed({QStringLiteral("7^Bohrung^12.5^0.1^-0.1^mm^120.25^80.5^teil.dxf^x^"),
          QStringLiteral("8^Fase^45^1^-1^°^10^20^^y^"),
          QStringLiteral("9^Länge^30^0.2^-0.2^mm^5^6^teil.dxf^z^")});

    deleteRow(2, true, QString());  // no drawing: nothing to remember
    EXPECT_EQ(remembered().Count(), 0);
    deleteRow(3, true, QString());
    deleteRow(1, true, QString());
    ASSERT_EQ(remembered().Count(), 2);

    struct Expected {
        int16_t number;
        const char *name, *nominal, *upper, *lower, *unit, *x, *y, *drawing;
    };
    const Expected expected[] = {
        {9, "Länge", "30", "0.2", "-0.2", "mm", "5", "6", "teil.dxf"},
        {7, "Bohrung", "12.5", "0.1", "-0.1", "mm", "120.25", "80.5", "teil.dxf"},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const cadimport::clsCADData& r = remembered().at(i);
        const Expected& e = expected[i];
        EXPECT_EQ(r.CharacteristicNumber, e.number);
        EXPECT_EQ(r.MerkmalBezeichnung, QString::fromUtf8(e.name));
        EXPECT_EQ(r.sollwert, QString::fromUtf8(e.nominal));
        EXPECT_EQ(r.ot, QString::fromUtf8(e.upper));
        EXPECT_EQ(r.ut, QString::fromUtf8(e.lower));
        EXPECT_EQ(r.Einheit, QString::fromUtf8(e.unit));
        EXPECT_EQ(r.XKoordinate, QString::fromUtf8(e.x));
        EXPECT_EQ(r.YKoordinate, QString::fromUtf8(e.y));
        EXPECT_EQ(r.m_strZeichnung, QString::fromUtf8(e.drawing));
        EXPECT_TRUE(r.ZKoordinate.isEmpty());
    }
    // The open record above them stays empty.
    EXPECT_TRUE(remembered().at(2).m_strZeichnung.isEmpty());
    EXPECT_TRUE(remembered().at(2).sollwert.isEmpty());
}

TEST_F(DeletedDrawingRows, DeletingACharacteristicWithdrawsItsRecords)
{
    feed({QStringLiteral("7^Bohrung^12.5^0.1^-0.1^mm^1^2^teil.dxf^^"), QStringLiteral("8^Fase^45^1^-1^°^3^4^teil.dxf^^"),
          QStringLiteral("7^Bohrung^12.5^0.1^-0.1^mm^5^6^teil2.dxf^^")});
    for (int row = 1; row <= 3; ++row)
        deleteRow(row, true, QString());
    ASSERT_EQ(remembered().Count(), 3);

    // The user deletes the row of position 7: both records of 7 are no
    // longer offered, 8 still is, and the list keeps its length.
    deleteRow(1, false, QStringLiteral("7"));
    EXPECT_EQ(remembered().Count(), 3);
    EXPECT_TRUE(remembered().at(0).m_strZeichnung.isEmpty());
    EXPECT_EQ(remembered().at(1).m_strZeichnung, u"teil.dxf");
    EXPECT_TRUE(remembered().at(2).m_strZeichnung.isEmpty());
    EXPECT_EQ(remembered().at(0).sollwert, u"12.5") << "only the drawing is cleared";

    // A position that matches nothing changes nothing.
    deleteRow(1, false, QStringLiteral("99"));
    EXPECT_EQ(remembered().at(1).m_strZeichnung, u"teil.dxf");
}

TEST_F(DeletedDrawingRows, NothingIsRememberedBeforeTheHostFedAPartReport)
{
    // No part report in work yet: the row's drawing is not even looked at.
    deleteRow(1, true, QString());
    EXPECT_EQ(remembered().Count(), 0);
}

TEST_F(DeletedDrawingRows, TheListLivesAsLongAsTheControls)
{
    feed({QStringLiteral("7^Bohrung^12.5^0.1^-0.1^mm^1^2^teil.dxf^^")});
    deleteRow(1, true, QString());
    ASSERT_EQ(remembered().Count(), 1);

    // A second control shares the list while the first lives; when the
    // last one ends the list is empty again.
    auto second = makeControl();
    EXPECT_EQ(remembered().Count(), 0) << "a starting control begins with an empty list";
    feed({QStringLiteral("7^Bohrung^12.5^0.1^-0.1^mm^1^2^teil.dxf^^")});
    deleteRow(1, true, QString());
    second.reset();
    EXPECT_EQ(remembered().Count(), 1);
    c.reset();
    EXPECT_EQ(remembered().Count(), 0);
}
