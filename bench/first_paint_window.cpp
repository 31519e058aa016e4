// The floor of the desktop program's start-up benchmark: a bare Qt program
// that shows an empty main window. The benchmark ends it, as it ends the
// desktop program, once the window is painted (first_paint_exit).
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(487, 487);
    window.show();
    return app.exec();
}
