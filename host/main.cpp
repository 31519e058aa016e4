#include "host/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarpdesk"));
    QApplication::setOrganizationName(QStringLiteral("Tarvenwerk"));
    zarp::host::MainWindow window;
    window.show();
    return app.exec();
}
