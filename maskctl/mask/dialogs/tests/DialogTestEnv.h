#pragma once

#include "maskctl/mask/MaskLibraryState.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

namespace zarp::mask::dialogtest {

/// A fresh mask library in English with its installation in a temporary
/// folder; everything put back afterwards.
class DialogTest : public zarp::testing::IsolatedTest {
protected:
    DialogTest() : IsolatedTest(true) {}
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetMaskLibraryState();
        g_nSprache() = 1033;
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Main"), QStringLiteral("Path"), dir.path());
        platform::TextFile::setAnsiCodePage(QStringLiteral("Windows-1252"));
    }
    void TearDown() override
    {
        platform::TextFile::setAnsiCodePage(QString());
        resetMaskLibraryState();
        IsolatedTest::TearDown();
    }
};

}  // namespace zarp::mask::dialogtest
