// The computed and picture columns of the two process report types on the
// sample's dimensions page of the screen view.
#include "reportlib/printform/output/ToleranceImageList.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"

#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/ReportTypeSettings.h"

namespace zarp::printform {
namespace {

class ProcessColumnsTest : public testenv::SampleReportFixture {
protected:
    PrintForm* dims = nullptr;
    model::TeilBericht* tb = nullptr;

    void SetUp() override
    {
        SampleReportFixture::SetUp();
        dims = &bind(2);
        SheetParts::view(*dims).m_bAlleFormenPrint = true;
        SheetParts::view(*dims).m_dblSizePrint = 1.0;
        tb = dims->pagination().m_zrpAktZarp->teilBericht(2);
    }
    /// A grid column of our own at x (after the sheet's own columns).
    const FrmPosi& addColumn(const QString& sym, int32_t x)
    {
        auto pos = std::make_shared<FrmPosi>();
        pos->sSym = sym;
        pos->lngPos = x;
        pos->lngWidth = 1550;
        SheetParts::definition(*dims).m_aScrollPos.at(size_t(dims->definition().m_nAnzScrollPos)) = pos;
        ++SheetParts::definition(*dims).m_nAnzScrollPos;
        return *pos;
    }
    QImage paint(bool withPictures)
    {
        foundation::lib<foundation::FormSheetState>().g_imlToleranz = withPictures ? std::make_shared<ToleranceImageList>() : nullptr;
        box.Cls();
        dims->Display();
        return box.image();
    }
    /// Pixels that differ between the two paints, as a bounding box in twips.
    static QRect changed(const QImage& a, const QImage& b)
    {
        QRect r;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    r = r.united(QRect(x * 15, y * 15, 15, 15));
        return r;
    }
    double rowTop() const { return dims->pagination().m_lngScrollTop * 1.0 + dims->ScrollOffset(); }
};

TEST_F(ProcessColumnsTest, RangeColumnsDrawTheBarOfTheValueRead)
{
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda24range");
    // Row 1: nominal 148, +0.2/-0.2. A range column before the value's
    // column draws nothing, one after it a bar.
    addColumn(QStringLiteral("ist2_range"), 200);
    addColumn(QStringLiteral("tol_min"), 200);
    addColumn(QStringLiteral("tol_max"), 200);
    addColumn(QStringLiteral("ist1_range"), 9000);
    // Row 1: a quarter of the upper tolerance used.
    ASSERT_TRUE(tb->SetSymString(1, QStringLiteral("ist1"), QStringLiteral("148.05")));
    paint(false);  // the first paint loads the form
    const QImage plain = paint(false);
    const QImage bars = paint(true);
    if (qEnvironmentVariableIsSet("ZARP_VIEW_DUMP")) {
        plain.save(qEnvironmentVariable("ZARP_VIEW_DUMP") + QStringLiteral("/range-plain.png"));
        bars.save(qEnvironmentVariable("ZARP_VIEW_DUMP") + QStringLiteral("/range-bars.png"));
    }
    const QRect diff = changed(plain, bars);
    ASSERT_FALSE(diff.isEmpty());
    EXPECT_GE(diff.left(), 9000 + dims->XOffset() - 15);
    EXPECT_LE(diff.right(), 9000 + dims->XOffset() + 1550 + 15);
    EXPECT_GE(diff.top(), rowTop() - 15);
    // Bars only for rows with a nominal, a value and a limit: the first bar
    // sits in row 1's line.
    bool greenInRowOne = false;
    for (int x = (9000 + dims->XOffset()) / 15; x < (9000 + dims->XOffset() + 1550) / 15; ++x)
        for (int y = int(rowTop() / 15); y < int((rowTop() + 230) / 15); ++y) {
            const QColor c = bars.pixelColor(x, y);
            greenInRowOne |= c.green() > 120 && c.red() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(greenInRowOne);
    // The range bar of a line without limits stays away.
    ASSERT_TRUE(tb->SetSymString(1, QStringLiteral("ot"), QString()));
    ASSERT_TRUE(tb->SetSymString(1, QStringLiteral("ut"), QString()));
    const QImage noLimits = paint(true);
    const QImage noLimitsPlain = paint(false);
    const QRect rowOne(9000 + dims->XOffset(), int(rowTop()), 1550, 230);
    EXPECT_FALSE(changed(noLimitsPlain, noLimits).intersects(rowOne));
}

TEST_F(ProcessColumnsTest, ProcessStepColumnsShowTheirPictureOrTheEmptyOne)
{
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda24prenth");
    const QString symbols = tb->Symbols();
    addColumn(QStringLiteral("vorgang"), 7000);
    addColumn(QStringLiteral("lager"), 9000);
    paint(false);
    const QImage plain = paint(false);
    const QImage pictures = paint(true);
    if (qEnvironmentVariableIsSet("ZARP_VIEW_DUMP"))
        pictures.save(qEnvironmentVariable("ZARP_VIEW_DUMP") + QStringLiteral("/steps.png"));
    // Row 1's pictures, offset 300 right and 150 up from the cell.
    auto blue = [&](const QImage& pictures, int x0) {
        int n = 0;
        for (int x = (x0 + dims->XOffset() + 300) / 15; x < (x0 + dims->XOffset() + 700) / 15; ++x)
            for (int y = int((rowTop() - 150) / 15); y < int((rowTop() + 200) / 15); ++y) {
                const QColor c = pictures.pixelColor(x, y);
                n += c.blue() > 120 && c.red() < 80 && c.green() < 110;
            }
        return n;
    };
    // The sample's lines have no process steps: both show the empty picture.
    EXPECT_EQ(blue(pictures, 7000), 0);
    EXPECT_EQ(blue(pictures, 9000), 0);
    EXPECT_FALSE(changed(plain, pictures).isEmpty());
    // A line with an operation shows its picture (the part report has no
    // such column, so the value goes in as a new symbol).
    if (!symbols.contains(QStringLiteral("vorgang^")))
        tb->setSymbols(symbols + QStringLiteral("vorgang^"));
    ASSERT_TRUE(tb->SetSymString(1, QStringLiteral("vorgang"), QStringLiteral("x")));
    const QImage withStep = paint(true);
    EXPECT_GT(blue(withStep, 7000), 20);
    EXPECT_EQ(blue(withStep, 9000), 0);
}

}  // namespace
}  // namespace zarp::printform
