#pragma once

#include "platform/com/ComError.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace zarp::com {

using vb::Variant;
using vb::VarType;
/// Arguments of a late-bound call in declaration order; for a property
/// let/set the new value is the last one.
using Args = std::vector<Variant>;
using DispId = int32_t;

constexpr DispId DispIdUnknown = -1;
constexpr DispId DispIdValue = 0;  ///< the default member

/// What a call asks of a member. The values are those of the dispatch flags,
/// so a caller may combine Method | PropertyGet as the runtime does for
/// `x = obj.Name`.
enum class MemberKind : uint8_t {
    Method = 1,
    PropertyGet = 2,
    PropertyLet = 4,
    PropertySet = 8,
};
constexpr MemberKind operator|(MemberKind a, MemberKind b) { return MemberKind(uint8_t(a) | uint8_t(b)); }
constexpr bool hasKind(MemberKind set, MemberKind k) { return (uint8_t(set) & uint8_t(k)) != 0; }

struct ParamInfo {
    QString name;
    /// The declared type; VarType::Variant takes any value unchanged.
    VarType type = VarType::Variant;
    bool optional = false;
    /// The callee may write the caller's variable (CallArgs::ref).
    bool byRef = false;
};

/// A parameter the callee may write (ByRef, not optional).
inline ParamInfo byRefParam(const char* name, VarType type) { return {QString::fromLatin1(name), type, false, true}; }

class ComObject;
struct Member;

/// The arguments as a member sees them: by-value parameters already
/// converted to their declared types, omitted optional ones as Missing,
/// by-reference ones as the caller's own variables.
class CallArgs {
public:
    int size() const { return int(m_ptrs.size()); }
    const Variant& operator[](int i) const { return *m_ptrs[i]; }
    /// The caller's variable behind a by-reference parameter.
    Variant& ref(int i) { return *m_ptrs[i]; }
    /// An optional argument counts as omitted when it holds an error value.
    bool isMissing(int i) const { return i >= size() || m_ptrs[i]->isError(); }
    /// The member being called.
    const Member& member() const { return *m_member; }

private:
    friend class ComObject;
    const Member* m_member = nullptr;
    QVarLengthArray<Variant*, 8> m_ptrs;
    QVarLengthArray<Variant, 8> m_local;
};

using Invoker = Variant (*)(ComObject& self, CallArgs& args);
/// Turns one public call into one line of the call log; `result` is null
/// when the call failed.
using CallLogFormatter = QString (*)(const ComObject& self, const Member& member, const CallArgs& args, const Variant* result);

struct Member {
    QString name;
    MemberKind kind = MemberKind::Method;
    DispId dispId = DispIdUnknown;
    int slot = 0;  ///< the ordinal in the interface's member order
    std::vector<ParamInfo> params;
    VarType result = VarType::Empty;  ///< Empty for none
    Invoker invoke = nullptr;
    CallLogFormatter logFormatter = nullptr;  ///< null: the default line
};

/// One member with all its accessors, as one row of a class's table
/// declares it (see MemberRows.h): a property row holds its get and its
/// let or set under one dispatch id.
struct MemberRow {
    std::vector<Member> entries;
};
using RowList = std::vector<MemberRow>;

struct EventInfo {
    QString name;
    DispId dispId = DispIdUnknown;
    std::vector<ParamInfo> params;
    /// Emits the class's typed Qt signal for this event (may be null).
    void (*emitSignal)(ComObject& self, Args& args) = nullptr;
};

/// Case-insensitive hashing without building a folded copy of the name, so
/// that a by-name lookup allocates nothing.
struct CaseInsensitiveHash {
    using is_transparent = void;
    size_t operator()(QStringView s) const noexcept;
    size_t operator()(const QString& s) const noexcept { return (*this)(QStringView(s)); }
};
struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a.compare(b, Qt::CaseInsensitive) == 0; }
};

/// The members and events of one interface, looked up by name (any case)
/// and by dispatch id. Built once per class and never changed afterwards.
class MemberTable {
public:
    MemberTable(std::initializer_list<Member> members, std::initializer_list<EventInfo> events = {});
    /// The same from lists built at run time (members shared by several classes).
    MemberTable(std::vector<Member> members, std::vector<EventInfo> events);
    /// A table from rows: their entries in row order, each given the next
    /// ordinal after the seven entries of the dispatch interface itself.
    static MemberTable fromRows(const RowList& rows, std::vector<EventInfo> events = {});

    const std::vector<Member>& members() const { return m_members; }
    const std::vector<EventInfo>& events() const { return m_events; }

    DispId dispIdOf(QStringView name) const;
    /// The member with this id that answers one of the kinds asked for
    /// (Method before PropertyGet when both are asked), or null.
    const Member* find(DispId id, MemberKind kinds) const;
    const EventInfo* event(DispId id) const;

private:
    struct Slots {
        int index[4] = {-1, -1, -1, -1};  // Method, Get, Let, Set
    };
    std::vector<Member> m_members;
    std::vector<EventInfo> m_events;
    std::unordered_map<QString, DispId, CaseInsensitiveHash, CaseInsensitiveEqual> m_byName;
    std::unordered_map<DispId, Slots> m_byId;
};

}  // namespace zarp::com
