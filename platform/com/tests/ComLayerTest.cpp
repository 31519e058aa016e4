/*
 * Exercises the late-bound call layer from end to end with a small class, Counter, whose
 * hand-written table has methods, property accessors and one event. The tests create it by ProgID
 * or class id, call it through invoke, invokeById or tryInvoke, and compare results, error codes,
 * error information, event order and log lines. The fixture points the machine store at a
 * temporary directory and registers Counter before each test, then undoes both, because the store,
 * the class registration and the log sink are shared by the whole process.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/registry/RegistryStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarp::com;
using zarp::platform::RegistryStore;

namespace {

// A small class with one member of every kind the layer must carry.
class Counter : public ComObject {
    Q_OBJECT
public:
    // Read when a Counter is constructed, so it must be set before creating an object that the
    // module is to count. It stays null except in the module test.
    static inline ComModule* module = nullptr;
    Counter() : ComObject(module) {}

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override { return staticClassInfo(); }

    int32_t value = 0;
    Variant::ObjectRef peer;
    bool cancelled = false;

    // The event goes out before the value is stored, so a handler can still refuse the change. The
    // second argument starts as false, which means that the change goes through when nobody
    // answers.
    void change(int32_t v)
    {
        Args args{Variant(v), Variant(false)};
        fireEvent(1, args);
        cancelled = args[1].toBool();  // a handler may answer through the argument
        if (!cancelled)
            value = v;
    }

signals:
    void Changed(int32_t newValue, bool& cancel);
};

// The cast is unchecked. It holds because these invokers sit in Counter's own table and so are
// handed Counter objects.
Counter& self(ComObject& o) { return static_cast<Counter&>(o); }

const ClassInfo& Counter::staticClassInfo()
{
    // The slots are written by hand here, starting at 7, because this constructor keeps them as
    // given; only fromRows numbers entries itself. The two Value entries share id 0, the default
    // member, and differ in kind. The table is static since info below keeps its address.
    static const MemberTable table{
        {
            {QStringLiteral("Value"), MemberKind::PropertyGet, 0, 7, {}, VarType::Long, [](ComObject& o, CallArgs&) { return Variant(self(o).value); }},
            {QStringLiteral("Value"), MemberKind::PropertyLet, 0, 8, {{QStringLiteral("v"), VarType::Long}}, VarType::Empty,
             [](ComObject& o, CallArgs& a) {
                 // The argument is already a Long here, converted to the declared type before the
                 // invoker runs. Going through change() lets a handler cancel an assignment made
                 // by a late-bound caller.
                 self(o).change(a[0].toLong());
                 return Variant();
             }},
            {QStringLiteral("Add"), MemberKind::Method, 1, 9, {{QStringLiteral("n"), VarType::Long}, {QStringLiteral("times"), VarType::Variant, true}}, VarType::Long,
             [](ComObject& o, CallArgs& a) {
                 // times is declared as Variant, so it arrives unconverted and toLong() does the
                 // conversion here. Omitted, it counts as 1: with value 5, Add(2) gives 5 + 2 * 1
                 // = 7.
                 const int32_t times = a.isMissing(1) ? 1 : a[1].toLong();
                 self(o).value += a[0].toLong() * times;
                 return Variant(self(o).value);
             }},
            {QStringLiteral("Swap"), MemberKind::Method, 2, 10, {{QStringLiteral("a"), VarType::Variant, false, true}, {QStringLiteral("b"), VarType::Variant, false, true}}, VarType::Empty,
             [](ComObject&, CallArgs& a) {
                 // ref() gives the caller's own variables, so the swap is visible after the call.
                 // Both parameters are declared as Variant, which lets a text and a number change
                 // places without conversion.
                 std::swap(a.ref(0), a.ref(1));
                 return Variant();
             }},
            {QStringLiteral("Peer"), MemberKind::PropertyGet, 3, 11, {}, VarType::Object, [](ComObject& o, CallArgs&) { return Variant(self(o).peer); }},
            {QStringLiteral("Peer"), MemberKind::PropertySet, 3, 12, {{QStringLiteral("p"), VarType::Object}}, VarType::Empty,
             [](ComObject& o, CallArgs& a) {
                 self(o).peer = a[0].toObject();
                 return Variant();
             }},
            {QStringLiteral("Fail"), MemberKind::Method, 4, 13, {{QStringLiteral("loud"), VarType::Boolean}}, VarType::Empty,
             [](ComObject& o, CallArgs& a) -> Variant {
                 // Both ways out are failures: true gives one with a description, false a bare
                 // code. The lambda names its return type because it has no return statement to
                 // deduce it from.
                 if (a[0].toBool())
                     static_cast<Counter&>(o).fail(QStringLiteral("Counter::Fail - asked to "));
                 failSilently();
             }},
        },
        {{QStringLiteral("Changed"), 1, {{QStringLiteral("newValue"), VarType::Long}, {QStringLiteral("cancel"), VarType::Boolean, false, true}},
          [](ComObject& o, Args& args) {
              // The signal needs a real bool to refer to, and a Variant is none, so the answer
              // travels through a local. It is copied back after the emit, when directly connected
              // slots have already run.
              bool cancel = args[1].toBool();
              emit self(o).Changed(args[0].toLong(), cancel);
              args[1] = Variant(cancel);
          }}}};
    static const ClassInfo info{QStringLiteral("Counter"),
                                QStringLiteral("ZarpTest.Counter.1"),
                                QStringLiteral("ZarpTest.Counter"),
                                QStringLiteral("Counter Class"),
                                QUuid::fromString(u"{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0001}"),
                                QUuid::fromString(u"{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0002}"),
                                QUuid::fromString(u"{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0003}"),
                                &table,
                                [] { return std::shared_ptr<ComObject>(std::make_shared<Counter>()); }};
    return info;
}

// Each test gets its own machine store.
class ComLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion, because without a usable directory the store would have no private
        // file to live in.
        ASSERT_TRUE(m_dir.isValid());
        // The path has to be in the environment before the stores are reset, so that the test
        // works on the file in m_dir and not on the machine's own settings.
        qputenv("ZARP_MACHINE_CONFIG", m_dir.filePath(QStringLiteral("machine.reg")).toLocal8Bit());
        RegistryStore::resetDefaults();
        ClassFactory::instance().registerClass(Counter::staticClassInfo());
    }
    void TearDown() override
    {
        ClassFactory::instance().revokeClass(Counter::staticClassInfo().clsid);
        // A test's sink refers to a local list that is gone by now, so it must not stay installed
        // for the next test.
        ComObject::setCallLogSink(nullptr);
        // Same order as in SetUp: the variable goes first, then the reset, so that no later store
        // picks up the temporary path.
        qunsetenv("ZARP_MACHINE_CONFIG");
        RegistryStore::resetDefaults();
    }
    QTemporaryDir m_dir;
};

// Gives the code of the ComError that f throws, or S_OK when it returns normally. Other exception
// types pass through and fail the test.
HResult codeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ComError& e) {
        return e.code();
    }
    return hr::S_OK;
}

}  // namespace

TEST_F(ComLayer, CallsMembersByNameInAnyCaseAndById)
{
    // The ProgID is found whatever its case, just as the member names are.
    auto obj = createObject(QStringLiteral("zarptest.COUNTER"));
    ASSERT_TRUE(obj);
    obj->invoke(u"vALUE", MemberKind::PropertyLet, {Variant(QStringLiteral("5"))});  // converted to the declared Long
    // With both kinds asked for, find() tries Method first; id 0 has no method, so the get
    // accessor answers.
    EXPECT_EQ(obj->invoke(u"value", MemberKind::Method | MemberKind::PropertyGet), Variant(int32_t(5)));
    EXPECT_EQ(obj->dispIdOf(u"ADD"), 1);
    // The 16-bit 2 is widened to Long and times is omitted: 5 + 2 * 1 = 7. The next call adds 2 *
    // 3, which gives 13.
    EXPECT_EQ(obj->invokeById(1, MemberKind::Method, {Variant(int16_t(2))}), Variant(int32_t(7)));
    EXPECT_EQ(obj->invoke(u"Add", MemberKind::Method, {Variant(2.0), Variant(3)}), Variant(int32_t(13)));

    struct Case {
        const char* name;
        QString member;
        MemberKind kind;
        Args args;
        HResult code;
    };
    // A name that exists but lacks the kind asked for gives a different code from an unknown name:
    // Add has id 1, yet nothing under that id answers a get. The last case fails because 1e12 is
    // beyond the Long maximum of 2147483647.
    const Case cases[] = {
        {"unknown name", QStringLiteral("Nope"), MemberKind::Method, {}, hr::DISP_E_UNKNOWNNAME},
        {"get of a method", QStringLiteral("Add"), MemberKind::PropertyGet, {Variant(1)}, hr::DISP_E_MEMBERNOTFOUND},
        {"let of an object property", QStringLiteral("Peer"), MemberKind::PropertyLet, {Variant(1)}, hr::DISP_E_MEMBERNOTFOUND},
        {"too many arguments", QStringLiteral("Add"), MemberKind::Method, {Variant(1), Variant(2), Variant(3)}, hr::DISP_E_BADPARAMCOUNT},
        {"required argument omitted", QStringLiteral("Add"), MemberKind::Method, {}, hr::DISP_E_PARAMNOTFOUND},
        {"required argument missing", QStringLiteral("Add"), MemberKind::Method, {Variant::missing()}, hr::DISP_E_PARAMNOTFOUND},
        {"text that is no number", QStringLiteral("Add"), MemberKind::Method, {Variant(QStringLiteral("x"))}, hr::DISP_E_TYPEMISMATCH},
        {"number too large", QStringLiteral("Add"), MemberKind::Method, {Variant(1e12)}, hr::DISP_E_OVERFLOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const, while a call may write into its arguments, so each call gets a
        // copy.
        Args args = c.args;
        EXPECT_EQ(codeOf([&] { obj->invoke(c.member, c.kind, args); }), c.code);
    }
    EXPECT_EQ(obj->invoke(u"Value", MemberKind::PropertyGet), Variant(int32_t(13)));  // failed calls changed nothing
}

TEST_F(ComLayer, ByReferenceArgumentsComeBackChangedAndByValueOnesDoNot)
{
    auto obj = createObject(QStringLiteral("ZarpTest.Counter.1"));
    // Text and a floating-point number, so that the swap shows each variable changing its type
    // along with its value.
    Args args{Variant(QStringLiteral("a")), Variant(2.5)};
    obj->invoke(u"Swap", MemberKind::Method, args);
    EXPECT_EQ(args[0], Variant(2.5));
    EXPECT_EQ(args[1], Variant(QStringLiteral("a")));

    // Add takes a Long by value. The callee sees the number 4, while the caller's variable must
    // still hold the text.
    Args byValue{Variant(QStringLiteral("4"))};
    obj->invoke(u"Add", MemberKind::Method, byValue);
    EXPECT_EQ(byValue[0], Variant(QStringLiteral("4")));  // the conversion happened on a copy
}

TEST_F(ComLayer, SetsObjectPropertiesByReference)
{
    auto a = createObject(QStringLiteral("ZarpTest.Counter"));
    auto b = createObject(QStringLiteral("ZarpTest.Counter"));
    // PropertySet is required here: the table has no let entry for Peer, as the first test checks.
    a->invoke(u"Peer", MemberKind::PropertySet, {Variant(Variant::ObjectRef(b))});
    EXPECT_EQ(comObject(a->invoke(u"Peer", MemberKind::PropertyGet)), b.get());
    a->invoke(u"Peer", MemberKind::PropertySet, {Variant()});  // Empty is Nothing
    EXPECT_EQ(comObject(a->invoke(u"Peer", MemberKind::PropertyGet)), nullptr);
}

TEST_F(ComLayer, FailuresBecomeErrorInformation)
{
    auto obj = createObject(QStringLiteral("ZarpTest.Counter"));
    const ClassInfo& info = Counter::staticClassInfo();
    try {
        obj->invoke(u"Fail", MemberKind::Method, {Variant(true)});
        // FAIL() leaves the test at once, so the checks below run only if the call did throw.
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.code(), hr::E_FAIL);
        EXPECT_EQ(e.description(), QStringLiteral("Counter::Fail - asked to "));
    }
    // The layer adds the source and the interface itself, taken from the class description; Fail
    // supplies only the text.
    const ErrorInfo expected{hr::E_FAIL, QStringLiteral("Counter::Fail - asked to "), info.progId, info.iid, {}, 0};
    EXPECT_EQ(errorInfo(), expected);

    Args args{Variant(false)};
    // tryInvoke returns the code where invoke would throw. 4 is the dispatch id of Fail.
    EXPECT_EQ(obj->tryInvoke(4, MemberKind::Method, args), hr::E_FAIL);
    // The information left by the first failure must be gone too, or a caller would report the old
    // text for this new error.
    EXPECT_FALSE(errorInfo().has_value());  // a bare failure leaves none behind

    EXPECT_TRUE(obj->supportsErrorInfo(info.iid));
    EXPECT_FALSE(obj->supportsErrorInfo(info.eventsIid));
}

TEST_F(ComLayer, EventsReachSignalsAndSinksSynchronouslyInOrder)
{
    // createObject gives the base type; the cast is needed to reach the typed signal and the
    // fields of Counter.
    auto obj = std::static_pointer_cast<Counter>(createObject(QStringLiteral("ZarpTest.Counter")));
    QStringList seen;
    QObject::connect(obj.get(), &Counter::Changed, [&](int32_t v, bool&) { seen << QStringLiteral("typed %1").arg(v); });
    QObject::connect(obj.get(), &ComObject::eventRaised, [&](int id, const QString& name, Args& args) {
        seen << QStringLiteral("generic %1 %2").arg(id).arg(name);
        // This slot runs after the typed signal has written its own answer back, so its value is
        // the one that counts: 7 > 100 leaves the change alone, 500 > 100 cancels it.
        args[1] = Variant(args[0].toLong() > 100);  // the answer is read right after the emit
    });
    ConnectionPoint* cp = obj->findConnectionPoint(Counter::staticClassInfo().eventsIid);
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(obj->findConnectionPoint(Counter::staticClassInfo().iid), nullptr);
    // Declared ahead of the sinks because the first one captures it by reference; it gets its
    // value only when the third sink is advised.
    uint32_t third = 0;
    cp->advise(EventSink::fromFunction([&](DispId, const QString&, Args&) {
        seen << QStringLiteral("sink 1");
        // Removes a later sink while the event is still being delivered, to check that the loop
        // copes with a list that changes under it.
        cp->unadvise(third);
        throw ComError(hr::E_FAIL);  // must not stop the loop
    }));
    cp->advise(EventSink::fromFunction([&](DispId, const QString&, Args&) { seen << QStringLiteral("sink 2"); }));
    third = cp->advise(EventSink::fromFunction([&](DispId, const QString&, Args&) { seen << QStringLiteral("sink 3"); }));

    obj->invoke(u"Value", MemberKind::PropertyLet, {Variant(7)});
    // The typed signal comes first, then the generic one, then the sinks in the order advised.
    // Sink 3 is absent because its removal takes effect within the same event, and sink 2 still
    // runs although sink 1 threw.
    EXPECT_EQ(seen, QStringList({QStringLiteral("typed 7"), QStringLiteral("generic 1 Changed"), QStringLiteral("sink 1"), QStringLiteral("sink 2")}));
    EXPECT_EQ(obj->value, 7);
    EXPECT_EQ(cp->count(), 2);

    // The generic slot answers true for 500, so change() keeps the old value of 7.
    obj->invoke(u"Value", MemberKind::PropertyLet, {Variant(500)});
    EXPECT_TRUE(obj->cancelled);
    EXPECT_EQ(obj->value, 7);
}

TEST_F(ComLayer, WritesOneCallLogLinePerLateBoundCall)
{
    QStringList lines;
    ComObject::setCallLogSink([&](const QString& line) { lines << line; });
    auto obj = createObject(QStringLiteral("ZarpTest.Counter"));
    obj->invoke(u"add", MemberKind::Method, {Variant(3)});
    Args args{Variant(false)};
    obj->tryInvoke(4, MemberKind::Method, args);
    // The line uses the table's spelling, Add, and not the caller's. The omitted argument is shown
    // as Missing, and a failed call has no result to print.
    EXPECT_EQ(lines, QStringList({QStringLiteral("Counter.Add(3, Missing) = 3"), QStringLiteral("Counter.Fail(False) failed")}));
}

TEST_F(ComLayer, ReportsMissingClassesAsNormalFailures)
{
    RegistryStore& store = RegistryStore::machine();
    const QString clsid = QStringLiteral("{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0F00}");
    // This ProgID leads to a class id that has no key of its own, so the lookup stops before any
    // library is tried.
    store.setString(QStringLiteral("Software\\Classes\\ZarpTest.Orphan\\CLSID"), {}, clsid);
    // Here the class id does have a server entry, but it names a file that is never created, so
    // the failure comes at loading time.
    store.setString(QStringLiteral("Software\\Classes\\ZarpTest.Gone\\CLSID"), {}, QStringLiteral("{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0F01}"));
    store.setString(QStringLiteral("Software\\Classes\\CLSID\\{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0F01}\\InprocServer32"), {},
                    m_dir.filePath(QStringLiteral("libnothere.so")));
    struct Case {
        const char* name;
        QString progId;
        HResult code;
    };
    const Case cases[] = {
        {"unknown ProgID", QStringLiteral("ZarpTest.Nothing"), hr::CO_E_CLASSSTRING},
        {"empty ProgID", QString(), hr::CO_E_CLASSSTRING},
        {"class without server", QStringLiteral("ZarpTest.Orphan"), hr::REGDB_E_CLASSNOTREG},
        {"server file missing", QStringLiteral("ZarpTest.Gone"), hr::CO_E_DLLNOTFOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as success, so a tryCreate that failed without setting the code would be noticed.
        HResult code = hr::S_OK;
        EXPECT_EQ(ClassFactory::instance().tryCreate(c.progId, &code), nullptr);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(ComLayer, ModuleRegistersItsClassesAndCountsItsObjects)
{
    ComModule module(QUuid::fromString(u"{5C7E0C11-8D1B-4C8E-9E0B-2B1B7E1A0010}"), QStringLiteral("1.0"), QStringLiteral("Test 1.0 Type Library"),
                     {&Counter::staticClassInfo()});
    // The file is never created: registration has to succeed by recording the path alone.
    const QString lib = m_dir.filePath(QStringLiteral("libtest.so"));
    ASSERT_EQ(module.registerServer(lib), hr::S_OK);
    RegistryStore& store = RegistryStore::machine();
    const QString clsid = guidString(Counter::staticClassInfo().clsid);
    EXPECT_EQ(store.stringValue(QStringLiteral("Software\\Classes\\ZarpTest.Counter\\CurVer"), {}), QStringLiteral("ZarpTest.Counter.1"));
    EXPECT_EQ(store.stringValue(QStringLiteral("Software\\Classes\\ZarpTest.Counter.1\\CLSID"), {}), clsid);
    EXPECT_EQ(store.stringValue(QStringLiteral("Software\\Classes\\CLSID\\") + clsid + QStringLiteral("\\InprocServer32"), {}), lib);
    EXPECT_EQ(store.stringValue(QStringLiteral("Software\\Classes\\CLSID\\") + clsid + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")),
              QStringLiteral("Apartment"));
    EXPECT_TRUE(store.keyExists(QStringLiteral("Software\\Classes\\CLSID\\") + clsid + QStringLiteral("\\Programmable")));
    // The class factory must find the path that registerServer has just written.
    EXPECT_EQ(ClassFactory::instance().libraryOf(Counter::staticClassInfo().clsid), lib);

    // The block ends the object's life before the unload check, since a live Counter keeps the
    // module in use. The pointer is cleared because module is a local, and a later Counter would
    // otherwise be built on a dead one.
    Counter::module = &module;
    {
        auto obj = createObject(clsid);  // "{clsid}" works as well as a ProgID
        EXPECT_EQ(module.objectCount(), 1);
        EXPECT_FALSE(module.canUnloadNow());
    }
    Counter::module = nullptr;
    EXPECT_TRUE(module.canUnloadNow());
    // A lock keeps the module loaded even with no objects left.
    module.lockServer(true);
    EXPECT_FALSE(module.canUnloadNow());
    module.lockServer(false);

    module.unregisterServer();
    EXPECT_FALSE(store.keyExists(QStringLiteral("Software\\Classes\\ZarpTest.Counter")));
    EXPECT_FALSE(store.keyExists(QStringLiteral("Software\\Classes\\CLSID\\") + clsid));
    // Only the class's own key may go; the CLSID parent is shared with other classes and has to
    // survive.
    EXPECT_TRUE(store.keyExists(QStringLiteral("Software\\Classes\\CLSID")));
}

#include "ComLayerTest.moc"
