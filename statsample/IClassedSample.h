#pragma once

#include "platform/vb/Variant.h"

#include <QObject>

namespace zarp::statsample {

/// Counts an ordered sample into the classes of a classification and keeps
/// the frequencies current as either side changes.
class IClassedSample {
public:
    virtual ~IClassedSample() = default;

    virtual vb::Variant::ObjectRef OrderedSample() const = 0;
    virtual void setOrderedSample(vb::Variant::ObjectRef sample) = 0;
    virtual vb::Variant::ObjectRef Classification() const = 0;
    virtual void setClassification(vb::Variant::ObjectRef classification) = 0;
};

}  // namespace zarp::statsample

Q_DECLARE_INTERFACE(zarp::statsample::IClassedSample, "de.tarvenwerk.HxStatSample.IClassedSample/1.0")
