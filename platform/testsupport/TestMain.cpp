#include <gtest/gtest.h>

#include "platform/testsupport/TestPrompter.h"

#include <QApplication>
#include <QLocale>

// Every test executable: a QApplication on the platform CTest chose
// (offscreen), the C locale unless a test sets another.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    // Any prompt that a test did not script fails that test.
    zarp::testing::StrictPrompter strict;
    zarp::platform::PrompterScope scope(strict);
    return RUN_ALL_TESTS();
}
