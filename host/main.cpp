#include "host/DeskLanguage.h"
#include "host/DeskSettings.h"
#include "host/MainWindow.h"
#include "host/frmSplashNew.h"
#include "platform/text/StringTable.h"
#include "platform/ui/FirstPaintExit.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarpdesk"));
    QApplication::setOrganizationName(QStringLiteral("Tarvenwerk"));
    // The program's texts, and those of the controls it hosts, come in the
    // session's language when the program has it, else in English.
    zarp::platform::ownStringTable().LangNr = zarp::host::sessionDeskLanguage();
    zarp::platform::QtPrompter prompter;
    zarp::platform::PrompterScope prompterScope(prompter);

    // The start window shows while the main window loads (and the report
    // named on the command line opens), for the set time at least.
    std::unique_ptr<zarp::host::frmSplashNew> splash;
    const int seconds = zarp::host::DeskSettings::splashSeconds();
    if (seconds > 0) {
        splash = std::make_unique<zarp::host::frmSplashNew>();
        splash->show();
        app.processEvents();
    }
    QElapsedTimer shown;
    shown.start();

    // The whole command line is one path.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    zarp::host::MainWindow window;
    // For the start-up benchmark (ZARP_EXIT_AFTER_FIRST_PAINT set).
    zarp::platform::FirstPaintExit firstPaintExit;
    if (qEnvironmentVariableIsSet("ZARP_EXIT_AFTER_FIRST_PAINT"))
        window.installEventFilter(&firstPaintExit);
    window.Form_Load(args.join(u' '));
    const qint64 wait = std::max<qint64>(0, seconds * 1000 - shown.elapsed());
    QTimer::singleShot(int(wait), &window, [&] {
        splash.reset();
        window.show();
    });
    return app.exec();
}
