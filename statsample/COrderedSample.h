#pragma once

#include "platform/com/ComObject.h"
#include "statsample/IOrderedSample.h"
#include "statsample/MomentsAccumulator.h"

#include <vector>

namespace zarp::statsample {

/// OrderedSample: values in insertion order plus an index of positions
/// sorted by (value, position), kept up to date on every change so that
/// order statistics, ties and the distribution never sort.
class COrderedSample : public com::ComObject, public IOrderedSample {
    Q_OBJECT
    Q_INTERFACES(zarp::statsample::IOrderedSample)
public:
    COrderedSample();

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double StdDev() const override;
    double Distribution(double pQuantil) const override;
    void Insert(const vb::Variant& val, const vb::Variant& index = vb::Variant::missing()) override;
    void Erase(int32_t index, const vb::Variant& count = vb::Variant::missing()) override;
    vb::Variant Item(int32_t index, const vb::Variant& count = vb::Variant::missing()) const override;
    int32_t Count() const override { return int32_t(m_values.size()); }
    double OrderStatistic(int32_t index, vb::Variant* position = nullptr) const override;
    double Mean() const override;
    int32_t Tie(int32_t index) const override;

    /// Read-only views for C++ callers in the process.
    const std::vector<double>& values() const { return m_values; }
    const std::vector<int32_t>& orderIndex() const { return m_order; }

signals:
    void OrderedSampleChanged();

private:
    bool before(int32_t a, int32_t b) const
    {
        const double va = m_values[size_t(a)];
        const double vb = m_values[size_t(b)];
        return va < vb || (va == vb && a < b);
    }

    std::vector<double> m_values;
    std::vector<int32_t> m_order;
    MomentsAccumulator m_moments;
};

}  // namespace zarp::statsample
