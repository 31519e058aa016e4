#pragma once

#include "common/tests/CommonTestEnv.h"
#include "reportlib/foundation/LibraryState.h"

namespace zarp::foundation::testenv {

/// CommonTest with a fresh report library state as well.
class FoundationTest : public CommonTest {
protected:
    void SetUp() override
    {
        CommonTest::SetUp();
        resetLibraryState();
    }

    void TearDown() override
    {
        CommonTest::TearDown();
        resetLibraryState();
    }
};

}  // namespace zarp::foundation::testenv
