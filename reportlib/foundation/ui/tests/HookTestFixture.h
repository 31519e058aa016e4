#pragma once

#include "platform/registry/RegistryStore.h"
#include "reportlib/foundation/ui/modHook.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

namespace zarp::foundation::testenv {

/// A private per-user settings file (the router's log path lives there) and
/// a key router with no boxes, before and after each test.
class HookTestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_oldConfig = qgetenv("ZARP_USER_CONFIG");
        qputenv("ZARP_USER_CONFIG", dir.filePath(QStringLiteral("user.reg")).toLocal8Bit());
        platform::RegistryStore::resetDefaults();
        modHook::resetForTesting();
    }
    void TearDown() override
    {
        modHook::resetForTesting();
        qputenv("ZARP_USER_CONFIG", m_oldConfig);
        platform::RegistryStore::resetDefaults();
    }
    QTemporaryDir dir;

private:
    QByteArray m_oldConfig;
};

}  // namespace zarp::foundation::testenv
