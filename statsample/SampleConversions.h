#pragma once

#include "platform/vb/Variant.h"

#include <cstdint>
#include <optional>
#include <vector>

class QObject;

namespace zarp::statsample {

class IBoundaries;

/// Conversions of argument values as the sample classes read them:
/// numbers by value, texts in the user's locale, other values as the
/// runtime converts them. Nothing when the value does not convert; NaN is
/// refused because it cannot be ordered.
std::optional<double> toNumber(const vb::Variant& v);
std::optional<int32_t> toLong(const vb::Variant& v);
std::optional<bool> toFlag(const vb::Variant& v);
/// An omitted optional argument: any error value.
inline bool isMissing(const vb::Variant& v) { return v.isError(); }

/// The whole table of a boundaries object: values and flags.
struct BoundaryTable {
    std::vector<double> values;
    std::vector<bool> flags;
};
BoundaryTable readBoundaries(const IBoundaries& boundaries);

}  // namespace zarp::statsample
