/*
 * Counts the values of an ordered sample into the classes of a classification and writes the
 * frequencies back into it. Setting either source hands it to followSource with its listener and
 * then runs Recompute. That method checks in turn for a classification, for classes, for enough
 * boundaries and for a sample that fits, and only then counts, writes and reports. The listeners
 * reach this object through a plain owner pointer, which the destructor has to clear.
 */
#include "statsample/CClassedSample.h"

#include "statsample/HxStatSample.h"
#include "statsample/IBoundaries.h"
#include "statsample/IClassification.h"
#include "statsample/IOrderedSample.h"
#include "statsample/SampleConversions.h"
#include "statsample/SampleListeners.h"
#include "statsample/StatSampleIds.h"

#include "platform/com/MemberRows.h"

#include <cmath>

namespace zarp::statsample {

using com::ComObject;
using vb::Variant;

namespace {
// The recount ignores the results of the calls it makes.
template <typename F, typename T>
T orDefault(F&& f, T fallback)
{
    // Only these two error types are swallowed; anything else passes through. T comes from the
    // fallback and is also the return type, so the result of f is converted to it.
    try {
        return f();
    } catch (const com::ComError&) {
        return fallback;
    } catch (const vb::VbError&) {
        return fallback;
    }
}
}  // namespace

const com::ClassInfo& CClassedSample::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows(com::byVal("newVal"));
        return com::MemberTable::fromRows(
            {
                rows.property<&CClassedSample::OrderedSample, &CClassedSample::setOrderedSample>("OrderedSample", 1),
                rows.property<&CClassedSample::Classification, &CClassedSample::setClassification>("Classification", 2),
            },
            {
                rows.event<&CClassedSample::ClassedSampleChanged>("ClassedSampleChanged", events::ClassedSampleChanged),
                rows.event<&CClassedSample::InvalidClassification>("InvalidClassification", events::InvalidClassification),
            });
    }();
    static const com::ClassInfo info{QStringLiteral("ClassedSample"),
                                     QStringLiteral("HxStatSample.ClassedSample.1"),
                                     QStringLiteral("HxStatSample.ClassedSample"),
                                     QStringLiteral("ClassedSample Class"),
                                     ids::CLSID_ClassedSample,
                                     ids::IID_IClassedSample,
                                     ids::DIID_IClassedSampleEvents,
                                     &table,
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CClassedSample>()); }};
    return info;
}

CClassedSample::CClassedSample()
    : ComObject(&module()), m_sampleListener(std::make_shared<COrderedSampleSink>()), m_classificationListener(std::make_shared<CClassificationSink>())
{
    m_sampleListener->owner = this;
    m_classificationListener->owner = this;
}

CClassedSample::~CClassedSample()
{
    // The sources may outlive this object: they must not call back into it.
    m_sampleListener->owner = nullptr;
    m_classificationListener->owner = nullptr;
    detachListener(m_sampleObject.get(), ids::DIID_IOrderedSampleEvents, m_sampleListener->cookie);
    detachListener(m_classificationObject.get(), ids::DIID_IClassificationEvents, m_classificationListener->cookie);
}

void CClassedSample::setOrderedSample(Variant::ObjectRef sample)
{
    followSource(m_sampleObject, m_sample, std::move(sample), ids::DIID_IOrderedSampleEvents, m_sampleListener);
    Recompute();
}

void CClassedSample::setClassification(Variant::ObjectRef classification)
{
    followSource(m_classificationObject, m_classification, std::move(classification), ids::DIID_IClassificationEvents, m_classificationListener);
    Recompute();
}

void CClassedSample::Recompute()
{
    // Event handlers re-enter and may replace the sample or the
    // classification meanwhile: hold on to the ones this recount started with.
    const Variant::ObjectRef keepClassification = m_classificationObject;
    const Variant::ObjectRef keepSample = m_sampleObject;
    IClassification* cls = m_classification;
    IOrderedSample* sample = m_sample;

    if (!cls) {
        fireEvent(events::InvalidClassification);
        return;
    }
    // Read once at the start: invalid() may switch it off later, and the closing event goes by
    // this first state.
    const int32_t classifying = orDefault([&] { return cls->Classifying(); }, 0);
    const int32_t k = orDefault([&] { return cls->ClassCount(); }, 0);
    auto invalid = [&] {
        if (classifying) {
            // Switched off before the event, so handlers already see the new state. If it was off
            // from the start, nothing is reported.
            orDefault([&] { cls->letClassifying(0); return 0; }, 0);
            fireEvent(events::InvalidClassification);
        }
    };
    if (k == 0) {
        invalid();
        return;
    }
    auto* boundaries = qobject_cast<IBoundaries*>(orDefault([&] { return cls->Boundaries(); }, Variant::ObjectRef()).get());
    const BoundaryTable b = boundaries ? readBoundaries(*boundaries) : BoundaryTable{};
    // k classes need k + 1 boundaries. A missing boundaries object gives an empty table and also
    // ends here, with no event and the frequencies untouched.
    if (b.values.size() < size_t(k) + 1)
        return;

    // With no sample or an empty one the fit check is skipped and every class gets 0.
    const int32_t n = sample ? orDefault([&] { return sample->Count(); }, 0) : 0;
    if (n > 0) {
        const double min = orDefault([&] { return sample->OrderStatistic(0); }, 0.0);
        const double max = orDefault([&] { return sample->OrderStatistic(n - 1); }, 0.0);
        // A set flag puts a value equal to the boundary into the class above. A minimum on the
        // lowest boundary therefore fits only with the flag, a maximum on the highest only without
        // it: boundaries 0 and 10 without flags take a 10 but not a 0.
        const bool fitsBelow = min > b.values.front() || (min == b.values.front() && b.flags.front());
        const bool fitsAbove = max < b.values[size_t(k)] || (max == b.values[size_t(k)] && !b.flags[size_t(k)]);
        if (!fitsBelow || !fitsAbove) {
            invalid();
            return;
        }
    }

    // Per class one binary search for the values <= its upper boundary, and
    // a second one for the run of values equal to it when they belong above.
    vb::VariantArray counted(0, k - 1);
    int32_t prev = 0;
    for (int32_t i = 0; i < k; ++i) {
        int32_t freq = 0;
        if (n > 0) {
            const double u = b.values[size_t(i) + 1];
            // n times a share can fall just short of a whole count: 2.9999999 plus 0.001 still
            // truncates to 3.
            int32_t cum = int32_t(std::trunc(n * orDefault([&] { return sample->Distribution(u); }, 0.0) + 0.001));
            // Take the sample 1, 5, 5, 8 and boundaries 0, 5, 10 with the flag set on 5 only. For
            // the first class cum is 3, the value at index 2 equals 5, and its tie of 2 comes off,
            // leaving 1. The second class reaches 4 and gets 4 - 1 = 3.
            if (cum > 0 && b.flags[size_t(i) + 1] && orDefault([&] { return sample->OrderStatistic(cum - 1); }, 0.0) == u)
                cum -= orDefault([&] { return sample->Tie(cum - 1); }, 0);
            freq = cum > 0 ? cum - prev : 0;
            prev = cum;
        }
        counted[i] = Variant(freq);
    }

    const Variant current = orDefault([&] { return cls->Frequencies(); }, Variant());
    if (!current.isArray() || current.array().values() != counted.values()) {
        const int32_t was = m_classificationListener->enabled;
        m_classificationListener->enabled = 0;  // our own write must not start another recount
        orDefault([&] { cls->letFrequencies(Variant::missing(), Variant(counted)); return 0; }, 0);
        // The former setting goes back, not a fixed 1, so a recount that runs inside another
        // leaves the listener as it found it.
        m_classificationListener->enabled = was;
    }
    // Also fired when the frequencies came out the same, since the sample behind them may be a
    // different one.
    if (classifying)
        fireEvent(events::ClassedSampleChanged);
}

}  // namespace zarp::statsample
