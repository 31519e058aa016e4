/*
 * Sets up the application and the prompter, then runs the start sequence and the event loop.
 */
#include "host/MainWindow.h"
#include "host/Module1.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarpdesk"));
    QApplication::setOrganizationName(QStringLiteral("Tarvenwerk"));
    zarp::host::Module1::installPlatformTranslations();
    zarp::platform::QtPrompter prompter;
    // Must precede the main window, which binds its prompter reference when it is constructed.
    zarp::platform::PrompterScope prompterScope(prompter);

    // The whole command line is one path.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    // Joining with blanks restores an unquoted path such as "my report.bfr", which arrives as two
    // arguments.
    const std::unique_ptr<zarp::host::MainWindow> window = zarp::host::Module1::Main(args.join(u' '));
    if (!window)
        return 0;
    return app.exec();
}
