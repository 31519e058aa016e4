#include "statsample/COrderedSample.h"

#include "statsample/HxStatSample.h"
#include "statsample/SampleConversions.h"
#include "statsample/StatSampleIds.h"

#include "platform/com/MemberRows.h"

#include "platform/com/ComModule.h"

#include <algorithm>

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
    const auto it = std::upper_bound(m_order.begin(), m_order.end(), pQuantil, [this](double q, int32_t p) { return q < m_values[size_t(p)]; });
    return double(it - m_order.begin()) / double(m_values.size());
}

void COrderedSample::Insert(const Variant& val, const Variant& index)
{
    const int32_t n = Count();
    int32_t k = n;
    if (!isMissing(index)) {
        const auto i = toLong(index);
        if (!i || *i < 0 || *i > n)
            failSilently();
        k = *i;
    }

    if (val.isArray()) {
        const vb::VariantArray& a = val.array();
        if (a.dimensions() != 1)
            failSilently();
        // Everything is converted before anything changes, so a bad element
        // leaves the sample as it was.
        std::vector<double> added;
        added.reserve(size_t(a.size()));
        for (const Variant& e : a.values()) {
            const auto d = toNumber(e);
            if (!d)
                failSilently();
            added.push_back(*d);
        }
        const int32_t m = int32_t(added.size());
        if (m > 0) {
            if (k < n)
                for (int32_t& p : m_order)
                    if (p >= k)
                        p += m;
            m_values.insert(m_values.begin() + k, added.begin(), added.end());
            const size_t old = m_order.size();
            for (int32_t j = 0; j < m; ++j) {
                m_order.push_back(k + j);
                m_moments.add(added[size_t(j)]);
            }
            auto cmp = [this](int32_t x, int32_t y) { return before(x, y); };
            std::sort(m_order.begin() + ptrdiff_t(old), m_order.end(), cmp);
            std::inplace_merge(m_order.begin(), m_order.begin() + ptrdiff_t(old), m_order.end(), cmp);
        }
    } else {
        const auto d = toNumber(val);
        if (!d)
            failSilently();
        if (k < n)
            for (int32_t& p : m_order)
                if (p >= k)
                    ++p;
        m_values.insert(m_values.begin() + k, *d);
        const auto at = std::upper_bound(m_order.begin(), m_order.end(), k, [this](int32_t x, int32_t y) { return before(x, y); });
        m_order.insert(at, k);
        m_moments.add(*d);
    }
    fireEvent(events::OrderedSampleChanged);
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
        const int32_t end = index + c;
        m_values.erase(m_values.begin() + index, m_values.begin() + end);
        std::erase_if(m_order, [&](int32_t p) { return p >= index && p < end; });
        for (int32_t& p : m_order)
            if (p >= end)
                p -= c;
        // Rebuilt rather than subtracted: removal would carry the rounding
        // of every earlier step, and erasing moves the index anyway.
        m_moments.reset();
        for (double v : m_values)
            m_moments.add(v);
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
    const int32_t p = m_order[size_t(index)];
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
    // The index is sorted by value, so the equal values form one run.
    const double v = m_values[size_t(m_order[size_t(index)])];
    const auto lo = std::lower_bound(m_order.begin(), m_order.end(), v, [this](int32_t p, double x) { return m_values[size_t(p)] < x; });
    const auto hi = std::upper_bound(lo, m_order.end(), v, [this](double x, int32_t p) { return x < m_values[size_t(p)]; });
    return int32_t(hi - lo);
}

}  // namespace zarp::statsample
