// Range evaluation of measured values: where each actual value lies in its
// tolerance zone, shown as a picture in the row's range cells.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/mask/Step.h"
#include "platform/vb/Conversions.h"
#include "common/MessModuleValues.h"

#include <cmath>

namespace zarp::mask {

// Turns a measured value's deviation from nominal into a signed percentage of the tolerance on
// that side, and the percentage into a picture number. BereichsPruefung reads one row from left to
// right and passes its texts through BereichsProzent, rangeImage and setRangePicture, while
// SetBereichsBild joins at setRangePicture with a finished percentage for the current cell.
// Anything past a limit is reduced to 101 or -101, which rangeImage reads as out of tolerance. A
// row or grid number below 1 stands for the active one.
double GridEditor::BereichsProzent(double soll, double ot, double ut, double ist)
{
    const double d = ist - soll;
    double p = 0;
    // With soll 10, ot 0.2 and ist 10.1 the result is 50. A zero tolerance cannot be divided by,
    // so any deviation on that side counts as out; at exact nominal it puts the value on that
    // limit, with ot tested first.
    if (d > 0)
        p = ot == 0 ? 101 : 100 * d / std::abs(ot);
    else if (d < 0)
        p = ut == 0 ? -101 : 100 * d / std::abs(ut);
    else
        p = ot == 0 ? 100 : (ut == 0 ? -100 : 0);
    if (p > 100)
        return 101;
    if (p < -100)
        return -101;
    return p;
}

int16_t GridEditor::rangeImage(double e, int16_t nModus)
{
    auto rounded = [](double v) { return int16_t(vb::roundHalfEven(v)); };
    switch (nModus) {
    case 0:
        if (e < -100)
            return 2;
        if (e > 100)
            return 3;
        if (e >= -100 && e <= -85)
            return 5;
        if (e >= 85 && e <= 100)
            return 6;
        if (e >= -5 && e <= 5)
            return 4;
        if (e > 5 && e < 85)
            return rounded(e / 10 + 7);
        // Only values between -85 and -5 are left: they give pictures 17 to 24, -50 for example
        // 20.
        return rounded(e / 10 + 25);
    case 1:
        if (e > 100)
            return 48;
        if (e <= 0)
            return 27;
        // Steps of five percent from 27 up to 47 at the limit; 50 gives 37.
        return rounded(e * 20 / 100 + 27);
    case 2:
        if (e < -100)
            return 70;
        if (e >= 0)
            return 49;
        return rounded(-e * 20 / 100 + 49);
    default:
        return 0;
    }
}

void GridEditor::setRangePicture(int16_t n, int row, int col, double wert, int16_t nModus, int16_t nFlag)
{
    platform::FlexGrid& g = gridOrThrow(n);
    if (nFlag == 0 || nFlag == 4 || nModus == 4) {
        g.setCellPicture(row, col, 0);
        return;
    }
    const int16_t k = rangeImage(wert, nModus);
    g.setCellBackColor(row, col, GridColors::ButtonFace);
    g.setCellPictureAlignment(row, col, platform::PictureAlignment::CenterCenter);
    // Number 0 means the mode has no pictures, so the cell keeps the one it has.
    if (k != 0)
        g.setCellPicture(row, col, int16_t(GridPictures::RangeBase + k));
}

void GridEditor::SetBereichsBild(double wert, int16_t nModus, int16_t nFlag, int16_t nGrid)
{
    const int16_t n = nGrid < 1 ? m_st.m_nAktGrid : nGrid;
    platform::FlexGrid& g = gridOrThrow(n);
    setRangePicture(n, g.row(), g.col(), wert, nModus, nFlag);
}

void GridEditor::BereichsPruefung(int16_t nRow, int16_t nGrid)
{
    const int16_t row = nRow < 1 ? m_st.m_nAktRow : nRow;
    const int16_t n = nGrid < 1 ? m_st.m_nAktGrid : nGrid;
    if (row < 1 || n < 1)
        return;
    platform::FlexGrid& g = gridOrThrow(n);
    if (row >= g.rows())
        return;
    // The cells are read and written in place: the current cell never moves,
    // so no row event runs in the middle of the evaluation.
    QString soll, ot, ut, ist1, ist2;
    // A range column sees only what was collected from columns to its left, so nominal, tolerances
    // and actual value must stand before it.
    for (int c = 1; c < g.cols(); ++c) {
        const auto def = columnDef(n, c);
        if (!def)
            continue;
        const QString& sym = def->sym;
        if (sym == QLatin1String("sollwert"))
            soll = g.textMatrix(row, c);
        else if (sym == QLatin1String("ot"))
            ot = g.textMatrix(row, c);
        else if (sym == QLatin1String("ut"))
            ut = g.textMatrix(row, c);
        else if (sym == QLatin1String("ist1"))
            ist1 = g.textMatrix(row, c);
        else if (sym == QLatin1String("ist2"))
            ist2 = g.textMatrix(row, c);
        else if (sym == QLatin1String("ist1_range")) {
            if (soll.isEmpty() || ist1.isEmpty()) {
                g.setCellPicture(row, c, 0);
            } else if (!ot.isEmpty() || !ut.isEmpty()) {
                const double p = common::MessModule::Runden(BereichsProzent(vb::Val(soll), vb::Val(ot), vb::Val(ut), vb::Val(ist1)), 5);
                // An empty tolerance reads as 0. With ot alone, a value below nominal therefore
                // arrives as -101, and mode 1 shows it as picture 27, the same as nominal.
                const int16_t mode = !ot.isEmpty() && !ut.isEmpty() ? 0 : (!ot.isEmpty() ? 1 : 2);
                setRangePicture(n, row, c, p, mode, 1);
            }
        } else if (sym == QLatin1String("ist2_range")) {
            if (soll.isEmpty() || ot.isEmpty() || ut.isEmpty() || ist2.isEmpty()) {
                g.setCellPicture(row, c, 0);
            } else {
                const double p = common::MessModule::Runden(BereichsProzent(vb::Val(soll), vb::Val(ot), vb::Val(ut), vb::Val(ist2)), 5);
                setRangePicture(n, row, c, p, 0, 1);
            }
        }
    }
}

}  // namespace zarp::mask
