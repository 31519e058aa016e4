#include "statsample/COrderedSample.h"

#include "statsample/HxStatSample.h"
#include "statsample/LargeVector.h"
#include "statsample/SampleConversions.h"
#include "statsample/StatSampleIds.h"

#include "platform/com/MemberRows.h"

#include "platform/com/ComModule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <utility>

namespace zarp::statsample {

using com::ComObject;
using vb::Variant;
using vb::VarType;

const com::ClassInfo& COrderedSample::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        using com::byRef;
        using com::byVal;
        using com::optional;
        return com::MemberTable::fromRows(
            {
                rows.property<&COrderedSample::StdDev>("StdDev", 1),
                rows.property<&COrderedSample::Distribution>("Distribution", 2, byVal("PQuantil")),
                rows.method<&COrderedSample::Insert>("Insert", 3, byVal("Val"), optional(byVal("Index"))),
                rows.method<&COrderedSample::Erase>("Erase", 4, byVal("Index"), optional(byVal("Count"))),
                rows.method<&COrderedSample::Item>("Item", 0, byVal("Index"), optional(byVal("Count"))),
                rows.property<&COrderedSample::Count>("Count", 6),
                rows.property<&COrderedSample::OrderStatistic>("OrderStatistic", 7, byVal("Index"), optional(byRef("Position"))),
                rows.property<&COrderedSample::Mean>("Mean", 8),
                rows.property<&COrderedSample::Tie>("Tie", 9, byVal("Index")),
            },
            {rows.event<&COrderedSample::OrderedSampleChanged>("OrderedSampleChanged", events::OrderedSampleChanged)});
    }();
    static const com::ClassInfo info{QStringLiteral("OrderedSample"),
                                     QStringLiteral("HxStatSample.OrderedSample.1"),
                                     QStringLiteral("HxStatSample.OrderedSample"),
                                     QStringLiteral("OrderedSample Class"),
                                     ids::CLSID_OrderedSample,
                                     ids::IID_IOrderedSample,
                                     ids::DIID_IOrderedSampleEvents,
                                     &table,
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<COrderedSample>()); }};
    return info;
}

COrderedSample::COrderedSample() : ComObject(&module()) {}

namespace {

// Key whose unsigned order is the numeric order of the value: the sign bit
// flipped for positive values, all bits for negative ones. -0 and +0 are
// one value here as they are to `<`.
uint64_t sortKey(double v)
{
    const uint64_t u = std::bit_cast<uint64_t>(v == 0 ? 0.0 : v);
    constexpr uint64_t sign = uint64_t(1) << 63;
    return (u & sign) ? ~u : (u | sign);
}

// Sorts positions by (value, position) with a radix sort on the keys of
// their values: stable, so equal values stay in the order of position, and
// a few passes over the data instead of m log m comparisons. The first
// passes split by the highest bits in which the keys differ, straight into
// the result, noting each part's smallest and largest key: a part of equal
// keys (the common case for values measured to a fixed resolution) is then
// done, a small one is sorted by its lower bits in the cache, a large one
// is split again. Apart from the result it needs little memory, which
// matters as much as the passes: fresh memory is slow to fault in.
class PositionSorter {
public:
    PositionSorter(std::span<const double> values, int32_t base) : m_values(values), m_base(base) {}

    // The positions base .. base + m - 1 in order.
    FillVector<int32_t> sorted()
    {
        const size_t m = m_values.size();
        FillVector<int32_t> positions;
        reserveLarge(positions, m);
        positions.resize(m);
        if (m < 64) {
            std::iota(positions.begin(), positions.end(), m_base);
            sortSmall(positions.data(), m);
            return positions;
        }
        uint64_t lo = ~uint64_t(0), hi = 0;
        for (const double v : m_values) {
            const uint64_t k = sortKey(v);
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
        split(positions.data(), m, nullptr, lo, hi);
        return positions;
    }

private:
    struct Entry {
        uint64_t key;
        int32_t position;
    };
    struct Part {
        uint32_t count = 0;
        uint64_t lo = ~uint64_t(0), hi = 0;
    };
    static constexpr size_t kCacheSized = size_t(1) << 14;

    uint64_t keyAt(int32_t position) const { return sortKey(m_values[size_t(position - m_base)]); }

    // Distributes n positions (those of `from` in order, or base onwards
    // when it is null) into `to` by the highest bits in which their keys,
    // lo .. hi, differ, and sorts each part.
    void split(int32_t* to, size_t n, const int32_t* from, uint64_t lo, uint64_t hi)
    {
        if (lo == hi) {  // all equal: position order
            for (size_t i = 0; i < n; ++i)
                to[i] = from ? from[i] : m_base + int32_t(i);
            return;
        }
        const int top = 64 - std::countl_zero(lo ^ hi);
        const int digitBits = std::min(top, std::clamp(int(std::bit_width(n)) - 6, 6, 14));
        const int shift = top - digitBits;
        const uint64_t mask = (uint64_t(1) << digitBits) - 1;
        std::vector<Part> parts(size_t(mask) + 1);
        auto count = [&](int32_t p) {
            const uint64_t k = keyAt(p);
            Part& part = parts[(k >> shift) & mask];
            ++part.count;
            part.lo = std::min(part.lo, k);
            part.hi = std::max(part.hi, k);
        };
        if (from)
            for (size_t i = 0; i < n; ++i)
                count(from[i]);
        else
            for (size_t i = 0; i < n; ++i)
                count(m_base + int32_t(i));
        std::vector<uint32_t> next(parts.size());
        uint32_t offset = 0;
        for (size_t d = 0; d < parts.size(); ++d) {
            next[d] = offset;
            offset += parts[d].count;
        }
        if (from)
            for (size_t i = 0; i < n; ++i)
                to[next[(keyAt(from[i]) >> shift) & mask]++] = from[i];
        else
            for (size_t i = 0; i < n; ++i)
                to[next[(sortKey(m_values[i]) >> shift) & mask]++] = m_base + int32_t(i);
        offset = 0;
        for (const Part& part : parts) {
            int32_t* positions = to + offset;
            offset += part.count;
            if (part.count < 2 || part.lo == part.hi)
                continue;
            if (part.count < 64) {
                sortSmall(positions, part.count);
            } else if (part.count <= kCacheSized) {
                sortByLowBits(positions, part.count);
            } else {
                const std::vector<int32_t> copy(positions, positions + part.count);
                split(positions, part.count, copy.data(), part.lo, part.hi);
            }
        }
    }

    void gather(const int32_t* positions, size_t n)
    {
        if (m_a.size() < n) {
            m_a.resize(n);
            m_b.resize(n);
        }
        for (size_t i = 0; i < n; ++i)
            m_a[i] = Entry{keyAt(positions[i]), positions[i]};
    }

    // Insertion sort; strict comparison keeps equal keys in position order.
    void sortSmall(int32_t* positions, size_t n)
    {
        gather(positions, n);
        for (size_t i = 1; i < n; ++i) {
            const Entry e = m_a[i];
            size_t j = i;
            for (; j > 0 && e.key < m_a[j - 1].key; --j)
                m_a[j] = m_a[j - 1];
            m_a[j] = e;
        }
        for (size_t i = 0; i < n; ++i)
            positions[i] = m_a[i].position;
    }

    // Least significant digit first, 8 bits a pass; a digit that all keys
    // share (those above the split among them) is skipped.
    void sortByLowBits(int32_t* positions, size_t n)
    {
        gather(positions, n);
        uint32_t counts[8][256] = {};
        for (size_t i = 0; i < n; ++i) {
            const uint64_t k = m_a[i].key;
            for (int d = 0; d < 8; ++d)
                ++counts[d][(k >> (8 * d)) & 0xff];
        }
        Entry* a = m_a.data();
        Entry* b = m_b.data();
        for (int d = 0; d < 8; ++d) {
            uint32_t* count = counts[d];
            const int shift = 8 * d;
            if (count[(a[0].key >> shift) & 0xff] == n)
                continue;
            uint32_t offset = 0;
            for (int v = 0; v < 256; ++v)
                offset += std::exchange(count[v], offset);
            for (size_t i = 0; i < n; ++i)
                b[count[(a[i].key >> shift) & 0xff]++] = a[i];
            std::swap(a, b);
        }
        for (size_t i = 0; i < n; ++i)
            positions[i] = a[i].position;
    }

    std::span<const double> m_values;
    int32_t m_base;
    FillVector<Entry> m_a, m_b;
};

}  // namespace

double COrderedSample::StdDev() const
{
    if (m_values.size() < 2)
        fail(QStringLiteral("COrderedSample::StdDev - Samplesize < 2 "));
    return m_moments.stdDev();
}

double COrderedSample::Mean() const
{
    if (m_values.empty())
        fail(QStringLiteral("COrderedSample::Mean - Samplesize < 1 "));
    return m_moments.sum() / double(m_values.size());
}

double COrderedSample::Distribution(double pQuantil) const
{
    if (m_values.empty())
        fail(QStringLiteral("COrderedSample::Distribution - Sample empty"));
    settle();
    auto atMost = [&](const FillVector<int32_t>& run) {
        return std::upper_bound(run.begin(), run.end(), pQuantil, [this](double q, int32_t p) { return q < m_values[size_t(p)]; }) - run.begin();
    };
    return double(atMost(m_order) + atMost(m_recent)) / double(m_values.size());
}

int32_t COrderedSample::insertionPoint(const Variant& index) const
{
    if (isMissing(index))
        return Count();
    const auto i = toLong(index);
    if (!i || *i < 0 || *i > Count())
        failSilently();
    return *i;
}

void COrderedSample::Insert(const Variant& val, const Variant& index)
{
    const int32_t k = insertionPoint(index);
    if (val.isArray()) {
        const vb::VariantArray& a = val.array();
        if (a.dimensions() != 1)
            failSilently();
        // Everything is converted before anything changes, so a bad element
        // leaves the sample as it was.
        FillVector<double> added;
        reserveLarge(added, size_t(a.size()));
        added.resize(size_t(a.size()));
        double* to = added.data();
        for (const Variant& e : a.values()) {
            const auto d = toNumber(e);
            if (!d)
                failSilently();
            *to++ = *d;
        }
        insertMany(added, k);
    } else {
        const auto d = toNumber(val);
        if (!d)
            failSilently();
        insertOne(*d, k);
    }
    fireEvent(events::OrderedSampleChanged);
}

void COrderedSample::insert(std::span<const double> values, std::optional<int32_t> index)
{
    const int32_t k = index.value_or(Count());
    if (k < 0 || k > Count() || int64_t(Count()) + int64_t(values.size()) > std::numeric_limits<int32_t>::max())
        failSilently();
    if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); }))
        failSilently();  // cannot be ordered, as in Insert
    insertMany(values, k);
    fireEvent(events::OrderedSampleChanged);
}

void COrderedSample::insertOne(double v, int32_t k)
{
    if (k == Count()) {
        appendOne(v);
        return;
    }
    settle();
    mergeRecent();
    // Room first: a failed allocation leaves the sample as it was.
    m_order.reserve(m_order.size() + 1);
    m_values.insert(m_values.begin() + k, v);
    for (int32_t& p : m_order)
        if (p >= k)
            ++p;
    const auto at = std::upper_bound(m_order.begin(), m_order.end(), k, [this](int32_t x, int32_t y) { return before(x, y); });
    m_order.insert(at, k);
    m_indexed = Count();
    m_moments.add(v);
}

void COrderedSample::appendOne(double v)
{
    // Indexed by the next reader, so that values appended in a row are
    // sorted together.
    m_values.push_back(v);
    m_moments.add(v);
}

void COrderedSample::settle() const
{
    const int32_t n = Count();
    if (m_indexed == n)
        return;
    if (n - m_indexed == 1) {
        // The new position is the largest: it goes after every equal value.
        const double v = m_values.back();
        const auto at = std::upper_bound(m_recent.begin(), m_recent.end(), v, [this](double x, int32_t q) { return x < m_values[size_t(q)]; });
        m_recent.insert(at, m_indexed);
    } else {
        const FillVector<int32_t> sorted = PositionSorter(std::span(m_values).subspan(size_t(m_indexed)), m_indexed).sorted();
        const auto old = ptrdiff_t(m_recent.size());
        m_recent.insert(m_recent.end(), sorted.begin(), sorted.end());
        std::inplace_merge(m_recent.begin(), m_recent.begin() + old, m_recent.end(), [this](int32_t x, int32_t y) { return before(x, y); });
    }
    m_indexed = n;
    // An entry into the recent run moves about half of it, a merge about
    // the main run: about 8 x sqrt(n) balances the two (a merge costs more
    // per entry).
    if (double(m_recent.size()) > std::max(256.0, 8 * std::sqrt(double(n))))
        mergeRecent();
}

void COrderedSample::insertMany(std::span<const double> added, int32_t k)
{
    const int32_t m = int32_t(added.size());
    if (m == 0)
        return;
    const std::less<const double*> below;
    if (below(added.data(), m_values.data() + m_values.size()) && below(m_values.data(), added.data() + added.size())) {
        // The sample's own values (values() handed back): the insertion
        // moves them, so they are copied first.
        const std::vector<double> copy(added.begin(), added.end());
        insertMany(copy, k);
        return;
    }
    settle();
    mergeRecent();
    const int32_t n = Count();
    const size_t total = size_t(n) + size_t(m);
    // Everything that allocates comes first, so that a failure leaves the
    // sample as it was.
    FillVector<int32_t> sorted = PositionSorter(added, k).sorted();
    std::vector<double> grown;
    if (m_values.capacity() < total)
        reserveLarge(grown, total);
    FillVector<int32_t> merged;
    if (n > 0)
        reserveLarge(merged, total);

    if (k < n)
        for (int32_t& p : m_order)
            if (p >= k)
                p += m;
    if (m_values.capacity() >= total) {
        m_values.insert(m_values.begin() + k, added.begin(), added.end());
    } else {
        grown.insert(grown.end(), m_values.begin(), m_values.begin() + k);
        grown.insert(grown.end(), added.begin(), added.end());
        grown.insert(grown.end(), m_values.begin() + k, m_values.end());
        m_values.swap(grown);
    }
    m_moments.addAll(added);
    m_indexed = Count();
    if (n == 0) {
        m_order = std::move(sorted);
        return;
    }
    std::merge(m_order.begin(), m_order.end(), sorted.begin(), sorted.end(), std::back_inserter(merged),
               [this](int32_t x, int32_t y) { return before(x, y); });
    m_order.swap(merged);
}

void COrderedSample::mergeRecent() const
{
    if (m_recent.empty())
        return;
    const auto old = ptrdiff_t(m_order.size());
    m_order.insert(m_order.end(), m_recent.begin(), m_recent.end());
    m_recent.clear();
    std::inplace_merge(m_order.begin(), m_order.begin() + old, m_order.end(), [this](int32_t x, int32_t y) { return before(x, y); });
}

std::vector<int32_t> COrderedSample::orderIndex()
{
    settle();
    mergeRecent();
    return {m_order.begin(), m_order.end()};
}

int32_t COrderedSample::positionAtRank(int32_t rank) const
{
    const FillVector<int32_t>& a = m_order;
    const FillVector<int32_t>& r = m_recent;
    const int32_t na = int32_t(a.size()), nr = int32_t(r.size());
    if (nr == 0)
        return a[size_t(rank)];
    // The `rank` smallest values are the first rank - j of the main run and
    // the first j of the recent one, for the smallest j at which the last of
    // those main entries orders before recent entry j.
    int32_t lo = std::max(0, rank - na), hi = std::min(rank, nr);
    while (lo < hi) {
        const int32_t j = lo + (hi - lo) / 2;
        const int32_t t = rank - j;
        if (t == 0 || before(a[size_t(t - 1)], r[size_t(j)]))
            hi = j;
        else
            lo = j + 1;
    }
    const int32_t t = rank - lo;
    if (lo == nr)
        return a[size_t(t)];
    if (t == na)
        return r[size_t(lo)];
    return before(r[size_t(lo)], a[size_t(t)]) ? r[size_t(lo)] : a[size_t(t)];
}

void COrderedSample::Erase(int32_t index, const Variant& count)
{
    int32_t c = 1;
    if (!isMissing(count)) {
        const auto i = toLong(count);
        if (!i || *i < 0)  // a negative count has no meaning: refused
            failSilently();
        c = *i;
    }
    if (index < 0 || int64_t(index) + c > Count())
        failSilently();
    if (c > 0) {
        settle();
        mergeRecent();
        const int32_t end = index + c;
        m_values.erase(m_values.begin() + index, m_values.begin() + end);
        std::erase_if(m_order, [&](int32_t p) { return p >= index && p < end; });
        for (int32_t& p : m_order)
            if (p >= end)
                p -= c;
        // Rebuilt rather than subtracted: removal would carry the rounding
        // of every earlier step, and erasing moves the index anyway.
        m_moments.reset();
        m_moments.addAll(m_values);
        m_indexed = Count();
    }
    fireEvent(events::OrderedSampleChanged);
}

Variant COrderedSample::Item(int32_t index, const Variant& count) const
{
    const int32_t n = Count();
    if (index < 0 || index >= n)
        fail(QStringLiteral("COrderedSample::Item - Index out of range"));
    if (isMissing(count))
        return Variant(m_values[size_t(index)]);
    const auto c = toLong(count);
    if (!c)
        failSilently();
    const int64_t e = int64_t(index) + *c;
    if (e < 0 || e > n)
        fail(QStringLiteral("COrderedSample::Item - Index out of range"));
    const int32_t len = *c < 0 ? -*c : *c;
    vb::VariantArray out(0, len - 1);
    const int32_t step = *c < 0 ? -1 : 1;
    for (int32_t j = 0; j < len; ++j)
        out[j] = Variant(m_values[size_t(index + j * step)]);
    return Variant(std::move(out));
}

double COrderedSample::OrderStatistic(int32_t index, Variant* position) const
{
    if (index < 0 || index >= Count())
        failSilently();
    settle();
    const int32_t p = positionAtRank(index);
    if (position && !position->isError()) {
        Variant& pos = *position;
        switch (pos.type()) {
        case VarType::Empty:
        case VarType::Long: pos = Variant(p); break;
        case VarType::Integer:
            if (p > 32767)
                failSilently();
            pos = Variant(int16_t(p));
            break;
        case VarType::Byte:
            if (p > 255)
                failSilently();
            pos = Variant(uint8_t(p));
            break;
        case VarType::Single: pos = Variant(float(p)); break;
        case VarType::Double: pos = Variant(double(p)); break;
        case VarType::String: pos = Variant(QString::number(p)); break;
        default: failSilently();
        }
    }
    return m_values[size_t(p)];
}

int32_t COrderedSample::Tie(int32_t index) const
{
    if (index < 0 || index >= Count())
        fail(QStringLiteral("COrderedSample::Tie - Specified Index out of range "));
    settle();
    // Each run is sorted by value, so the equal values form one stretch in each.
    const double v = m_values[size_t(positionAtRank(index))];
    auto equal = [&](const FillVector<int32_t>& run) {
        const auto lo = std::lower_bound(run.begin(), run.end(), v, [this](int32_t p, double x) { return m_values[size_t(p)] < x; });
        const auto hi = std::upper_bound(lo, run.end(), v, [this](double x, int32_t p) { return x < m_values[size_t(p)]; });
        return int32_t(hi - lo);
    };
    return equal(m_order) + equal(m_recent);
}

}  // namespace zarp::statsample
