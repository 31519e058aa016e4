/*
 * Turns zoom and visible height into a scroll range by dividing a table value by the height, then
 * writes the result to the bar by property name. Zooms without a table, and height 0, take fixed
 * ranges instead.
 */
#include "reportlib/printform/view/ScrollStepsForZoom.h"

#include "platform/vb/Conversions.h"
#include "reportlib/printform/layout/FormViewAccess.h"

#include <array>

namespace zarp::printform {

namespace {

// Heights are tested against upTo in ascending order, so the first match wins; -1 marks the
// catch-all.
struct Band {
    int16_t upTo;  // highest height of the band
    int32_t n;
};

// Bands tested in order from 20 on; the last entry holds every other height.
const std::array<std::array<Band, 8>, 4> kBands{{
    {{{24, 1120}, {28, 1300}, {32, 1400}, {35, 1500}, {40, 1650}, {50, 1810}, {61, 1900}, {-1, 2000}}},
    {{{24, 1400}, {28, 1600}, {32, 1750}, {35, 1900}, {40, 2100}, {50, 2450}, {61, 2700}, {-1, 2800}}},
    {{{24, 1600}, {28, 1900}, {32, 2150}, {35, 2300}, {40, 2600}, {50, 3050}, {61, 3500}, {-1, 4000}}},
    {{{24, 1850}, {28, 2150}, {32, 2400}, {35, 2650}, {40, 3000}, {50, 3700}, {61, 4400}, {-1, 5300}}},
}};
const std::array<Band, 5> kBands90{{{30, 2600}, {40, 3400}, {50, 4250}, {61, 5200}, {-1, 6500}}};

template <typename Bands>
int32_t bandValue(const Bands& bands, int16_t height)
{
    // Heights below 20 skip the search and share the last entry with those above 61.
    if (height >= 20)
        for (const Band& b : bands)
            if (b.upTo >= 0 && height <= b.upTo)
                return b.n;
    return bands.back().n;
}

}  // namespace

ScrollSteps ScrollStepsForZoom(double zoom10, int16_t height)
{
    // Exact comparison: 7.5 counts as unknown and gets 100 with step 20.
    const bool known = zoom10 == 5 || zoom10 == 6 || zoom10 == 7 || zoom10 == 8 || zoom10 == 9;
    ScrollSteps s;
    // Also keeps height 0 out of the division below; zoom10 8 then gives 70, step 14.
    if (height == 0 || !known) {
        s.max = known ? int16_t(25 + (int(zoom10) - 5) * 15) : int16_t(100);
        s.step = vb::CInt(s.max / 5.0);
        return s;
    }
    const int32_t n = zoom10 == 9 ? bandValue(kBands90, height) : bandValue(kBands.at(size_t(int(zoom10) - 5)), height);
    // For zoom10 7 and height 30, 2150 / 30 rounds to 72, step 7.
    s.max = vb::CInt(double(n) / height);
    s.step = vb::CInt(s.max / 10.0);
    return s;
}

// The value goes last, once the new range is in place.
void applyScrollStepsForZoom(QObject* scrollBar, double zoom10, int16_t height)
{
    const ScrollSteps s = ScrollStepsForZoom(zoom10, height);
    FormViewAccess::set(scrollBar, "maximum", s.max);
    FormViewAccess::set(scrollBar, "singleStep", s.step);
    FormViewAccess::set(scrollBar, "pageStep", s.step);
    FormViewAccess::set(scrollBar, "value", FormViewAccess::getInt(scrollBar, "minimum"));
}

}  // namespace zarp::printform
