/*
 * Treats classed data as a distribution: the boundaries come from a followed object, the
 * frequencies are put by a client or a recount, and mean, standard deviation and distribution
 * function are worked out from both. m_inMoments pairs class mids with frequencies, and
 * rebuildMoments sums these pairs into m_moments, so a changed pair takes effect only after that
 * step. Frequencies can be put while Classifying is off, but the three statistics fail until it is
 * on. ClassificationChanged tells listeners that classes, frequencies or the switch have changed.
 */
#include "statsample/CClassification.h"

#include "statsample/HxStatSample.h"
#include "statsample/IBoundaries.h"
#include "statsample/SampleConversions.h"
#include "statsample/SampleListeners.h"
#include "statsample/StatSampleIds.h"

#include "platform/com/MemberRows.h"

#include <algorithm>
#include <cmath>

namespace zarp::statsample {

using com::ComObject;
using vb::Variant;

const com::ClassInfo& CClassification::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        using com::byVal;
        using com::optional;
        return com::MemberTable::fromRows(
            {
                rows.property<&CClassification::Classifying, &CClassification::letClassifying>("Classifying", 1),
                rows.property<&CClassification::ClassCount>("ClassCount", 2),
                rows.property<&CClassification::Boundaries, &CClassification::setBoundaries>("Boundaries", 3),
                rows.property<&CClassification::Frequencies, &CClassification::letFrequencies>("Frequencies", 4, optional(byVal("Index")), byVal("newVal")),
                rows.property<&CClassification::Mean>("Mean", 5),
                rows.property<&CClassification::StdDev>("StdDev", 6),
                rows.property<&CClassification::Distribution>("Distribution", 7, byVal("PQuantil")),
            },
            {rows.event<&CClassification::ClassificationChanged>("ClassificationChanged", events::ClassificationChanged)});
    }();
    static const com::ClassInfo info{QStringLiteral("Classification"),
                                     QStringLiteral("HxStatSample.Classification.1"),
                                     QStringLiteral("HxStatSample.Classification"),
                                     QStringLiteral("Classification Class"),
                                     ids::CLSID_Classification,
                                     ids::IID_IClassification,
                                     ids::DIID_IClassificationEvents,
                                     &table,
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CClassification>()); }};
    return info;
}

CClassification::CClassification() : ComObject(&module()), m_listener(std::make_shared<CBoundariesSink>())
{
    m_listener->owner = this;
}

CClassification::~CClassification()
{
    m_listener->owner = nullptr;
    detachListener(m_boundariesObject.get(), ids::DIID_IBoundariesEvents, m_listener->cookie);
}

void CClassification::letClassifying(int32_t on)
{
    const int32_t was = m_classifying;
    // Any nonzero value is stored as 1. Only the step from 0 to 1 fires the event; switching off
    // or putting 1 again is silent.
    m_classifying = on != 0 ? 1 : 0;
    if (was == 0 && m_classifying == 1)
        fireEvent(events::ClassificationChanged);
}

int32_t CClassification::ClassCount() const
{
    if (!m_boundaries)
        return 0;
    // Four boundaries make three classes; max keeps an empty list from giving -1.
    return std::max(0, m_boundaries->Count() - 1);
}

void CClassification::setBoundaries(Variant::ObjectRef boundaries)
{
    followSource(m_boundariesObject, m_boundaries, std::move(boundaries), ids::DIID_IBoundariesEvents, m_listener);
    // The old mids do not belong to the new boundaries, so the moments are emptied before a
    // handler of the event can ask for them. m_frequencies stays as it is.
    m_inMoments.clear();
    m_moments.reset();
    fireEvent(events::ClassificationChanged);
}

void CClassification::onBoundariesChanged()
{
    // The frequencies stay, but the mids they stand for moved: without this
    // the moments would keep the old mids whenever the recount finds the
    // same frequencies and writes nothing.
    if (!m_inMoments.empty() && int32_t(m_inMoments.size()) == ClassCount()) {
        // Mids are matched to the stored pairs by index, which works only while the class count is
        // the same, hence the size test above.
        const std::vector<double> mids = classMids();
        for (size_t i = 0; i < m_inMoments.size(); ++i)
            m_inMoments[i].first = mids[i];
        rebuildMoments();
    }
    // Fired with Classifying off as well, unlike the event in letFrequencies.
    fireEvent(events::ClassificationChanged);
}

std::vector<double> CClassification::classMids() const
{
    std::vector<double> mids;
    if (!m_boundaries)
        return mids;
    const BoundaryTable t = readBoundaries(*m_boundaries);
    // Boundaries 0, 10, 30 give the mids 5 and 20. Comparing i + 1 with the size avoids size() -
    // 1, which would wrap around for an empty list.
    for (size_t i = 0; i + 1 < t.values.size(); ++i)
        mids.push_back((t.values[i] + t.values[i + 1]) / 2);
    return mids;
}

void CClassification::rebuildMoments()
{
    // Summed afresh from all pairs, so a replaced frequency leaves nothing of its old share
    // behind.
    m_moments.reset();
    for (const auto& [mid, count] : m_inMoments)
        m_moments.add(mid, count);
}

Variant CClassification::Frequencies(const Variant& index) const
{
    if (isMissing(index)) {
        // The whole array has the length that is stored, while a single index is checked against
        // the current class count. With nothing stored the bounds are 0 To -1.
        vb::VariantArray out(0, int(m_frequencies.size()) - 1);
        for (size_t i = 0; i < m_frequencies.size(); ++i)
            out[int(i)] = Variant(m_frequencies[i]);
        return Variant(std::move(out));
    }
    const auto i = toLong(index);
    if (!i)
        fail(QStringLiteral("CClassification::Frequencies - Error in index type"));
    if (*i < 0 || *i >= ClassCount())
        fail(QStringLiteral("CClassification::Frequencies - Index out of range"));
    // A class without a stored frequency (more classes than the last put) counts as 0.
    return Variant(size_t(*i) < m_frequencies.size() ? m_frequencies[size_t(*i)] : 0);
}

void CClassification::letFrequencies(const Variant& index, const Variant& value)
{
    const int32_t classes = ClassCount();
    if (classes == 0)
        fail(QStringLiteral("CClassification::Frequencies - No classes defined"));
    const std::vector<double> mids = classMids();
    bool changed = false;
    if (isMissing(index)) {
        if (!value.isArray())
            fail(QStringLiteral("CClassification::Frequencies - Missing array"));
        const vb::VariantArray& a = value.array();
        if (a.dimensions() != 1)
            fail(QStringLiteral("CClassification::Frequencies - Error in array count"));
        if (a.size() != classes)
            fail(QStringLiteral("CClassification::Frequencies - Error in array size"));
        // Collected in a local list first, so one bad element leaves the stored frequencies and
        // the moments untouched. Elements are taken in order, whatever the lower bound of the
        // array.
        std::vector<int32_t> freqs;
        freqs.reserve(size_t(classes));
        for (const Variant& e : a.values()) {
            const auto f = toLong(e);
            if (!f || *f < 0)
                fail(QStringLiteral("CClassification::Frequencies - Error reading data"));
            freqs.push_back(*f);
        }
        if (freqs != m_frequencies) {
            m_frequencies = std::move(freqs);
            m_inMoments.clear();
            for (int32_t i = 0; i < classes; ++i)
                m_inMoments.emplace_back(mids[size_t(i)], m_frequencies[size_t(i)]);
            rebuildMoments();
            changed = true;
        }
    } else {
        const auto i = toLong(index);
        if (!i)
            fail(QStringLiteral("CClassification::Frequencies - Error in index type"));
        const auto f = toLong(value);
        if (!f || *f < 0)
            fail(QStringLiteral("CClassification::Frequencies - Error in value type"));
        if (*i < 0 || *i >= classes)
            fail(QStringLiteral("CClassification::Frequencies - Index out of range"));
        // From here on each current class has an entry, so index i can be used; classes that had
        // none start at 0.
        if (m_frequencies.size() < size_t(classes))
            m_frequencies.resize(size_t(classes), 0);
        if (m_frequencies[size_t(*i)] != *f) {
            m_frequencies[size_t(*i)] = *f;
            // Only this class's share changes; the others keep what they added.
            if (m_inMoments.size() <= size_t(*i))
                m_inMoments.resize(size_t(*i) + 1, {0.0, 0});
            m_inMoments[size_t(*i)] = {mids[size_t(*i)], *f};
            rebuildMoments();
            changed = true;
        }
    }
    // With Classifying off the new frequencies are stored silently; letClassifying fires the event
    // when it is switched on.
    if (changed && m_classifying)
        fireEvent(events::ClassificationChanged);
}

double CClassification::Mean() const
{
    if (!m_classifying)
        fail(QStringLiteral("CClassification::Mean - Not Classifying "));
    if (m_moments.count() < 1)
        fail(QStringLiteral("CClassification::Mean - Samplesize < 1 "));
    // The class mid stands for each value in its class: 2 values at mid 5 and 3 at mid 20 give 70
    // / 5 = 14.
    return m_moments.sum() / m_moments.count();
}

double CClassification::StdDev() const
{
    if (!m_classifying)
        fail(QStringLiteral("CClassification::StdDev - Not Classifying "));
    // This counts values, not classes: a single class with frequency 2 is enough.
    if (m_moments.count() < 2)
        fail(QStringLiteral("CClassification::StdDev - Samplesize < 2 "));
    return m_moments.stdDev();
}

double CClassification::Distribution(double x) const
{
    if (!m_classifying)
        fail(QStringLiteral("CClassification::Distribution - Not Classifying "));
    const int32_t c = ClassCount();
    // ClassCount is also 0 without a boundaries object, so this check is what allows m_boundaries
    // to be dereferenced below.
    if (c == 0)
        fail(QStringLiteral("CClassification::Distribution - No Classes "));
    // Must come before the search: comparisons with NaN are false, so it would pass both edge
    // tests, lower_bound would return the first position, and the - 1 for k would wrap around.
    if (std::isnan(x))
        failSilently();
    const std::vector<double> b = readBoundaries(*m_boundaries).values;
    if (x < b.front() || x == b.front())
        return 0;
    // The edges are answered before the total is looked at, so the top boundary gives 1 even when
    // no frequencies are there.
    if (x >= b[size_t(c)])
        return 1;
    const int32_t total = m_moments.count();
    if (total == 0)  // new boundaries, no frequencies put since: no share to give
        return 0;
    auto freq = [&](size_t i) { return i < m_frequencies.size() ? double(m_frequencies[i]) : 0.0; };
    // The class k with b(k) < x <= b(k + 1).
    const size_t k = size_t(std::lower_bound(b.begin(), b.end(), x) - b.begin()) - 1;
    // k is a valid class here: x lies above the first boundary and below the last, so lower_bound
    // cannot return the first position or the end.
    double below = 0;
    for (size_t i = 0; i < k; ++i)
        below += freq(i);
    // Values are taken as evenly spread within their class. With boundaries 0, 10, 30 and
    // frequencies 2 and 3, x = 20 falls in class 1: below is 2, half of the 3 adds 1.5, and 3.5 /
    // 5 gives 0.7. The division is defined because the boundaries are strictly ascending.
    return (below + (x - b[k]) / (b[k + 1] - b[k]) * freq(k)) / total;
}

}  // namespace zarp::statsample
