#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/RegistryStore.h"

#include <QStringList>
#include <QTemporaryDir>

#include "platform/testsupport/EventLog.h"
#include "platform/testsupport/IsolatedTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace zarp::statsample::testing {

using com::Args;
using com::ComError;
using com::ComObject;
using com::MemberKind;
using vb::Variant;
using com::comObject;
namespace vb = zarp::vb;

constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;
constexpr MemberKind Set = MemberKind::PropertySet;
constexpr MemberKind Method = MemberKind::Method;

/// The built library registered into a machine store of the test's own,
/// so that objects come from the factory by ProgID.
class RegisteredLibrary : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXSTATSAMPLE_LIBRARY));
    }
    static std::shared_ptr<ComObject> create(const char* progId)
    {
        auto obj = com::createObject(QString::fromLatin1(progId));
        EXPECT_TRUE(obj);
        return obj;
    }
};

using zarp::testing::EventLog;

inline Variant array(std::initializer_list<Variant> values, int lower = 0)
{
    vb::VariantArray a(lower, lower + int(values.size()) - 1);
    int i = lower;
    for (const Variant& v : values)
        a[i++] = v;
    return Variant(std::move(a));
}

struct Row {
    Variant value;
    Variant flag;
};
/// An n x 2 table of boundaries and flags, as the chart library writes it.
inline Variant table(std::initializer_list<Row> rows, int lower = 0)
{
    const int n = int(rows.size());
    vb::VariantArray a({{lower, lower + n - 1}, {lower, lower + 1}});
    int i = lower;
    for (const Row& r : rows) {
        a.at({i, lower}) = r.value;
        a.at({i, lower + 1}) = r.flag;
        ++i;
    }
    return Variant(std::move(a));
}

inline std::vector<double> doubles(const Variant& v)
{
    std::vector<double> out;
    for (const Variant& e : v.array().values())
        out.push_back(e.toDouble());
    return out;
}

/// The error a call raised: its code, and its description when it set error information.
struct Failure {
    com::HResult code = com::hr::S_OK;
    bool hasInfo = false;
    QString description;
    QString source;
};
inline Failure failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ComError& e) {
        return {e.code(), e.hasErrorInfo(), e.description(), e.source()};
    }
    return {};
}

}  // namespace zarp::statsample::testing
