/*
 * Carries calls from hosts to the members of component objects, and events from the objects to
 * connected sinks. A name becomes an id, the id is resolved in the class's member table, call()
 * fits the arguments to the declared parameters and the member runs; invokeById() is the boundary
 * where exceptions become the thread's error information. Events go the other way, from
 * fireEvent() through the signals to the connection point. Objects with a module count themselves
 * in and out, which decides when their library may unload.
 */
#include "platform/com/ComObject.h"

#include "platform/com/ComModule.h"
#include "platform/vb/Conversions.h"

#include <algorithm>

namespace zarp::com {

// --- EventSink, ConnectionPoint ------------------------------------------

namespace {
class FunctionSink : public EventSink {
public:
    explicit FunctionSink(std::function<void(DispId, const QString&, Args&)> f) : m_f(std::move(f)) {}
    void onEvent(DispId id, const QString& name, Args& args) override { m_f(id, name, args); }

private:
    std::function<void(DispId, const QString&, Args&)> m_f;
};

// Returned by reference, so setCallLogSink() can replace the function that call() tests. An empty
// function means that calls are not logged.
std::function<void(const QString&)>& callLogSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
}  // namespace

std::shared_ptr<EventSink> EventSink::fromFunction(std::function<void(DispId, const QString&, Args&)> f)
{
    return std::make_shared<FunctionSink>(std::move(f));
}

// A null sink is refused with 0 and takes no cookie.
uint32_t ConnectionPoint::advise(std::shared_ptr<EventSink> sink)
{
    if (!sink)
        return 0;
    const uint32_t cookie = m_nextCookie++;
    m_entries.push_back({cookie, std::move(sink)});
    return cookie;
}

bool ConnectionPoint::unadvise(uint32_t cookie)
{
    // An entry whose sink was reset during firing counts as gone already, so a second unadvise
    // with the same cookie returns false.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.cookie == cookie && e.sink; });
    if (it == m_entries.end())
        return false;
    if (m_firing > 0)
        it->sink.reset();  // the firing loop walks the list by index; compacted afterwards
    else
        m_entries.erase(it);
    return true;
}

int ConnectionPoint::count() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return bool(e.sink); }));
}

// m_firing counts nested events, since a handler may fire again. If the first of two sinks
// unadvises the second, that entry stays in place with a null sink, is skipped by the loop, and is
// removed when the count is back at 0.
void ConnectionPoint::fire(DispId id, const QString& name, Args& args)
{
    if (m_entries.empty())
        return;
    ++m_firing;
    const size_t n = m_entries.size();  // sinks advised by a handler wait for the next event
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<EventSink> sink = m_entries[i].sink;  // alive even if it unadvises itself
        if (!sink)
            continue;
        try {
            sink->onEvent(id, name, args);
        } catch (...) {
            // A failing sink must not keep the others from their event.
        }
    }
    // Only the outermost call compacts the list; doing it in a nested one would shift the indexes
    // under the outer loop.
    if (--m_firing == 0)
        std::erase_if(m_entries, [](const Entry& e) { return !e.sink; });
}

// --- ComObject -------------------------------------------------------------

ComObject::ComObject(ComModule* module) : m_module(module)
{
    if (m_module)
        m_module->objectCreated();
}

ComObject::~ComObject()
{
    if (m_module)
        m_module->objectDestroyed();
}

DispId ComObject::dispIdOf(QStringView name) const { return classInfo().table->dispIdOf(name); }

// The null test keeps a class without an interface id from matching a null query.
bool ComObject::supportsErrorInfo(const QUuid& iid) const { return !iid.isNull() && iid == classInfo().iid; }

ConnectionPoint* ComObject::findConnectionPoint(const QUuid& eventsIid)
{
    const QUuid& own = classInfo().eventsIid;
    return !own.isNull() && own == eventsIid ? &m_connectionPoint : nullptr;
}

// Lets an object serve as the sink of another: the event runs the method with the same id, and its
// result is dropped.
void ComObject::onEvent(DispId id, const QString&, Args& args) { invokeById(id, MemberKind::Method, args); }

const Member& ComObject::resolve(DispId id, MemberKind kind) const
{
    const MemberTable& table = *classInfo().table;
    if (const Member* m = table.find(id, kind))
        return *m;
    throw ComError(hr::DISP_E_MEMBERNOTFOUND);
}

namespace {

// Converts an argument to the declared type, turning runtime errors into dispatch codes: 256 for a
// Byte gives DISP_E_OVERFLOW, while text that is no number gives DISP_E_TYPEMISMATCH.
Variant coerce(const Variant& a, VarType type)
{
    try {
        switch (type) {
        case VarType::Integer: return Variant(a.toInteger());
        case VarType::Long: return Variant(a.toLong());
        case VarType::Single: return Variant(float(a.toDouble()));
        case VarType::Double: return Variant(a.toDouble());
        case VarType::Boolean: return Variant(a.toBool());
        case VarType::String: return Variant(a.toString());
        case VarType::Byte: {
            const int32_t v = a.toLong();
            if (v < 0 || v > 255)
                throw vb::VbError::overflow();
            return Variant(uint8_t(v));
        }
        // Arguments that are objects already do not come here, so only Empty is accepted, as the
        // null reference.
        case VarType::Object:
            if (a.isEmpty())
                return Variant(Variant::ObjectRef());
            throw vb::VbError::typeMismatch();
        default: return a;
        }
    } catch (const vb::VbError& e) {
        throw ComError(e.number() == 6 ? hr::DISP_E_OVERFLOW : hr::DISP_E_TYPEMISMATCH);
    }
}

}  // namespace

// Fits the arguments to the member's parameters and runs it. Too many arguments, or a property put
// without a value, fail before the member is reached.
Variant ComObject::call(const Member& m, MemberKind kind, Args& args)
{
    const int np = int(m.params.size());
    const int na = int(args.size());
    const bool put = kind == MemberKind::PropertyLet || kind == MemberKind::PropertySet;
    if (na > np || (put && na == 0))
        throw ComError(hr::DISP_E_BADPARAMCOUNT);

    CallArgs ca;
    ca.m_member = &m;
    // m_ptrs will hold addresses of elements of m_local, so the full size must be set before the
    // loop takes the first one.
    ca.m_local.resize(np);
    ca.m_ptrs.resize(np);
    for (int i = 0; i < np; ++i) {
        // The new value of a property put is always the last argument, so
        // omitted optional indexes fall between.
        int src = i;
        // With three parameters and two arguments in a put, parameter 0 takes argument 0,
        // parameter 1 is missing and parameter 2 takes argument 1, the new value.
        if (put && na < np)
            src = i == np - 1 ? na - 1 : (i < na - 1 ? i : -1);
        else if (i >= na)
            src = -1;
        const ParamInfo& p = m.params[size_t(i)];
        if (src < 0) {
            if (!p.optional)
                throw ComError(hr::DISP_E_PARAMNOTFOUND);
            ca.m_local[i] = Variant::missing();
            ca.m_ptrs[i] = &ca.m_local[i];
            continue;
        }
        Variant& a = args[size_t(src)];
        // A Missing marker passed for a required parameter fails just like an argument left out.
        if (a.isMissing() && !p.optional)
            throw ComError(hr::DISP_E_PARAMNOTFOUND);
        // These arguments are passed as the caller's own element, so a by-reference parameter can
        // write back; it is also not converted, and the member sees the caller's type. An error
        // value for an optional parameter goes through as it is, which keeps the Missing marker
        // intact. Other arguments get a converted copy.
        if (p.byRef || p.type == VarType::Variant || a.type() == p.type || (p.optional && a.isError())) {
            ca.m_ptrs[i] = &a;
        } else {
            ca.m_local[i] = coerce(a, p.type);
            ca.m_ptrs[i] = &ca.m_local[i];
        }
    }

    auto& log = callLogSink();
    if (!log)
        return m.invoke(*this, ca);
    try {
        Variant r = m.invoke(*this, ca);
        // The line is made after the member has run, so it shows by-reference arguments as the
        // member left them.
        log((m.logFormatter ? m.logFormatter : &defaultCallLogLine)(*this, m, ca, &r));
        return r;
    } catch (...) {
        log((m.logFormatter ? m.logFormatter : &defaultCallLogLine)(*this, m, ca, nullptr));
        throw;
    }
}

Variant ComObject::invoke(QStringView name, MemberKind kind, Args& args)
{
    const DispId id = dispIdOf(name);
    if (id == DispIdUnknown) {
        // This failure does not pass through invokeById(), so stale error information has to be
        // cleared here.
        setErrorInfo(std::nullopt);
        throw ComError(hr::DISP_E_UNKNOWNNAME);
    }
    return invokeById(id, kind, args);
}

// Runs a member and records a failure as the thread's error information before passing it on. A
// successful call leaves the earlier information in place. ComError is itself a std::exception, so
// its handler must come before the general one.
Variant ComObject::invokeById(DispId id, MemberKind kind, Args& args)
{
    try {
        const Member& m = resolve(id, kind);
        // The kind of the member found is passed on, not the kind asked for, so the argument rules
        // follow the table entry.
        return call(m, m.kind, args);
    } catch (const ComError& e) {
        // A ComError with a bare code has no information, so this clears what an earlier failure
        // left.
        setErrorInfo(e.errorInfo());
        throw;
    } catch (const vb::VbError& e) {
        // A runtime error inside a member reaches the caller as the
        // runtime's own code and text, from this class.
        ComError ce(hr::fromVbError(e.number()), e.description(), classInfo().progId, classInfo().iid);
        setErrorInfo(ce.errorInfo());
        throw ce;
    } catch (const std::exception& e) {
        ComError ce(hr::E_FAIL, QString::fromLocal8Bit(e.what()), classInfo().progId, classInfo().iid);
        setErrorInfo(ce.errorInfo());
        throw ce;
    }
}

// `result` is written only on success and may be null; on failure the code is returned and the
// details stay in the error information.
HResult ComObject::tryInvoke(DispId id, MemberKind kind, Args& args, Variant* result) noexcept
{
    try {
        Variant r = invokeById(id, kind, args);
        if (result)
            *result = std::move(r);
        return hr::S_OK;
    } catch (const ComError& e) {
        return e.code();
    } catch (...) {
        return hr::E_UNEXPECTED;
    }
}

// The class's own signal comes first, then eventRaised, then the sinks, which share one argument
// list, so a later sink sees what an earlier one changed. An id that is not in the table still
// goes out, with an empty name.
void ComObject::fireEvent(DispId id, Args& args)
{
    static const QString unnamed;
    const EventInfo* e = classInfo().table->event(id);
    const QString& name = e ? e->name : unnamed;
    if (e && e->emitSignal)
        e->emitSignal(*this, args);
    emit eventRaised(id, name, args);
    m_connectionPoint.fire(id, name, args);
}

void ComObject::fireEvent(DispId id)
{
    // Changes that handlers make to this list are lost with it.
    Args none;
    fireEvent(id, none);
}

void ComObject::fail(const QString& description) const
{
    throw ComError(hr::E_FAIL, description, classInfo().progId, classInfo().iid);
}

void ComObject::failNotAvailable(const Member& member) const
{
    throw ComError(hr::E_NOTIMPL, QStringLiteral("%1.%2 is not available in this version of %3.").arg(classInfo().name, member.name, classInfo().versionIndependentProgId),
                   classInfo().progId, classInfo().iid);
}

// Without a description the error information is cleared at the boundary, and the caller sees only
// E_FAIL.
void ComObject::failSilently() { throw ComError(hr::E_FAIL); }

void ComObject::setCallLogSink(std::function<void(const QString&)> sink) { callLogSink() = std::move(sink); }

// A call with "a" and 2 that returns 5 reads Class.Member("a", 2) = 5. A null `result` means the
// call threw and adds " failed"; an Empty one adds nothing.
QString ComObject::defaultCallLogLine(const ComObject& self, const Member& member, const CallArgs& args, const Variant* result)
{
    auto show = [](const Variant& v) -> QString {
        switch (v.type()) {
        case VarType::Empty: return QStringLiteral("Empty");
        case VarType::Null: return QStringLiteral("Null");
        case VarType::Error: return v.isMissing() ? QStringLiteral("Missing") : QStringLiteral("Error");
        case VarType::Object: return v.toObject() ? QStringLiteral("Object") : QStringLiteral("Nothing");
        case VarType::Array: return QStringLiteral("Array(%1)").arg(v.array().size());
        case VarType::String: return u'"' + v.toString() + u'"';
        default: return v.toString();
        }
    };
    QString line = self.classInfo().name + u'.' + member.name + u'(';
    for (int i = 0; i < args.size(); ++i) {
        if (i)
            line += QStringLiteral(", ");
        line += show(args[i]);
    }
    line += u')';
    if (!result)
        line += QStringLiteral(" failed");
    else if (!result->isEmpty())
        line += QStringLiteral(" = ") + show(*result);
    return line;
}

// Gives null for a value that is no object, for Nothing, and for an object of another kind. The
// pointer does not own the object, so something else must keep it alive.
ComObject* comObject(const Variant& v)
{
    if (!v.isObject())
        return nullptr;
    return qobject_cast<ComObject*>(v.toObject().get());
}

// The base answer is null, meaning no widget; a class that has one overrides this.
QWidget* ComObject::surfaceWidget(QWidget* /*parent*/)
{
    return nullptr;
}

}  // namespace zarp::com
