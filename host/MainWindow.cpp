#include "host/MainWindow.h"

namespace zarp::host {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("ZARP"));
    resize(800, 600);
}

}  // namespace zarp::host
