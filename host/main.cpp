#include "host/DeskSettings.h"
#include "host/MainWindow.h"
#include "host/frmSplashNew.h"
#include "platform/text/StringTable.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

/// For the start-up benchmark: ends the process as soon as the main window
/// has painted for the first time (ZARP_EXIT_AFTER_FIRST_PAINT set).
class FirstPaintExit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window paints first and its children after it in the same
        // pass: the process ends once the whole first frame is painted.
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                ::_exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarpdesk"));
    QApplication::setOrganizationName(QStringLiteral("Tarvenwerk"));
    // The program's texts are English.
    zarp::platform::ownStringTable().LangNr = 1033;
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
    FirstPaintExit firstPaintExit;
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
