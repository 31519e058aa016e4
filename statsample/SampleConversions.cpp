/*
 * Turns loosely typed arguments into numbers and flags, with an empty optional in place of a
 * conversion error, and unpacks a boundaries object into two parallel vectors.
 */
#include "statsample/SampleConversions.h"

#include "statsample/IBoundaries.h"

#include <cmath>

namespace zarp::statsample {

std::optional<double> toNumber(const vb::Variant& v)
{
    try {
        const double d = v.toDouble();
        if (std::isnan(d))
            return std::nullopt;
        return d;
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

std::optional<int32_t> toLong(const vb::Variant& v)
{
    try {
        return v.toLong();
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

std::optional<bool> toFlag(const vb::Variant& v)
{
    try {
        return v.toBool();
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

BoundaryTable readBoundaries(const IBoundaries& boundaries)
{
    BoundaryTable t;
    const vb::Variant whole = boundaries.Value();
    if (!whole.isArray())
        return t;
    const vb::VariantArray& a = whole.array();
    const auto& cells = a.values();
    // Values fill the first half and flags the second: six cells give n = 3, and cell 1 pairs with
    // cell 4. A cell that does not convert becomes 0 or false, so both vectors keep length n.
    const size_t n = cells.size() / 2;
    t.values.reserve(n);
    t.flags.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        t.values.push_back(toNumber(cells[i]).value_or(0));
        t.flags.push_back(toFlag(cells[n + i]).value_or(false));
    }
    return t;
}

}  // namespace zarp::statsample
