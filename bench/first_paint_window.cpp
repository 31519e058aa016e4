// The floor of the desktop program's start-up benchmark: a bare Qt program
// that shows an empty main window and ends when it has painted it.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {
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
    QMainWindow window;
    FirstPaintExit exit;
    window.installEventFilter(&exit);
    window.resize(487, 487);
    window.show();
    return app.exec();
}
