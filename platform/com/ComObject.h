#pragma once

#include "platform/com/ComError.h"
#include "platform/com/MemberTable.h"

#include <QObject>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace zarp::com {

class ComModule;
class ComObject;

/// Everything the factory, the registration and late binding need to know
/// about one creatable class.
struct ClassInfo {
    QString name;                      ///< "OrderedSample"
    QString progId;                    ///< versioned, "HxStatSample.OrderedSample.1"
    QString versionIndependentProgId;  ///< "HxStatSample.OrderedSample"
    QString description;               ///< "OrderedSample Class"
    QUuid clsid;
    QUuid iid;        ///< the default interface
    QUuid eventsIid;  ///< the events interface; null when the class raises none
    const MemberTable* table = nullptr;
    std::shared_ptr<ComObject> (*create)() = nullptr;
};

/// A receiver of a source's events through its connection point: called
/// synchronously, in the order of advising, inside the call that raised
/// the event. An exception thrown by a sink is ignored by the source.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void onEvent(DispId id, const QString& name, Args& args) = 0;

    /// A sink made of a function (for clients and tests).
    static std::shared_ptr<EventSink> fromFunction(std::function<void(DispId, const QString&, Args&)> f);
};

/// The list of sinks of one events interface. Sinks are kept alive by the
/// connection point until they are unadvised.
class ConnectionPoint {
public:
    /// A cookie of 1 or more; 0 for a null sink.
    uint32_t advise(std::shared_ptr<EventSink> sink);
    bool unadvise(uint32_t cookie);
    int count() const;

    /// Calls every sink advised when firing starts, in list order; a sink
    /// unadvised meanwhile is skipped, a failing sink does not stop the loop.
    void fire(DispId id, const QString& name, Args& args);

private:
    struct Entry {
        uint32_t cookie;
        std::shared_ptr<EventSink> sink;  // null once unadvised while firing
    };
    std::vector<Entry> m_entries;
    uint32_t m_nextCookie = 1;
    int m_firing = 0;
};

/// The base of every component object: late binding through the class's
/// member table, error information at the dispatch boundary, events as Qt
/// signals plus a connection point, and object counting for its library.
///
/// Objects live in std::shared_ptr (the reference count); C++ callers in
/// the process may use the typed interface of the concrete class directly.
class ComObject : public QObject, public EventSink {
    Q_OBJECT
public:
    /// `module` counts the object as alive until it is destroyed (null: a
    /// class of the program itself, not counted).
    explicit ComObject(ComModule* module = nullptr);
    ~ComObject() override;

    virtual const ClassInfo& classInfo() const = 0;

    /// GetIDsOfNames: the dispatch id of a member name (any case), or DispIdUnknown.
    DispId dispIdOf(QStringView name) const;

    /// Late-bound call by name or id. Raises ComError on failure and leaves
    /// the same error information for the thread (cleared on success).
    /// Values written to by-reference parameters come back in `args`.
    Variant invoke(QStringView name, MemberKind kind, Args& args);
    Variant invoke(QStringView name, MemberKind kind, Args&& args = {}) { return invoke(name, kind, args); }
    Variant invokeById(DispId id, MemberKind kind, Args& args);
    Variant invokeById(DispId id, MemberKind kind, Args&& args = {}) { return invokeById(id, kind, args); }
    /// The same without exceptions: the result code; error information as above.
    HResult tryInvoke(DispId id, MemberKind kind, Args& args, Variant* result = nullptr) noexcept;

    /// ISupportErrorInfo: true for the class's default interface only.
    virtual bool supportsErrorInfo(const QUuid& iid) const;

    /// The connection point of the class's events interface (FindConnectionPoint):
    /// null for any other interface id or a class without events.
    ConnectionPoint* findConnectionPoint(const QUuid& eventsIid);
    ConnectionPoint& connectionPoint() { return m_connectionPoint; }

    /// As a sink, an object receives events as method calls of its own
    /// members with the event's dispatch id (IDispatch::Invoke).
    void onEvent(DispId id, const QString& name, Args& args) override;

    /// A control's widget for a host window (in-process only; the ActiveX
    /// site of a control). Created on the first call and parented to
    /// `parent`; later calls give the same widget. Null for objects that
    /// show nothing, which is the default.
    virtual QWidget* surfaceWidget(QWidget* parent);

    /// Fails a call of a member this version of the class does not carry:
    /// E_NOTIMPL with a description naming the member.
    [[noreturn]] virtual void failNotAvailable(const Member& member) const;

    /// Receives one line per late-bound call while set (null switches it off).
    static void setCallLogSink(std::function<void(const QString&)> sink);
    /// The line written when a member has no formatter of its own:
    /// "Class.Member(arg, ...)" with " = result" for a result.
    static QString defaultCallLogLine(const ComObject& self, const Member& member, const CallArgs& args, const Variant* result);

signals:
    /// Every event, delivered synchronously before the connection point's
    /// sinks: values a handler writes into `args` are read by the source
    /// right after the emit.
    void eventRaised(int dispId, const QString& name, zarp::com::Args& args);

protected:
    /// Raises an event: the typed signal, eventRaised, then the sinks.
    void fireEvent(DispId id, Args& args);
    void fireEvent(DispId id);

    /// E_FAIL with error information from this class (source = versioned
    /// ProgID, interface = default interface).
    [[noreturn]] void fail(const QString& description) const;
    /// E_FAIL without error information.
    [[noreturn]] static void failSilently();

private:
    const Member& resolve(DispId id, MemberKind kind) const;
    Variant call(const Member& member, MemberKind kind, Args& args);

    ComModule* m_module;
    ConnectionPoint m_connectionPoint;
};

/// The object behind a Variant as a component object (null when it holds
/// none or another kind of object).
ComObject* comObject(const Variant& v);

}  // namespace zarp::com
