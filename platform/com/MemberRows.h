#pragma once

// Member tables written as rows: one row per member of a component class,
// naming the member, its dispatch id, its parameters and the C++ function
// that implements it. The row derives the kind, the declared types and the
// argument conversions from that function, so that nothing is written twice:
//
//   const com::Rows<> rows;
//   rows.method<&Counter::Add>("Add", 1, byVal("n"), optional(byVal("times")))
//   rows.property<&Counter::Value, &Counter::setValue>("Value", 0)   // get and let
//   rows.field<&Counter::limit>("Limit", 2)                          // a plain value
//   com::unavailable("Reset", 3, MemberKind::Method)
//
// A row of a property gives one entry per accessor, in the order the
// accessors are named; MemberTable::fromRows numbers the entries.

#include "platform/com/ComObject.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zarp::com {

/// One parameter of a row. Without a type it takes the type of the
/// implementing function's C++ parameter.
struct Param {
    QString name;
    VarType type = VarType::Empty;  ///< Empty: from the C++ parameter
    bool optional = false;
    bool byRef = false;
};

inline Param byVal(const char* name, VarType type = VarType::Empty) { return {QString::fromLatin1(name), type, false, false}; }
/// A parameter the callee may write back into the caller's variable.
inline Param byRef(const char* name, VarType type = VarType::Empty) { return {QString::fromLatin1(name), type, false, true}; }
inline Param optional(Param p)
{
    p.optional = true;
    return p;
}

namespace rows_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class>
inline constexpr bool unsupported = false;

/// The declared type that stands for a C++ type.
template <class A>
constexpr VarType varTypeOf()
{
    using V = std::remove_cvref_t<A>;
    if constexpr (std::is_void_v<V>)
        return VarType::Empty;
    else if constexpr (IsOptional<V>::value)
        return varTypeOf<typename V::value_type>();
    else if constexpr (std::is_same_v<V, bool>)
        return VarType::Boolean;
    else if constexpr (std::is_same_v<V, uint8_t>)
        return VarType::Byte;
    else if constexpr (std::is_same_v<V, int16_t>)
        return VarType::Integer;
    else if constexpr (std::is_same_v<V, int32_t>)
        return VarType::Long;
    else if constexpr (std::is_same_v<V, float>)
        return VarType::Single;
    else if constexpr (std::is_same_v<V, double>)
        return VarType::Double;
    else if constexpr (std::is_same_v<V, QString>)
        return VarType::String;
    else if constexpr (std::is_same_v<V, Variant::ObjectRef>)
        return VarType::Object;
    else if constexpr (std::is_same_v<V, Variant> || std::is_same_v<V, Variant*>)
        return VarType::Variant;
    else
        static_assert(unsupported<V>, "no declared type for this C++ type");
}

template <class V>
V fromVariant(const Variant& v)
{
    if constexpr (std::is_same_v<V, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<V, uint8_t>)
        return uint8_t(v.toLong());
    else if constexpr (std::is_same_v<V, int16_t>)
        return v.toInteger();
    else if constexpr (std::is_same_v<V, int32_t>)
        return v.toLong();
    else if constexpr (std::is_same_v<V, float>)
        return float(v.toDouble());
    else if constexpr (std::is_same_v<V, double>)
        return v.toDouble();
    else if constexpr (std::is_same_v<V, QString>)
        return v.toString();
    else if constexpr (std::is_same_v<V, Variant::ObjectRef>)
        return v.toObject();
    else if constexpr (std::is_same_v<V, Variant>)
        return v;
    else
        static_assert(unsupported<V>, "no conversion from Variant to this C++ type");
}

template <class R>
Variant toVariant(R&& r)
{
    return Variant(std::forward<R>(r));
}

/// How one C++ parameter receives its argument: converted values, the
/// caller's own Variant (Variant& or Variant*), std::nullopt for an omitted
/// optional argument, or a local copy written back after the call (T&).
template <class A>
class Argument {
public:
    using V = std::remove_cvref_t<A>;
    static constexpr bool writesBack =
        std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> && !std::is_same_v<V, Variant>;

    Argument(CallArgs& args, int i) : m_args(args), m_i(i)
    {
        if constexpr (writesBack)
            m_local = fromVariant<V>(args.ref(i));
    }
    decltype(auto) get()
    {
        if constexpr (writesBack)
            return (m_local);
        else if constexpr (std::is_same_v<A, Variant&>)
            return m_args.ref(m_i);
        else if constexpr (std::is_same_v<V, Variant*>)
            return &m_args.ref(m_i);
        else if constexpr (IsOptional<V>::value)
            return m_args.isMissing(m_i) ? V() : V(fromVariant<typename V::value_type>(m_args[m_i]));
        else
            return fromVariant<V>(m_args[m_i]);
    }
    void writeBack()
    {
        if constexpr (writesBack)
            m_args.ref(m_i) = Variant(m_local);
    }

private:
    CallArgs& m_args;
    int m_i;
    std::conditional_t<writesBack, V, char> m_local{};
};

template <class F>
struct Function;
template <class R, class C, class... A>
struct Function<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    using Params = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
};
template <class R, class C, class... A>
struct Function<R (C::*)(A...) const> : Function<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Function<R (C::*)(A...) noexcept> : Function<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Function<R (C::*)(A...) const noexcept> : Function<R (C::*)(A...)> {};

template <class F>
struct Field;
template <class T, class C>
struct Field<T C::*> {
    using Type = T;
    using Class = C;
};

/// The object a row's function belongs to: what `Reach` returns, or the
/// component object itself (a class derived from ComObject, or an
/// interface it implements).
template <class T, auto Reach>
T& target(ComObject& o)
{
    if constexpr (!std::is_same_v<decltype(Reach), std::nullptr_t>)
        return Reach(o);
    else if constexpr (std::is_base_of_v<ComObject, T>)
        return static_cast<T&>(o);
    else
        return dynamic_cast<T&>(o);
}

template <auto Fn, auto Reach, size_t... I>
Variant callFunction(ComObject& o, CallArgs& args, std::index_sequence<I...>)
{
    using F = Function<decltype(Fn)>;
    std::tuple<Argument<std::tuple_element_t<I, typename F::Params>>...> a{Argument<std::tuple_element_t<I, typename F::Params>>(args, int(I))...};
    auto& self = target<typename F::Class, Reach>(o);
    if constexpr (std::is_void_v<typename F::Result>) {
        std::invoke(Fn, self, std::get<I>(a).get()...);
        (std::get<I>(a).writeBack(), ...);
        return Variant();
    } else {
        Variant r = toVariant(std::invoke(Fn, self, std::get<I>(a).get()...));
        (std::get<I>(a).writeBack(), ...);
        return r;
    }
}

template <auto Fn, auto Reach>
Variant invokeFunction(ComObject& o, CallArgs& args)
{
    return callFunction<Fn, Reach>(o, args, std::make_index_sequence<Function<decltype(Fn)>::arity>());
}

template <auto F, auto Reach>
Variant readField(ComObject& o, CallArgs&)
{
    return Variant(target<typename Field<decltype(F)>::Class, Reach>(o).*F);
}
template <auto F, auto Reach>
Variant writeField(ComObject& o, CallArgs& args)
{
    using T = typename Field<decltype(F)>::Type;
    target<typename Field<decltype(F)>::Class, Reach>(o).*F = fromVariant<T>(args[args.size() - 1]);
    return Variant();
}

/// A body written in place: a captureless lambda (T& self, CallArgs& args).
template <class L, auto Reach>
Variant invokeBody(ComObject& o, CallArgs& args)
{
    using F = Function<decltype(&L::operator())>;
    using T = std::remove_cvref_t<std::tuple_element_t<0, typename F::Params>>;
    if constexpr (std::is_void_v<typename F::Result>) {
        L{}(target<T, Reach>(o), args);
        return Variant();
    } else {
        return toVariant(L{}(target<T, Reach>(o), args));
    }
}

template <class Params, size_t... I>
std::vector<ParamInfo> paramInfos(const Param* given, size_t count, std::index_sequence<I...>)
{
    std::vector<ParamInfo> out;
    const VarType deduced[] = {varTypeOf<std::tuple_element_t<I, Params>>()..., VarType::Empty};
    for (size_t i = 0; i < count; ++i) {
        const Param& p = given[i];
        out.push_back({p.name, p.type != VarType::Empty ? p.type : deduced[i], p.optional, p.byRef});
    }
    return out;
}

/// The declared parameters of a row: the names and passing the row gives,
/// the types from the C++ parameters where the row gives none.
template <class Params>
std::vector<ParamInfo> declare(std::initializer_list<Param> given)
{
    return paramInfos<Params>(given.begin(), given.size(), std::make_index_sequence<std::tuple_size_v<Params>>());
}

template <auto Accessor>
constexpr bool isGetter()
{
    if constexpr (std::is_member_function_pointer_v<decltype(Accessor)>)
        return !std::is_void_v<typename Function<decltype(Accessor)>::Result>;
    else
        return false;
}

/// Parameters of a row without a C++ function: untyped ones take any value.
inline std::vector<ParamInfo> plainParams(std::initializer_list<Param> given)
{
    std::vector<ParamInfo> out;
    for (const Param& p : given)
        out.push_back({p.name, p.type == VarType::Empty ? VarType::Variant : p.type, p.optional, p.byRef});
    return out;
}

inline Variant notAvailable(ComObject& o, CallArgs& args)
{
    o.failNotAvailable(args.member());
    return Variant();  // not reached: the call above always throws
}

}  // namespace rows_detail

/// Rows of members implemented by the object that `Reach` (a function
/// ComObject& -> T&) returns; by default the component object itself.
template <auto Reach = nullptr>
class Rows {
public:
    /// `value`: the new value of a property's let or set when a row does
    /// not name it.
    explicit Rows(Param value = byVal("value")) : m_value(std::move(value)) {}

    /// A method implemented by a member function; one Param per C++ parameter.
    template <auto Fn, class... P>
    MemberRow method(const char* name, DispId id, P... params) const
    {
        using F = rows_detail::Function<decltype(Fn)>;
        static_assert(sizeof...(P) == F::arity, "one Param per parameter of the function");
        return {{entry(name, MemberKind::Method, id, rows_detail::declare<typename F::Params>({params...}), rows_detail::varTypeOf<typename F::Result>(),
                       &rows_detail::invokeFunction<Fn, Reach>)}};
    }

    /// A method whose body is written in the row: a captureless lambda
    /// (T& self, CallArgs& args); the Params carry their types.
    template <class Body, class... P>
    MemberRow method(const char* name, DispId id, VarType result, Body, P... params) const
    {
        static_assert(std::is_empty_v<Body>, "the body must not capture");
        return {{entry(name, MemberKind::Method, id, rows_detail::plainParams({params...}), result, &rows_detail::invokeBody<Body, Reach>)}};
    }

    /// A property from its accessors, named in the interface's order: a
    /// getter (returns the value) and/or a setter (takes the new value
    /// last; an object makes it a Set, anything else a Let). The Params are
    /// those of the setter (index parameters, then the new value), or of
    /// the getter when there is none; without Params a setter takes the
    /// new value as this builder names it.
    template <auto First, auto Second = nullptr, class... P>
    MemberRow property(const char* name, DispId id, P... params) const
    {
        MemberRow row;
        append<First>(row, name, id, {params...});
        if constexpr (!std::is_same_v<decltype(Second), std::nullptr_t>)
            append<Second>(row, name, id, {params...});
        return row;
    }

    /// A plain value of the object as a get/let pair.
    template <auto F>
    MemberRow field(const char* name, DispId id) const
    {
        return field<F>(name, id, m_value);
    }
    template <auto F>
    MemberRow field(const char* name, DispId id, Param value) const
    {
        using T = typename rows_detail::Field<decltype(F)>::Type;
        constexpr VarType type = rows_detail::varTypeOf<T>();
        if (value.type == VarType::Empty)
            value.type = type;
        return {{entry(name, MemberKind::PropertyGet, id, {}, type, &rows_detail::readField<F, Reach>),
                 entry(name, MemberKind::PropertyLet, id, {{value.name, value.type, value.optional, value.byRef}}, VarType::Empty,
                       &rows_detail::writeField<F, Reach>)}};
    }

    /// An event raised through a typed signal of the object `Reach`
    /// returns: the arguments are converted to the signal's types, the
    /// signal emitted, and what its handlers wrote copied back.
    template <auto Signal, class... P>
    EventInfo event(const char* name, DispId id, P... params) const
    {
        using F = rows_detail::Function<decltype(Signal)>;
        static_assert(sizeof...(P) == F::arity, "one Param per argument of the signal");
        return {QString::fromLatin1(name), id, rows_detail::declare<typename F::Params>({params...}), &emitSignal<Signal>};
    }

private:
    static Member entry(const char* name, MemberKind kind, DispId id, std::vector<ParamInfo> params, VarType result, Invoker invoke)
    {
        return {QString::fromLatin1(name), kind, id, 0, std::move(params), result, invoke, nullptr};
    }

    template <auto Accessor>
    void append(MemberRow& row, const char* name, DispId id, std::initializer_list<Param> given) const
    {
        using F = rows_detail::Function<decltype(Accessor)>;
        using Params = typename F::Params;
        if constexpr (rows_detail::isGetter<Accessor>()) {
            // A getter takes the setter's parameters without the new value.
            const size_t n = given.size() == F::arity ? F::arity : (given.size() > 0 ? given.size() - 1 : 0);
            Q_ASSERT(n == F::arity);
            row.entries.push_back(entry(name, MemberKind::PropertyGet, id, rows_detail::paramInfos<Params>(given.begin(), n, std::make_index_sequence<F::arity>()),
                                        rows_detail::varTypeOf<typename F::Result>(), &rows_detail::invokeFunction<Accessor, Reach>));
        } else {
            static_assert(F::arity >= 1, "a setter takes the new value");
            using Value = std::remove_cvref_t<std::tuple_element_t<F::arity - 1, Params>>;
            const MemberKind kind = std::is_same_v<Value, Variant::ObjectRef> ? MemberKind::PropertySet : MemberKind::PropertyLet;
            std::vector<ParamInfo> params = given.size() == 0 ? rows_detail::declare<Params>({m_value})
                                                              : rows_detail::declare<Params>(given);
            Q_ASSERT(params.size() == F::arity);
            row.entries.push_back(entry(name, kind, id, std::move(params), VarType::Empty, &rows_detail::invokeFunction<Accessor, Reach>));
        }
    }

    template <auto Signal>
    static void emitSignal(ComObject& o, Args& args)
    {
        using F = rows_detail::Function<decltype(Signal)>;
        if constexpr (F::arity > 0)
            args.resize(F::arity);
        emitWith<Signal>(o, args, std::make_index_sequence<F::arity>());
    }
    template <auto Signal, size_t... I>
    static void emitWith(ComObject& o, Args& args, std::index_sequence<I...>)
    {
        using F = rows_detail::Function<decltype(Signal)>;
        std::tuple<std::remove_cvref_t<std::tuple_element_t<I, typename F::Params>>...> values{
            rows_detail::fromVariant<std::remove_cvref_t<std::tuple_element_t<I, typename F::Params>>>(args[I])...};
        std::invoke(Signal, rows_detail::target<typename F::Class, Reach>(o), std::get<I>(values)...);
        ((args[I] = Variant(std::get<I>(values))), ...);
    }

    Param m_value;
};

/// A member that this version of the class does not carry: every call fails
/// with E_NOTIMPL naming the member (ComObject::failNotAvailable).
inline MemberRow unavailable(const char* name, DispId id, MemberKind kind, std::initializer_list<Param> params = {},
                             VarType result = VarType::Empty)
{
    return {{Member{QString::fromLatin1(name), kind, id, 0, rows_detail::plainParams(params), result, &rows_detail::notAvailable, nullptr}}};
}

/// The short names the member tables are written with, for
/// `using namespace com::rowNames;` inside a memberRows() body.
namespace rowNames {
inline constexpr MemberKind Method = MemberKind::Method;
inline constexpr MemberKind Get = MemberKind::PropertyGet;
inline constexpr MemberKind Let = MemberKind::PropertyLet;
using com::byRef;
using com::byVal;
using com::optional;
using com::unavailable;
/// Dispatch ids as the report library's controls number their members:
/// public variables from 0x40030000, methods from 0x60030000 and
/// properties from 0x68030000, each plus the member's place in the interface.
constexpr DispId var(int n) { return 0x40030000 + n; }
constexpr DispId met(int n) { return 0x60030000 + n; }
constexpr DispId pro(int n) { return 0x68030000 + n; }
}  // namespace rowNames

}  // namespace zarp::com
