#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace zarp::testing {

/// A test whose machine store, user store and per-user folder (and, when
/// asked for, installation folder) live in a temporary folder of its own;
/// the environment is put back afterwards.
class IsolatedTest : public ::testing::Test {
protected:
    /// ownInstallation: point ZARP_INSTALL_DIR at an empty "install" folder too.
    explicit IsolatedTest(bool ownInstallation = false) : m_ownInstallation(ownInstallation) {}

    void SetUp() override;
    void TearDown() override;

    /// Sets an environment variable until the end of the test.
    void setEnv(const char* name, const QString& value);
    QString path(const QString& name) const { return dir.filePath(name); }
    /// Registers a built component library into the test's machine store.
    void registerLibrary(const QString& libraryPath);

    static QByteArray bytesOf(const QString& file);
    static void writeBytes(const QString& file, const QByteArray& data);

    QTemporaryDir dir;

private:
    bool m_ownInstallation;
    std::map<QByteArray, QByteArray> m_savedEnv;
};

}  // namespace zarp::testing
