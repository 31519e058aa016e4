#include <gtest/gtest.h>

#include "platform/registry/Installation.h"
#include "platform/testsupport/InstallationCopy.h"
#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

// Every test executable: a QApplication on the platform CTest chose
// (offscreen), the C locale unless a test sets another, and a private copy
// of the installation: what the code under test writes into its
// installation (start log, previous entries, calibration) stays out of the
// checkout's bundled one.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    QTemporaryDir installation;
    if (!installation.isValid())
        qFatal("no folder for the private copy of the installation");
    const QString install = installation.filePath(QStringLiteral("install"));
    zarp::testing::copyTree(zarp::platform::Installation::root(), install);
    qputenv("ZARP_INSTALL_DIR", install.toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    // Any prompt that a test did not script fails that test.
    zarp::testing::StrictPrompter strict;
    zarp::platform::PrompterScope scope(strict);
    return RUN_ALL_TESTS();
}
