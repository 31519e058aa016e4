#pragma once

#include "maskctl/mask/MaskLibraryState.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "common/SystemClock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace zarp::mask::testing {

/// Registry stores, per-user folder and installation inside a temporary
/// folder, and a freshly loaded library state; all put back afterwards.
class MaskTest : public zarp::testing::IsolatedTest {
protected:
    MaskTest() : IsolatedTest(true) {}
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetMaskLibraryState();
    }
    void TearDown() override
    {
        IsolatedTest::TearDown();
        resetMaskLibraryState();
        common::SystemClock::setForTesting({});
    }
    /// Registers folder as the suite's installation folder.
    static void installAt(const QString& folder)
    {
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Main"), QStringLiteral("Path"), folder);
    }
};

}  // namespace zarp::mask::testing
