/*
 * Registers two COM libraries for each test and gives chart tests short helpers around the
 * resulting objects. A test derives from the fixture, whose SetUp must run before create can
 * resolve a ProgID, and then drives objects by member name through invoke. The free functions turn
 * Variant results into plain lists and vectors that are easy to compare.
 */
#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/RegistryStore.h"
#include "platform/vb/Variant.h"

#include <QStringList>
#include <QTemporaryDir>

#include "platform/testsupport/EventLog.h"
#include "platform/testsupport/IsolatedTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace zarp::statgraph::testing {

using com::Args;
using com::ComObject;
using com::MemberKind;
using vb::Variant;

constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;
constexpr MemberKind Set = MemberKind::PropertySet;
constexpr MemberKind Method = MemberKind::Method;

/// The built chart and sample libraries registered into a machine store of
/// the test's own, so that every object comes from the factory by ProgID.
class RegisteredCharts : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXSTATSAMPLE_LIBRARY));
        registerLibrary(QStringLiteral(HXSTATGRAPH_LIBRARY));
    }
    static std::shared_ptr<ComObject> create(const char* progId)
    {
        auto obj = com::createObject(QString::fromLatin1(progId));
        EXPECT_TRUE(obj);
        return obj;
    }
    /// An ordered sample holding `values`.
    static std::shared_ptr<ComObject> sample(const std::vector<double>& values)
    {
        auto s = create("HxStatSample.OrderedSample");
        for (double v : values)
            s->invoke(u"Insert", Method, {Variant(v)});
        return s;
    }
};

using zarp::testing::EventLog;

inline Variant texts(std::initializer_list<const char*> values)
{
    // Both bounds are inclusive: three texts give indexes 0 to 2, and an empty list gives the
    // upper bound -1.
    vb::VariantArray a(0, int(values.size()) - 1);
    int i = 0;
    for (const char* v : values)
        a[i++] = Variant(QString::fromLatin1(v));
    return Variant(std::move(a));
}

inline QStringList textList(const Variant& v)
{
    // A value that is not an array yields an empty list, which has no first or last entry to take.
    QStringList out;
    if (v.isArray())
        for (const Variant& e : v.array().values())
            out << e.toString();
    return out;
}

/// The boundary values of a chart's Boundaries object.
inline std::vector<double> boundaryValues(ComObject& chart)
{
    std::vector<double> out;
    // The Variant stays in scope through the loop because obj is only a raw pointer to the object
    // it refers to.
    const Variant b = chart.invoke(u"Boundaries", Get);
    auto* obj = com::comObject(b);
    if (!obj)
        return out;
    const int n = obj->invoke(u"Count", Get).toLong();
    for (int i = 0; i < n; ++i)
        out.push_back(obj->invoke(u"Value", Get, {Variant(i)}).toDouble());
    return out;
}

/// n values evenly from `from` to `to`.
inline std::vector<double> spread(int n, double from, double to)
{
    // spread(5, 0, 10) gives 0, 2.5, 5, 7.5, 10; a single value takes `from`, which also avoids
    // dividing by n - 1 = 0.
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(n == 1 ? from : from + (to - from) * i / (n - 1));
    return v;
}

}  // namespace zarp::statgraph::testing
