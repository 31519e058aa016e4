#pragma once

#include "platform/registry/RegistryStore.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/SystemClock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <map>

namespace zarp::foundation::testenv {

/// A fresh library state, registry stores and per-user folder inside a
/// temporary folder; environment, clock, locale and code page are put back
/// afterwards.
class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setEnv("ZARP_USER_CONFIG", dir.filePath(QStringLiteral("user.reg")));
        setEnv("ZARP_MACHINE_CONFIG", dir.filePath(QStringLiteral("machine.reg")));
        setEnv("ZARP_USER_DIR", dir.filePath(QStringLiteral("state")));
        platform::RegistryStore::resetDefaults();
        resetLibraryState();
    }

    void TearDown() override
    {
        for (const auto& [name, old] : m_savedEnv) {
            if (old.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), old);
        }
        platform::RegistryStore::resetDefaults();
        resetLibraryState();
        SystemClock::setForTesting({});
        platform::TextFile::setAnsiCodePage(QString());
        QLocale::setDefault(QLocale::c());
    }

    /// Sets an environment variable until the end of the test.
    void setEnv(const char* name, const QString& value)
    {
        if (!m_savedEnv.count(name))
            m_savedEnv[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
        qputenv(name, value.toLocal8Bit());
    }

    /// Stops the clock at the given local time.
    static void stopClock(const QDateTime& at)
    {
        SystemClock::setForTesting([at] { return at; });
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeBytes(const QString& file, const QByteArray& data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    QTemporaryDir dir;

private:
    std::map<QByteArray, QByteArray> m_savedEnv;
};

}  // namespace zarp::foundation::testenv
