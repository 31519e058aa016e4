/*
 * Carries change events from one object of the library to another. A listener is advised on a
 * source's connection point, and the cookie it gets back is what later takes it off again. When an
 * event arrives, the listener checks its number and its owner pointer and then calls the owner: a
 * recount for the sample and classification listeners, a notice of changed boundaries for the
 * third.
 */
#include "statsample/SampleListeners.h"

#include "statsample/CClassedSample.h"
#include "statsample/CClassification.h"
#include "statsample/HxStatSample.h"
#include "statsample/StatSampleIds.h"

namespace zarp::statsample {

using com::ComObject;

namespace {
// The listeners have no members of their own; they only answer events.
const com::MemberTable& noMembers()
{
    static const com::MemberTable table = com::MemberTable::fromRows({});
    return table;
}
}  // namespace

COrderedSampleSink::COrderedSampleSink() : ComObject(&module()) {}
CClassificationSink::CClassificationSink() : ComObject(&module()) {}
CBoundariesSink::CBoundariesSink() : ComObject(&module()) {}

const com::ClassInfo& COrderedSampleSink::staticClassInfo()
{
    // The factory leaves owner null, so a listener created through it ignores events until an
    // owner is set.
    static const com::ClassInfo info{QStringLiteral("OrderedSampleSink"),
                                     QStringLiteral("HxStatSample.OrderedSampleSink.1"),
                                     QStringLiteral("HxStatSample.OrderedSampleSink"),
                                     QStringLiteral("OrderedSampleSink Class"),
                                     ids::CLSID_OrderedSampleSink,
                                     ids::IID_IOrderedSampleSink,
                                     {},
                                     &noMembers(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<COrderedSampleSink>()); }};
    return info;
}

const com::ClassInfo& CClassificationSink::staticClassInfo()
{
    static const com::ClassInfo info{QStringLiteral("ClassificationSink"),
                                     QStringLiteral("HxStatSample.ClassificationSink.1"),
                                     QStringLiteral("HxStatSample.ClassificationSink"),
                                     QStringLiteral("ClassificationSink Class"),
                                     ids::CLSID_ClassificationSink,
                                     ids::IID_IClassificationSink,
                                     {},
                                     &noMembers(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CClassificationSink>()); }};
    return info;
}

const com::ClassInfo& CBoundariesSink::staticClassInfo()
{
    static const com::ClassInfo info{QStringLiteral("BoundariesSink"),
                                     QStringLiteral("HxStatSample.BoundariesSink.1"),
                                     QStringLiteral("HxStatSample.BoundariesSink"),
                                     QStringLiteral("BoundariesSink Class"),
                                     ids::CLSID_BoundariesSink,
                                     ids::IID_IBoundariesSink,
                                     {},
                                     &noMembers(),
                                     [] { return std::shared_ptr<ComObject>(std::make_shared<CBoundariesSink>()); }};
    return info;
}

// Yields 0 for a null source, for an object that is no ComObject and for one without the requested
// connection point, so callers need no check of their own.
uint32_t attachListener(QObject* source, const QUuid& eventsIid, std::shared_ptr<com::EventSink> listener)
{
    auto* com = qobject_cast<ComObject*>(source);
    // The local variable com does not get in the way of the namespace here: lookup of a name
    // before :: skips variables.
    com::ConnectionPoint* cp = com ? com->findConnectionPoint(eventsIid) : nullptr;
    return cp ? cp->advise(std::move(listener)) : 0;
}

void detachListener(QObject* source, const QUuid& eventsIid, uint32_t& cookie)
{
    auto* com = qobject_cast<ComObject*>(source);
    if (com::ConnectionPoint* cp = com ? com->findConnectionPoint(eventsIid) : nullptr; cp && cookie)
        cp->unadvise(cookie);
    // Cleared even when nothing was unadvised, so a second call with the same cookie variable does
    // nothing.
    cookie = 0;
}

// The number alone does not tell the source, since several events share 1; the listener depends on
// being advised on the right event interface.
void COrderedSampleSink::onEvent(com::DispId id, const QString&, com::Args&)
{
    if (id == events::OrderedSampleChanged && owner)
        owner->Recompute();
}

void CClassificationSink::onEvent(com::DispId id, const QString&, com::Args&)
{
    // With enabled at 0 the event is dropped, not queued: setting it back to 1 brings no recount
    // for what was missed.
    if (id == events::ClassificationChanged && owner && enabled)
        owner->Recompute();
}

void CBoundariesSink::onEvent(com::DispId id, const QString&, com::Args&)
{
    if (id == events::BoundariesChanged && owner)
        owner->onBoundariesChanged();
}

}  // namespace zarp::statsample
