#pragma once

#include "platform/vb/Variant.h"

#include <QObject>

#include <cstdint>

namespace zarp::statsample {

/// A classed view of a sample: boundaries, the frequency of each class and
/// the classifying switch; mean, spread and distribution from the classes.
class IClassification {
public:
    virtual ~IClassification() = default;

    virtual int32_t Classifying() const = 0;
    virtual void letClassifying(int32_t on) = 0;
    /// Number of classes: the boundaries' count - 1, at least 0.
    virtual int32_t ClassCount() const = 0;
    /// The attached boundaries object (null for none).
    virtual vb::Variant::ObjectRef Boundaries() const = 0;
    /// Attaches a boundaries object (anything else, or null, attaches none).
    virtual void setBoundaries(vb::Variant::ObjectRef boundaries) = 0;
    virtual vb::Variant Frequencies(const vb::Variant& index = vb::Variant::missing()) const = 0;
    virtual void letFrequencies(const vb::Variant& index, const vb::Variant& value) = 0;
    virtual double Mean() const = 0;
    virtual double StdDev() const = 0;
    virtual double Distribution(double pQuantil) const = 0;
};

}  // namespace zarp::statsample

Q_DECLARE_INTERFACE(zarp::statsample::IClassification, "de.tarvenwerk.HxStatSample.IClassification/1.0")
