#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
