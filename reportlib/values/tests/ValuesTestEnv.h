#pragma once

#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/values/ValuesState.h"

namespace zarp::values::testenv {

/// The chart, sample and mask libraries registered from their built files,
/// and fresh library-wide values.
class RegisteredValues : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXSTATSAMPLE_LIBRARY));
        registerLibrary(QStringLiteral(HXSTATGRAPH_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        foundation::resetLibraryState();
        resetValuesState();
    }
    void TearDown() override
    {
        resetValuesState();
        foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
};

}  // namespace zarp::values::testenv
