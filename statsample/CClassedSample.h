#pragma once

#include "platform/com/ComObject.h"
#include "statsample/IClassedSample.h"

#include <memory>

namespace zarp::statsample {

class IOrderedSample;
class IClassification;
class COrderedSampleSink;
class CClassificationSink;

/// ClassedSample: counts an ordered sample into the classes of a
/// classification and recounts whenever either of them changes.
class CClassedSample : public com::ComObject, public IClassedSample {
    Q_OBJECT
    Q_INTERFACES(zarp::statsample::IClassedSample)
public:
    CClassedSample();
    ~CClassedSample() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    vb::Variant::ObjectRef OrderedSample() const override { return m_sampleObject; }
    void setOrderedSample(vb::Variant::ObjectRef sample) override;
    vb::Variant::ObjectRef Classification() const override { return m_classificationObject; }
    void setClassification(vb::Variant::ObjectRef classification) override;

    /// The recount: frequencies into the classification, or
    /// InvalidClassification when the sample does not fit.
    void Recompute();

signals:
    void ClassedSampleChanged();
    void InvalidClassification();

private:
    vb::Variant::ObjectRef m_sampleObject;
    IOrderedSample* m_sample = nullptr;
    vb::Variant::ObjectRef m_classificationObject;
    IClassification* m_classification = nullptr;
    std::shared_ptr<COrderedSampleSink> m_sampleListener;
    std::shared_ptr<CClassificationSink> m_classificationListener;
};

}  // namespace zarp::statsample
