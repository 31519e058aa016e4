/*
 * Checks the built library from the outside, through the class factory and the machine registry
 * store. The fixture registers the library before each test, so a test may unload or unregister it
 * without preparing the next one. Objects are created by ProgID and then exercised by late-bound
 * calls, or through typed Qt interfaces in the last test. Between them the tests follow a library
 * from its registry entries through object lifetime and unloading to unregistration, and check how
 * errors reach the caller.
 */
#include "SampleTestSupport.h"

#include "platform/com/ComModule.h"
#include "statsample/COrderedSample.h"
#include "statsample/IBoundaries.h"
#include "statsample/IOrderedSample.h"
#include "statsample/StatSampleIds.h"

#include <QFileInfo>

using namespace zarp::statsample;
using namespace zarp::statsample::testing;
using zarp::com::ClassFactory;
using zarp::platform::RegistryStore;
namespace hr = zarp::com::hr;

namespace {
// Each entry serves both as the ProgID suffix and as the expected class info name, so the spelling
// must match the library's exactly, case included.
const char* const kClasses[] = {"OrderedSample", "Classification", "ClassedSample", "Boundaries", "OrderedSampleSink", "ClassificationSink", "BoundariesSink"};
// Canonical form, with links and relative parts resolved, because it is compared as text with the
// registered server path.
const QString kLibrary = QFileInfo(QStringLiteral(HXSTATSAMPLE_LIBRARY)).canonicalFilePath();
}  // namespace

TEST_F(RegisteredLibrary, CreatesEveryClassByItsProgIds)
{
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        const QString versionless = QStringLiteral("HxStatSample.%1").arg(QLatin1String(name));
        // For Boundaries these are HxStatSample.Boundaries, HxStatSample.Boundaries.1 and
        // HXSTATSAMPLE.BOUNDARIES; the last shows that lookup ignores case.
        for (const QString& progId : {versionless, versionless + QStringLiteral(".1"), versionless.toUpper()}) {
            auto obj = ClassFactory::instance().create(progId);
            ASSERT_TRUE(obj);
            EXPECT_EQ(obj->classInfo().name, QLatin1String(name));
        }
        const RegistryStore& store = RegistryStore::machine();
        const QString root = QStringLiteral("Software\\Classes\\");
        EXPECT_EQ(store.stringValue(root + versionless, {}), QStringLiteral("%1 Class").arg(QLatin1String(name)));
        EXPECT_EQ(store.stringValue(root + versionless + QStringLiteral("\\CurVer"), {}), versionless + QStringLiteral(".1"));
        // The class id is taken from the versioned key and then followed into the CLSID branch, so
        // this also proves that the two branches agree.
        const QString clsid = *store.stringValue(root + versionless + QStringLiteral(".1\\CLSID"), {});
        EXPECT_EQ(store.stringValue(root + QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InprocServer32"), {}), kLibrary);
        EXPECT_EQ(store.stringValue(root + QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\TypeLib"), {}),
                  zarp::com::guidString(ids::LIBID_HXSTATSAMPLELib));
    }
    EXPECT_EQ(RegistryStore::machine().stringValue(
                  QStringLiteral("Software\\Classes\\TypeLib\\") + zarp::com::guidString(ids::LIBID_HXSTATSAMPLELib) + QStringLiteral("\\1.0"), {}),
              QStringLiteral("HxStatSample 1.0 Type Library"));
}

TEST_F(RegisteredLibrary, RefusesToUnloadWhileAnObjectLives)
{
    ClassFactory& factory = ClassFactory::instance();
    auto sample = create("HxStatSample.OrderedSample");
    ASSERT_TRUE(factory.isLoaded(kLibrary));
    // S_FALSE is a success code too, so the exact value has to be compared; a mere succeeded test
    // could not tell it from S_OK.
    EXPECT_EQ(factory.canUnloadNow(kLibrary), hr::S_FALSE);
    EXPECT_FALSE(factory.unloadLibrary(kLibrary));
    EXPECT_EQ(factory.freeUnusedLibraries(), 0);
    EXPECT_TRUE(factory.isLoaded(kLibrary));

    // Drops the test's only reference; the same two calls that refused above must now succeed.
    sample.reset();
    EXPECT_EQ(factory.canUnloadNow(kLibrary), hr::S_OK);
    EXPECT_TRUE(factory.unloadLibrary(kLibrary));
    EXPECT_FALSE(factory.isLoaded(kLibrary));
    EXPECT_TRUE(create("HxStatSample.Boundaries"));  // loaded again on demand
}

TEST_F(RegisteredLibrary, UnregisteringRemovesTheClasses)
{
    ASSERT_EQ(ClassFactory::instance().unregisterLibrary(QStringLiteral(HXSTATSAMPLE_LIBRARY)), hr::S_OK);
    // Starts as success so that the check below proves tryCreate stored the failure code.
    zarp::com::HResult code = hr::S_OK;
    EXPECT_EQ(ClassFactory::instance().tryCreate(QStringLiteral("HxStatSample.OrderedSample"), &code), nullptr);
    EXPECT_EQ(code, hr::CO_E_CLASSSTRING);
    EXPECT_FALSE(RegistryStore::machine().keyExists(QStringLiteral("Software\\Classes\\CLSID\\") + zarp::com::guidString(ids::CLSID_OrderedSample)));
    // Only the library's own subkeys may go; the parent key is shared with other components.
    EXPECT_TRUE(RegistryStore::machine().keyExists(QStringLiteral("Software\\Classes\\CLSID")));
}

TEST_F(RegisteredLibrary, AnswersErrorInfoSupportForItsOwnInterfaceOnly)
{
    auto bounds = create("HxStatSample.Boundaries");
    EXPECT_TRUE(bounds->supportsErrorInfo(ids::IID_IBoundaries));
    EXPECT_FALSE(bounds->supportsErrorInfo(ids::IID_IOrderedSample));
    auto listener = create("HxStatSample.BoundariesSink");
    EXPECT_TRUE(listener->supportsErrorInfo(ids::IID_IBoundariesSink));

    // A new object has no value at index 7, so the call throws; the error details stay readable
    // afterwards through errorInfo().
    EXPECT_THROW(bounds->invoke(u"Value", Get, {Variant(7)}), ComError);
    const auto info = zarp::com::errorInfo();
    ASSERT_TRUE(info.has_value());
    // The source is the versioned ProgID, although the object was created by the versionless one.
    EXPECT_EQ(info->source, QStringLiteral("HxStatSample.Boundaries.1"));
    EXPECT_EQ(info->interfaceId, ids::IID_IBoundaries);
    EXPECT_EQ(info->description, QStringLiteral("CBoundaries::Value - Index out of range"));
}

TEST_F(RegisteredLibrary, ListenersHaveNoMembersToCall)
{
    // A listener only answers events: any call by id fails cleanly.
    for (const char* name : {"HxStatSample.OrderedSampleSink", "HxStatSample.ClassificationSink", "HxStatSample.BoundariesSink"}) {
        SCOPED_TRACE(name);
        auto listener = create(name);
        ASSERT_TRUE(listener);
        zarp::com::Args none;
        EXPECT_EQ(listener->tryInvoke(zarp::com::DispIdUnknown, zarp::com::MemberKind::Method, none), hr::DISP_E_MEMBERNOTFOUND);
        EXPECT_EQ(listener->tryInvoke(zarp::com::DispIdValue, zarp::com::MemberKind::Method, none), hr::DISP_E_MEMBERNOTFOUND);
    }
}

// The chart library uses the typed interfaces of objects it created by ProgID.
TEST_F(RegisteredLibrary, OffersTypedInterfacesInTheProcess)
{
    auto obj = create("HxStatSample.OrderedSample");
    // The cast yields a borrowed pointer: obj keeps ownership and must outlive sample.
    auto* sample = qobject_cast<IOrderedSample*>(obj.get());
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(qobject_cast<IBoundaries*>(obj.get()), nullptr);
    int changes = 0;
    // Connecting by member pointer needs the concrete class that declares the signal, hence the
    // static_cast instead of the interface.
    QObject::connect(static_cast<COrderedSample*>(obj.get()), &COrderedSample::OrderedSampleChanged, [&] { ++changes; });
    sample->Insert(Variant(2.0));
    sample->Insert(Variant(4.0));
    // (2 + 4) / 2 = 3, and the count below expects one change signal for each of the two inserts.
    EXPECT_EQ(sample->Mean(), 3);
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(sample->Tie(5), ComError);
}
