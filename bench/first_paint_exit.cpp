// Loaded into a program by the start-up benchmark (LD_PRELOAD): ends the
// process once its main window's whole first frame is painted. The watcher
// is the benchmark's, not the program's: it installs itself on the
// application when the program creates it, and the desktop program and its
// bare floor are watched alike.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace {

class FirstPaintExit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The main window paints first and its children after it in the
        // same pass: the process ends once that pass is done. The start
        // window before it is no main window.
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType() && watched->inherits("QMainWindow") &&
            static_cast<QWidget*>(watched)->isWindow()) {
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

void watchFirstPaint()
{
    static FirstPaintExit watcher;
    QCoreApplication::instance()->installEventFilter(&watcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
