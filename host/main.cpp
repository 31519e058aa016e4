#include "host/MainWindow.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarpdesk"));
    QApplication::setOrganizationName(QStringLiteral("Tarvenwerk"));
    zarp::platform::QtPrompter prompter;
    zarp::platform::PrompterScope prompterScope(prompter);
    zarp::host::MainWindow window;
    window.show();
    return app.exec();
}
