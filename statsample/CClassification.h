#pragma once

#include "platform/com/ComObject.h"
#include "statsample/IClassification.h"
#include "statsample/MomentsAccumulator.h"

#include <memory>
#include <utility>
#include <vector>

namespace zarp::statsample {

class IBoundaries;
class CBoundariesSink;

/// Classification: boundaries, frequencies per class and the classifying
/// switch; mean, spread and distribution computed from the class mids.
class CClassification : public com::ComObject, public IClassification {
    Q_OBJECT
    Q_INTERFACES(zarp::statsample::IClassification)
public:
    CClassification();
    ~CClassification() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int32_t Classifying() const override { return m_classifying; }
    void letClassifying(int32_t on) override;
    int32_t ClassCount() const override;
    vb::Variant::ObjectRef Boundaries() const override { return m_boundariesObject; }
    void setBoundaries(vb::Variant::ObjectRef boundaries) override;
    vb::Variant Frequencies(const vb::Variant& index = vb::Variant::missing()) const override;
    void letFrequencies(const vb::Variant& index, const vb::Variant& value) override;
    double Mean() const override;
    double StdDev() const override;
    double Distribution(double pQuantil) const override;

    /// The attached boundaries fired BoundariesChanged.
    void onBoundariesChanged();

signals:
    void ClassificationChanged();

private:
    std::vector<double> classMids() const;
    void rebuildMoments();

    vb::Variant::ObjectRef m_boundariesObject;
    IBoundaries* m_boundaries = nullptr;
    std::shared_ptr<CBoundariesSink> m_listener;
    std::vector<int32_t> m_frequencies;
    // What the moments hold: each class's mid and how often it was added.
    std::vector<std::pair<double, int32_t>> m_inMoments;
    MomentsAccumulator m_moments;
    int32_t m_classifying = 0;
};

}  // namespace zarp::statsample
