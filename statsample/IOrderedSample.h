#pragma once

#include "platform/vb/Variant.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <span>

namespace zarp::statsample {

/// The measured values of one characteristic in insertion order, with an
/// order index by value. Members raise com::ComError (E_FAIL) on failure;
/// every successful Insert and Erase raises OrderedSampleChanged once.
/// Optional arguments are omitted by passing Variant::missing().
class IOrderedSample {
public:
    virtual ~IOrderedSample() = default;

    /// Sample standard deviation; needs two values.
    virtual double StdDev() const = 0;
    /// Share of values <= pQuantil (empirical distribution function).
    virtual double Distribution(double pQuantil) const = 0;
    /// Inserts one value or a one-dimensional array of values at `index`
    /// (a position 0..Count), appending when it is omitted.
    virtual void Insert(const vb::Variant& val, const vb::Variant& index = vb::Variant::missing()) = 0;
    /// Removes `count` (default 1) values from position `index` on.
    virtual void Erase(int32_t index, const vb::Variant& count = vb::Variant::missing()) = 0;
    /// The value at a position, or an array of |count| values read forwards
    /// (count > 0) or backwards (count < 0).
    virtual vb::Variant Item(int32_t index, const vb::Variant& count = vb::Variant::missing()) const = 0;
    virtual int32_t Count() const = 0;
    /// The index-th smallest value (0-based, equal values by position);
    /// `position`, when given, receives its position in insertion order.
    virtual double OrderStatistic(int32_t index, vb::Variant* position = nullptr) const = 0;
    virtual double Mean() const = 0;
    /// How many values equal the index-th smallest one.
    virtual int32_t Tie(int32_t index) const = 0;

    /// Inserts plain numbers in one step, as Insert does an array of them
    /// (one OrderedSampleChanged), at a position 0..Count or appended. A
    /// NaN or a position out of range fails (E_FAIL) and changes nothing.
    virtual void insert(std::span<const double> values, std::optional<int32_t> index = std::nullopt) = 0;
};

}  // namespace zarp::statsample

Q_DECLARE_INTERFACE(zarp::statsample::IOrderedSample, "de.tarvenwerk.HxStatSample.IOrderedSample/1.0")
