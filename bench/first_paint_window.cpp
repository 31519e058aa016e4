// The floor of the desktop program's start-up benchmark: a bare Qt program
// that shows an empty main window and ends when it has painted it.
#include "platform/ui/FirstPaintExit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    zarp::platform::FirstPaintExit exit;
    window.installEventFilter(&exit);
    window.resize(487, 487);
    window.show();
    return app.exec();
}
