#pragma once

#include "common/tests/CommonTestEnv.h"
#include "reportlib/foundation/LibraryState.h"

namespace zarp::foundation::testenv {

/// CommonTest with a fresh report library state as well.
class FoundationTest : public common::testenv::CommonTest {
protected:
    void SetUp() override
    {
        common::testenv::CommonTest::SetUp();
        resetLibraryState();
    }

    void TearDown() override
    {
        common::testenv::CommonTest::TearDown();
        resetLibraryState();
    }
};

}  // namespace zarp::foundation::testenv
