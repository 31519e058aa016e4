/*
 * Points the configuration variables at paths in the test's temporary folder and puts the old
 * values back afterwards. setEnv() notes in m_savedEnv what it overwrites, TearDown() replays that
 * map, and the registry defaults are reset after each switch.
 */
#include "platform/testsupport/IsolatedTest.h"

#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFile>

namespace zarp::testing {

void IsolatedTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    setEnv("ZARP_USER_CONFIG", path(QStringLiteral("user.reg")));
    setEnv("ZARP_MACHINE_CONFIG", path(QStringLiteral("machine.reg")));
    setEnv("ZARP_USER_DIR", path(QStringLiteral("state")));
    if (m_ownInstallation) {
        setEnv("ZARP_INSTALL_DIR", path(QStringLiteral("install")));
        QDir().mkpath(path(QStringLiteral("install")));
    }
    platform::RegistryStore::resetDefaults();
}

void IsolatedTest::TearDown()
{
    for (const auto& [name, old] : m_savedEnv) {
        // Null marks a variable that was not set before; it is removed again, not left as an empty
        // string.
        if (old.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), old);
    }
    m_savedEnv.clear();
    platform::RegistryStore::resetDefaults();
}

void IsolatedTest::setEnv(const char* name, const QString& value)
{
    // Only the first call per name saves: after setting B and then C over A, TearDown() still
    // restores A.
    if (!m_savedEnv.count(name))
        m_savedEnv[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
    qputenv(name, value.toLocal8Bit());
}

void IsolatedTest::registerLibrary(const QString& libraryPath)
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(com::ClassFactory::instance().registerLibrary(libraryPath), com::hr::S_OK) << libraryPath.toStdString();
}

QByteArray IsolatedTest::bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void IsolatedTest::writeBytes(const QString& file, const QByteArray& data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

}  // namespace zarp::testing
