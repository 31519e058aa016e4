#pragma once

#include "platform/vb/Variant.h"

#include <QObject>

#include <cstdint>

namespace zarp::statsample {

/// Strictly ascending class boundaries, each with a flag: set, a value on
/// the boundary counts in the class above it; clear, in the class below.
/// Every change raises BoundariesChanged.
///
/// The whole set is an n x 2 array of Variants (values, then flags as
/// Booleans); a single index 0..n-1 names a value, n..2n-1 a flag.
class IBoundaries {
public:
    virtual ~IBoundaries() = default;

    virtual vb::Variant Value(const vb::Variant& index = vb::Variant::missing()) const = 0;
    /// Replaces the whole set (index omitted; a one- or two-dimensional
    /// array) or changes one value or, with a Boolean, one flag.
    virtual void letValue(const vb::Variant& index, const vb::Variant& value) = 0;
    virtual int32_t Count() const = 0;
};

}  // namespace zarp::statsample

Q_DECLARE_INTERFACE(zarp::statsample::IBoundaries, "de.tarvenwerk.HxStatSample.IBoundaries/1.0")
