#pragma once

#include "platform/com/ComObject.h"

#include <cstdint>

namespace zarp::statsample {

class CClassedSample;
class CClassification;

/// The library's internal listeners: one object of the library follows the
/// events of another through them. Each holds a plain pointer to its owner,
/// which the owner clears (and detaches the listener) before it goes away,
/// so a source that outlives the owner never calls into a dead object.
class COrderedSampleSink : public com::ComObject {
    Q_OBJECT
public:
    COrderedSampleSink();
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    void onEvent(com::DispId id, const QString& name, com::Args& args) override;

    CClassedSample* owner = nullptr;
    uint32_t cookie = 0;
};

class CClassificationSink : public com::ComObject {
    Q_OBJECT
public:
    CClassificationSink();
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    void onEvent(com::DispId id, const QString& name, com::Args& args) override;

    CClassedSample* owner = nullptr;
    uint32_t cookie = 0;
    int32_t enabled = 1;
};

class CBoundariesSink : public com::ComObject {
    Q_OBJECT
public:
    CBoundariesSink();
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    void onEvent(com::DispId id, const QString& name, com::Args& args) override;

    CClassification* owner = nullptr;
    uint32_t cookie = 0;
};

/// Advises a listener on the source's connection point of `eventsIid`;
/// the cookie, or 0 when the source has no such events (ignored).
uint32_t attachListener(QObject* source, const QUuid& eventsIid, std::shared_ptr<com::EventSink> listener);
/// Unadvises it again and resets the cookie; a failure is ignored.
void detachListener(QObject* source, const QUuid& eventsIid, uint32_t& cookie);

/// Moves a listener from the object it follows to `source`: the old object is
/// detached and dropped; the new one is kept (and followed) only when it
/// offers the interface I, else both references end up empty.
template <typename I, typename Listener>
void followSource(vb::Variant::ObjectRef& object, I*& typed, vb::Variant::ObjectRef source, const QUuid& eventsIid,
                  const std::shared_ptr<Listener>& listener)
{
    if (object) {
        detachListener(object.get(), eventsIid, listener->cookie);
        object.reset();
        typed = nullptr;
    }
    if (auto* t = qobject_cast<I*>(source.get())) {
        object = std::move(source);
        typed = t;
        listener->cookie = attachListener(object.get(), eventsIid, listener);
    }
}

}  // namespace zarp::statsample
