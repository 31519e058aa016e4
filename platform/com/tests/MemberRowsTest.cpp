/*
 * Checks that a member table can be derived from ordinary C++ functions. Gauge declares its
 * members as rows, and the first test compares the resulting entries with a list written out by
 * hand. The other tests call Gauge through that table to see arguments converted, written values
 * handed back, an unavailable member fail by name and an event return its answer. Gauge objects
 * are made directly here, so no class registration or store is needed.
 */
#include "platform/com/MemberRows.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zarp::com;

namespace {

// A class whose members cover the kinds of rows: a property pair, a
// read-only property with an index, methods with optional, by-reference and
// object arguments, a plain value, a member not carried, an event.
class Gauge : public ComObject {
    Q_OBJECT
public:
    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override { return staticClassInfo(); }

    int32_t Reading() const { return reading; }
    void letReading(int32_t v) { reading = v; }
    // The 16-bit index is what makes the parameter an Integer in the table; an int32_t would make
    // it a Long.
    QString Channel(int16_t index) const { return QStringLiteral("ch%1").arg(index); }
    // The -1.0 only marks that digits arrived, so a test can tell an omitted argument from one
    // that was passed.
    double Scaled(double factor, std::optional<int16_t> digits) const { return digits ? -1.0 : reading * factor; }
    void Swap(QString& text, int16_t& count)
    {
        text = text.toUpper();
        ++count;
    }
    bool Locate(int32_t index, Variant* where) const
    {
        *where = Variant(index * 2);
        return true;
    }
    Variant::ObjectRef Peer() const { return peer; }
    void setPeer(Variant::ObjectRef p) { peer = std::move(p); }
    void Raise(int32_t v)
    {
        // The second argument carries the answer: it starts as false, and the event row writes the
        // handler's bool back into it before it is read.
        Args args{Variant(v), Variant(false)};
        fireEvent(1, args);
        cancelled = args[1].toBool();
    }

    int32_t reading = 0;
    QString label;
    Variant::ObjectRef peer;
    bool cancelled = false;

signals:
    void Changed(int32_t newValue, bool& cancel);
};

const ClassInfo& Gauge::staticClassInfo()
{
    // Built by a lambda called on the spot, because the rows and the event need the same helper
    // object. The table is static, as info below keeps its address.
    static const MemberTable table = [] {
        // The name given here becomes the parameter name of let and set entries, since a C++
        // setter's own parameter name cannot be read from its type.
        const Rows<> rows(byVal("newValue"));
        return MemberTable::fromRows(
            {
                rows.property<&Gauge::Reading, &Gauge::letReading>("Reading", 0),
                rows.property<&Gauge::Channel>("Channel", 1, byVal("index")),
                rows.method<&Gauge::Scaled>("Scaled", 2, byVal("factor"), optional(byRef("digits"))),
                rows.method<&Gauge::Swap>("Swap", 3, byRef("text"), byRef("count")),
                rows.method<&Gauge::Locate>("Locate", 4, byVal("index"), optional(byRef("where"))),
                rows.property<&Gauge::setPeer, &Gauge::Peer>("Peer", 5),
                rows.field<&Gauge::label>("Label", 6),
                rows.method("Twice", 7, VarType::Long, [](Gauge& g, CallArgs& a) { return Variant(int32_t(g.reading * 2 + a[0].toLong())); },
                            byVal("extra", VarType::Long)),
                unavailable("Calibrate", 8, MemberKind::Method, {byRef("nMode", VarType::Integer)}, VarType::Boolean),
            },
            {rows.event<&Gauge::Changed>("Changed", 1, byVal("newValue"), byRef("cancel"))});
    }();
    static const ClassInfo info{QStringLiteral("Gauge"),
                                QStringLiteral("ZarpTest.Gauge.1"),
                                QStringLiteral("ZarpTest.Gauge"),
                                QStringLiteral("Gauge Class"),
                                QUuid::fromString(u"{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0011}"),
                                QUuid::fromString(u"{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0012}"),
                                QUuid::fromString(u"{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0013}"),
                                &table,
                                [] { return std::shared_ptr<ComObject>(std::make_shared<Gauge>()); }};
    return info;
}

// Plain aggregates with C strings, so that the expected entries can be written as nested braces.
// The field order must match those initializers.
struct ExpectedParam {
    const char* name;
    VarType type;
    bool optional;
    bool byRef;
};
struct ExpectedEntry {
    const char* name;
    MemberKind kind;
    DispId id;
    int slot;
    VarType result;
    std::vector<ExpectedParam> params;
};

// These short names serve both the expected list and the calls below.
constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;
constexpr MemberKind Set = MemberKind::PropertySet;
constexpr MemberKind Method = MemberKind::Method;

}  // namespace

TEST(MemberRows, EachRowGivesTheEntriesItDeclares)
{
    // Kinds, types and passing follow from the C++ functions; a property row
    // gives its accessors in the order named; entries are numbered after the
    // seven of the dispatch interface.
    const ExpectedEntry expected[] = {
        {"Reading", Get, 0, 7, VarType::Long, {}},
        {"Reading", Let, 0, 8, VarType::Empty, {{"newValue", VarType::Long, false, false}}},
        {"Channel", Get, 1, 9, VarType::String, {{"index", VarType::Integer, false, false}}},
        {"Scaled", Method, 2, 10, VarType::Double, {{"factor", VarType::Double, false, false}, {"digits", VarType::Integer, true, true}}},
        {"Swap", Method, 3, 11, VarType::Empty, {{"text", VarType::String, false, true}, {"count", VarType::Integer, false, true}}},
        {"Locate", Method, 4, 12, VarType::Boolean, {{"index", VarType::Long, false, false}, {"where", VarType::Variant, true, true}}},
        {"Peer", Set, 5, 13, VarType::Empty, {{"newValue", VarType::Object, false, false}}},
        {"Peer", Get, 5, 14, VarType::Object, {}},
        {"Label", Get, 6, 15, VarType::String, {}},
        {"Label", Let, 6, 16, VarType::Empty, {{"newValue", VarType::String, false, false}}},
        {"Twice", Method, 7, 17, VarType::Long, {{"extra", VarType::Long, false, false}}},
        {"Calibrate", Method, 8, 18, VarType::Boolean, {{"nMode", VarType::Integer, false, true}}},
    };
    // Nine rows give twelve entries, because Reading, Peer and Label have two accessors each. The
    // slots therefore run from 7 to 7 + 12 - 1 = 18, and Peer's set comes before its get because
    // its row names them in that order.
    const MemberTable& table = *Gauge::staticClassInfo().table;
    // Fatal, because the loop indexes both lists by the same position.
    ASSERT_EQ(table.members().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ExpectedEntry& e = expected[i];
        const Member& m = table.members()[i];
        // The kind is part of the trace because two entries of one property share a name.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(e.name)).arg(int(e.kind)).toStdString());
        EXPECT_EQ(m.name, QString::fromLatin1(e.name));
        EXPECT_EQ(m.kind, e.kind);
        EXPECT_EQ(m.dispId, e.id);
        EXPECT_EQ(m.slot, e.slot);
        EXPECT_EQ(m.result, e.result);
        // This holds for Calibrate as well: an unavailable member still has an invoker, one that
        // reports the failure.
        EXPECT_NE(m.invoke, nullptr);
        EXPECT_EQ(m.logFormatter, nullptr);
        ASSERT_EQ(m.params.size(), e.params.size());
        for (size_t p = 0; p < e.params.size(); ++p) {
            EXPECT_EQ(m.params[p].name, QString::fromLatin1(e.params[p].name));
            EXPECT_EQ(m.params[p].type, e.params[p].type);
            EXPECT_EQ(m.params[p].optional, e.params[p].optional);
            EXPECT_EQ(m.params[p].byRef, e.params[p].byRef);
        }
    }
    // The signal's signature decides the passing: int32_t gives a by-value Long, bool& a
    // by-reference Boolean.
    ASSERT_EQ(table.events().size(), 1u);
    EXPECT_EQ(table.events()[0].params[0].type, VarType::Long);
    EXPECT_FALSE(table.events()[0].params[0].byRef);
    EXPECT_EQ(table.events()[0].params[1].type, VarType::Boolean);
    EXPECT_TRUE(table.events()[0].params[1].byRef);
}

TEST(MemberRows, CallsConvertArgumentsAndHandBackWhatTheFunctionWrote)
{
    Gauge g;
    // The text is converted to the Long that letReading takes. The reading of 12 stays in place
    // for the calculations further down.
    g.invoke(u"Reading", Let, {Variant(QStringLiteral("12"))});
    EXPECT_EQ(g.reading, 12);
    EXPECT_EQ(g.invoke(u"Reading", Get), Variant(int32_t(12)));
    EXPECT_EQ(g.invokeById(1, Get, {Variant(int16_t(3))}), Variant(QStringLiteral("ch3")));

    // An omitted optional argument reaches the function as nullopt.
    EXPECT_EQ(g.invoke(u"Scaled", Method, {Variant(0.5)}), Variant(6.0));
    // With digits omitted the call above gives 12 * 0.5 = 6; passing 2 takes the other branch and
    // gives the marker -1.
    EXPECT_EQ(g.invoke(u"Scaled", Method, {Variant(0.5), Variant(int16_t(2))}), Variant(-1.0));

    // By-reference arguments come back with the values written.
    Args swap{Variant(QStringLiteral("abc")), Variant(int32_t(4))};
    g.invoke(u"Swap", Method, swap);
    EXPECT_EQ(swap[0], Variant(QStringLiteral("ABC")));
    // The variable went in as a Long 4 and comes back as an Integer 5: the value written back has
    // the type of the function's int16_t parameter.
    EXPECT_EQ(swap[1], Variant(int16_t(5)));
    // The second argument is Empty but present, so Locate has a variable to write 21 * 2 = 42
    // into.
    Args locate{Variant(int32_t(21)), Variant()};
    EXPECT_EQ(g.invoke(u"Locate", Method, locate), Variant(true));
    EXPECT_EQ(locate[1], Variant(int32_t(42)));

    auto other = std::make_shared<Gauge>();
    g.invoke(u"Peer", Set, {Variant(Variant::ObjectRef(other))});
    EXPECT_EQ(g.peer, other);
    EXPECT_EQ(g.invoke(u"Peer", Get).toObject(), other);
    EXPECT_THROW(g.invoke(u"Peer", Let, {Variant(1)}), ComError);  // an object property has no Let

    // Label is a plain QString field, yet its generated let entry converts as a setter would: the
    // number 7 is stored as text.
    g.invoke(u"Label", Let, {Variant(7)});
    EXPECT_EQ(g.label, QStringLiteral("7"));
    // Twice comes from a lambda and so states its types itself: 12 * 2 + 1 = 25.
    EXPECT_EQ(g.invoke(u"Twice", Method, {Variant(1)}), Variant(int32_t(25)));
}

TEST(MemberRows, UnavailableMembersFailNamingThemselvesAndAreLogged)
{
    Gauge g;
    QStringList log;
    // The sink is shared by the whole process and refers to the local log. There is no fixture
    // here to clear it, so the test must do so before log goes out of scope.
    ComObject::setCallLogSink([&](const QString& line) { log << line; });
    try {
        g.invoke(u"Calibrate", Method, {Variant(int16_t(1))});
        // Unlike FAIL(), this does not return from the test, so the sink is still removed below.
        ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.code(), hr::E_NOTIMPL);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Gauge.Calibrate"))) << e.description().toStdString();
        EXPECT_EQ(e.source(), QStringLiteral("ZarpTest.Gauge.1"));
    }
    ComObject::setCallLogSink(nullptr);
    // The argument appears in the line, so a member that cannot run is still logged like any other
    // failed call.
    EXPECT_EQ(log, QStringList{QStringLiteral("Gauge.Calibrate(1) failed")});
}

TEST(MemberRows, EventRowsEmitTheSignalAndHandBackTheAnswer)
{
    Gauge g;
    int32_t seen = 0;
    // The slot runs directly within the emit, as sender and receiver live in the same thread; a
    // queued one would answer too late.
    QObject::connect(&g, &Gauge::Changed, &g, [&](int32_t v, bool& cancel) {
        seen = v;
        cancel = true;
    });
    g.Raise(9);
    EXPECT_EQ(seen, 9);
    // The answer has gone from the slot's bool into the event argument and from there into the
    // field set by Raise.
    EXPECT_TRUE(g.cancelled);
}

#include "MemberRowsTest.moc"
