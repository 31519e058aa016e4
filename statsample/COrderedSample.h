#pragma once

#include "platform/com/ComObject.h"
#include "statsample/IOrderedSample.h"
#include "statsample/LargeVector.h"
#include "statsample/MomentsAccumulator.h"

#include <span>
#include <vector>

namespace zarp::statsample {

/// OrderedSample: values in insertion order plus an index of positions
/// sorted by (value, position), so that order statistics, ties and the
/// distribution never sort the whole sample.
///
/// The index is held in two sorted runs: the main one, and the recent
/// entries since it was last merged, kept short (a few times the square
/// root of the count) so that an entry moves few others and a merge is
/// rare; the readers search both. Values appended one by one join the
/// index when it is next read, all those appended in a row sorted together:
/// a chart that reads after every value pays a binary search and a short
/// move per value, a caller filling the sample first one sort. Every other
/// change brings the index up to date and merges it first.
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
    void insert(std::span<const double> values, std::optional<int32_t> index = std::nullopt) override;

    /// For C++ callers in the process: the values, and a copy of the order
    /// index merged into one run.
    const std::vector<double>& values() const { return m_values; }
    std::vector<int32_t> orderIndex();

signals:
    void OrderedSampleChanged();

private:
    bool before(int32_t a, int32_t b) const
    {
        const double va = m_values[size_t(a)];
        const double vb = m_values[size_t(b)];
        return va < vb || (va == vb && a < b);
    }
    int32_t insertionPoint(const vb::Variant& index) const;
    void appendOne(double v);
    void insertOne(double v, int32_t k);
    void insertMany(std::span<const double> added, int32_t k);
    /// Indexes the values appended since the index was last read.
    void settle() const;
    void mergeRecent() const;
    /// The position of the rank-th smallest value.
    int32_t positionAtRank(int32_t rank) const;

    std::vector<double> m_values;
    // The index, brought up to date by its first reader after appends.
    mutable FillVector<int32_t> m_order;   // main run
    mutable FillVector<int32_t> m_recent;  // entries since, sorted the same way
    mutable int32_t m_indexed = 0;          // positions from here on are not yet in the index
    MomentsAccumulator m_moments;
};

}  // namespace zarp::statsample
