#pragma once

#include "maskctl/mask/MaskLibraryState.h"
#include "platform/registry/RegistryStore.h"
#include "reportlib/foundation/SystemClock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace zarp::mask::testing {

/// Registry stores, per-user folder and installation inside a temporary
/// folder, and a freshly loaded library state; all put back afterwards.
class MaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setEnv("ZARP_USER_CONFIG", dir.filePath(QStringLiteral("user.reg")));
        setEnv("ZARP_MACHINE_CONFIG", dir.filePath(QStringLiteral("machine.reg")));
        setEnv("ZARP_USER_DIR", dir.filePath(QStringLiteral("state")));
        setEnv("ZARP_INSTALL_DIR", dir.filePath(QStringLiteral("install")));
        QDir().mkpath(dir.filePath(QStringLiteral("install")));
        platform::RegistryStore::resetDefaults();
        resetMaskLibraryState();
    }
    void TearDown() override
    {
        for (const auto& [name, old] : m_saved) {
            if (old.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), old);
        }
        platform::RegistryStore::resetDefaults();
        resetMaskLibraryState();
        foundation::SystemClock::setForTesting({});
    }
    void setEnv(const char* name, const QString& value)
    {
        if (!m_saved.count(name))
            m_saved[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
        qputenv(name, value.toLocal8Bit());
    }
    QString path(const QString& rel) const { return dir.filePath(rel); }
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;

private:
    std::map<QByteArray, QByteArray> m_saved;
};

}  // namespace zarp::mask::testing
