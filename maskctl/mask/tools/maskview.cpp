// Shows a mask file of the installation on the mask control's widgets:
//   maskview [file.msk] [--size WxH] [--steps "Tab;Tab;Down;page:2;..."] [--shots DIR]
// Each step runs after a pause; with --shots the screen is saved after each
// one (an open popup menu also on its own), and the field that has the
// focus is printed. Steps besides keys:
//   page:N             click tab N
//   tabmenu, menu:N    right click on the first tab; choose entry N of the open menu
//   fill:G:N           N rows into grid G, as a host adds them
//   rows:G:R1:R2       select the whole rows R1..R2 of grid G
//   gridmenu:G         right click on the current cell of grid G
//   ctrldrag:SYM:TO    drag field SYM with Ctrl held and drop it on TO:
//                      tab:N, page (the page area) or field:SYM
#include "maskctl/grid/MaskGridView.h"
#include "maskctl/mask/MaskWidgets.h"
#include "maskctl/mask/tools/MaskFeed.h"
#include "maskctl/mask/Menue.h"
#include "platform/registry/Installation.h"
#include "platform/text/TextFile.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include <cstdio>

using namespace zarp;
using namespace zarp::mask;

namespace {

// An unreadable file is reported on stderr and leaves the mask unfilled, but the viewer keeps
// running. The mask gets the file name up to its first point: "vda25eng.msk" becomes "vda25eng".
void loadMask(Menue& m, const QString& file)
{
    const auto lines = platform::TextFile::readLines(file);
    if (!lines) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return;
    }
    feedMaskLines(m, *lines, QFileInfo(file).baseName());
}

// Finds the focused field by comparing widget pointers, because the focus widget itself does not
// know its field. Field numbers run from 1 to m_nAnzFeld inclusive. If no field owns the widget,
// its class name is given instead, which still tells a tab bar from a grid.
QString focusDescription(Menue& m)
{
    QWidget* w = QApplication::focusWidget();
    const MaskBuilderState& st = m.mask().state();
    for (int n = 1; n <= st.m_nAnzFeld; ++n) {
        const auto& f = m.mask().feld(int16_t(n));
        auto* c = dynamic_cast<WidgetControl*>(f ? f->InpObj() : nullptr);
        if (c && c->existingWidget() == w)
            return QStringLiteral("page %1, field %2 (%3, \"%4\")").arg(st.m_nAktSeite).arg(n).arg(f->sym, f->Label);
    }
    return QStringLiteral("page %1, focus on %2").arg(st.m_nAktSeite).arg(w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("nothing"));
}

// Sends a key press without a release to whichever widget has the focus at that moment. Unknown
// names and a missing focus are ignored, so a mistyped step changes nothing but is still printed
// and shot.
void sendKey(const QString& name)
{
    static const QMap<QString, int> keys{{QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Backtab"), Qt::Key_Backtab},
                                         {QStringLiteral("Down"), Qt::Key_Down},     {QStringLiteral("Up"), Qt::Key_Up},
                                         {QStringLiteral("PageUp"), Qt::Key_PageUp}, {QStringLiteral("PageDown"), Qt::Key_PageDown}};
    QWidget* w = QApplication::focusWidget();
    if (!w || !keys.contains(name))
        return;
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the simulated key carries
    // both.
    const Qt::KeyboardModifiers mods = name == QLatin1String("Backtab") ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, keys[name], mods);
    QApplication::sendEvent(w, &press);
}

// Returns the widget of the first field with this symbol that has a widget control, or null;
// callers have to test for that.
QWidget* fieldWidget(Menue& m, const QString& sym)
{
    const MaskBuilderState& st = m.mask().state();
    for (int n = 1; n <= st.m_nAnzFeld; ++n) {
        const auto& f = m.mask().feld(int16_t(n));
        if (f && f->sym == sym)
            if (auto* c = dynamic_cast<WidgetControl*>(f->InpObj()))
                return c->existingWidget();
    }
    return nullptr;
}

void sendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // The last button argument is the state after the event, so a release reports no button held.
    // sendEvent delivers at once, which is why the event can live on the stack and its effects can
    // be read right after the call.
    QMouseEvent e(type, at, to->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, mods);
    QApplication::sendEvent(to, &e);
}

/// The steps on grids and drags; false for a step it does not know.
bool gridOrDragStep(Menue& m, MaskWidget& view, const QString& step)
{
    // split() gives at least one part, so p[0] exists. A known word with the wrong number of parts
    // matches no branch and ends in the final return false.
    const QStringList p = step.split(u':');
    if (p[0] == QLatin1String("fill") && p.size() == 3) {
        // The grid is disabled while the rows go in and enabled again afterwards. Both %1 are
        // replaced by the row number and %2 by 1.5 times it, so row 2 is "2^Row 2^3^".
        const auto g = int16_t(p[1].toInt());
        m.grid().GridEnable(g, false);
        for (int i = 1; i <= p[2].toInt(); ++i)
            m.grid().AddScroll(g, QStringLiteral("%1^Row %1^%2^").arg(i).arg(i * 1.5));
        m.grid().GridEnable(g, true);
        return true;
    }
    if (p[0] == QLatin1String("rows") && p.size() == 4) {
        const auto g = int16_t(p[1].toInt());
        // An unknown grid number does nothing, yet the step counts as handled and is not tried as
        // a key. The selection runs from column 1 to the last one, leaving out column 0.
        if (platform::FlexGrid* grid = m.grid().grid(g)) {
            grid->select(p[2].toInt(), 1, p[3].toInt(), grid->cols() - 1);
            m.grid().setCurrentGrid(g);
        }
        return true;
    }
    if (p[0] == QLatin1String("gridmenu") && p.size() == 2) {
        const auto g = int16_t(p[1].toInt());
        WidgetControl* c = view.at(MaskArray::grdScroll, g);
        auto* v = c ? qobject_cast<MaskGridView*>(c->existingWidget()) : nullptr;
        platform::FlexGrid* grid = m.grid().grid(g);
        if (!v || !grid)
            return true;
        // The grid counts its fixed rows and columns, the view's model does not: with one fixed
        // row, grid row 3 is model row 2.
        const QModelIndex cell = v->model()->index(grid->row() - grid->fixedRows(), grid->col() - grid->fixedCols());
        const QPoint at = v->visualRect(cell).center();
        // Moves the real pointer too, so that code asking QCursor for the position gets the same
        // point as the event. visualRect() is in viewport coordinates, so the clicks go to the
        // viewport and not to the view.
        QCursor::setPos(v->viewport()->mapToGlobal(at));
        sendMouse(v->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::NoModifier);
        sendMouse(v->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoModifier);
        return true;
    }
    // Takes for example "ctrldrag:SYM:tab:2" with four parts or "ctrldrag:SYM:page" with three.
    // Tabs are numbered from 1, the tab bar from 0, hence the - 1.
    if (p[0] == QLatin1String("ctrldrag") && p.size() >= 3) {
        QWidget* source = fieldWidget(m, p[1]);
        QWidget* target = nullptr;
        QPoint at;
        if (p[2] == QLatin1String("tab") && p.size() == 4) {
            target = view.tabBar();
            at = view.tabBar()->tabRect(p[3].toInt() - 1).center();
        } else if (p[2] == QLatin1String("field") && p.size() == 4) {
            target = fieldWidget(m, p[3]);
            at = QPoint(4, 4);
        } else if (p[2] == QLatin1String("page")) {
            // A point of the page area that no page frame covers.
            QWidget* area = view.pageArea();
            // Searches from the bottom right corner in steps of 3 pixels and stops at the first
            // point without a child widget. If the page area is fully covered, target stays null
            // and the step reports that.
            for (int y = area->height() - 1; y >= 0 && !target; y -= 3)
                for (int x = area->width() - 1; x >= 0 && !target; x -= 3)
                    if (!area->childAt(x, y)) {
                        target = area;
                        at = QPoint(x, y);
                    }
        }
        if (!source || !target) {
            std::printf("   drag: no such field or target\n");
            return true;
        }
        const QPoint press(6, 4);
        sendMouse(source, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::ControlModifier);
        std::printf("   drag: m_nDragX %d, m_nDragY %d, outline pointer %s\n", m.input().state().m_nDragX, m.input().state().m_nDragY,
                    QGuiApplication::overrideCursor() ? "shown" : "none");
        // Move and release go to the source, as Qt delivers them to the widget that took the
        // press, so the drop point is converted to its coordinates. With the source at (100,100)
        // on the screen and the target point at (300,50), this gives (200,-50), outside the
        // source.
        const QPoint over = source->mapFromGlobal(target->mapToGlobal(at));
        QCursor::setPos(target->mapToGlobal(at));
        sendMouse(source, QEvent::MouseMove, over, Qt::LeftButton, Qt::ControlModifier);
        sendMouse(source, QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::ControlModifier);
        std::printf("   drop on %s; outline pointer %s\n", target->metaObject()->className(), QGuiApplication::overrideCursor() ? "still shown" : "gone");
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString file = QStringLiteral("vda25eng.msk");
    QSize size(1100, 760);
    QStringList steps;
    QString shots;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            // Advancing i consumes the value, so the loop does not take it for a file name.
            // "1100x760" becomes width 1100 and height 760; a missing number reads as 0.
            const QStringList wh = args[++i].split(u'x');
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else if (args[i] == QLatin1String("--steps") && i + 1 < args.size()) {
            steps = args[++i].split(u';', Qt::SkipEmptyParts);
        } else if (args[i] == QLatin1String("--shots") && i + 1 < args.size()) {
            shots = args[++i];
        } else {
            file = args[i];
        }
    }
    // A relative name is tried in the working directory first and then in daten/ of the
    // installation. An absolute path is left as it is, and loadMask reports it if it cannot be
    // read.
    if (QFileInfo(file).isRelative() && !QFileInfo::exists(file))
        file = QDir(platform::Installation::root()).filePath(QStringLiteral("daten/") + file);

    // Has to be declared before the view, which is built on it: locals are destroyed in reverse
    // order, so the view goes first.
    Menue menue;
    menue.SetLanguage(1033);
    menue.input().fields().m_sBerichtstyp = QFileInfo(file).baseName();
    MaskWidget view(menue);
    view.setWindowTitle(QStringLiteral("ZARP mask – ") + QFileInfo(file).fileName());
    view.resize(size);
    view.move(0, 0);
    view.show();
    menue.UserControl_GotFocus();
    loadMask(menue, file);
    // The gestures are printed before they run.
    menue.mask().onSave = [save = menue.mask().onSave] {
        std::printf("   save gesture\n");
        // save is a copy of the handler that was set before, taken before the assignment replaces
        // it. It may be empty, so it is tested before the call.
        if (save)
            save();
    };
    menue.mask().onQuit = [quit = menue.mask().onQuit] {
        std::printf("   quit gesture\n");
        if (quit)
            quit();
    };
    // The view already has this size, and resizing to an unchanged size sends no resize event. One
    // pixel more and back makes the view handle its size again, now with the mask loaded.
    view.resize(size + QSize(0, 1));
    view.resize(size);

    int step = 0;
    // Output is flushed at each step so that it appears at once even when redirected. Numbers are
    // padded to two digits, as in step03.png. The folder has to exist, since saving a pixmap does
    // not create it.
    auto shoot = [&](int n, const QString& what) {
        std::printf("%02d %-10s %s\n", n, qPrintable(what), qPrintable(focusDescription(menue)));
        std::fflush(stdout);
        if (!shots.isEmpty())
        {
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("step%1.png").arg(n, 2, 10, QChar(u'0'))));
            // Without a compositor a popup shows black on the screen grab.
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->grab().save(QDir(shots).filePath(QStringLiteral("step%1.popup.png").arg(n, 2, 10, QChar(u'0'))));
        }
    };
    QTimer timer;
    // Has to stay longer than the 400 ms delay of the shot below, so that each step is recorded
    // before the next one runs.
    timer.setInterval(900);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Tick 0 only sets the focus, tick n runs steps[n - 1], and the tick after the last step
        // ends the run. "Tab;Down" therefore takes ticks 0 to 2 and quits on tick 3.
        const int n = step++;
        QString what = QStringLiteral("start");
        if (n == 0) {
            view.activateWindow();
            menue.mask().FocusFirstField(-1);
        } else if (n <= steps.size()) {
            what = steps[n - 1];
            if (what.startsWith(u"page:")) {
                view.tabBar()->setCurrentIndex(what.mid(5).toInt() - 1);
            } else if (what == QLatin1String("tabmenu")) {
                // A right click on the first tab; the menu stays open for the next steps.
                const QPoint at = view.tabBar()->tabRect(0).center();
                // Posted and not sent: a menu that runs its own event loop would otherwise hold up
                // this handler, and the shot below would not be scheduled until the menu closed.
                // The event is on the heap because postEvent takes ownership of it.
                auto* press = new QMouseEvent(QEvent::MouseButtonPress, at, view.tabBar()->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
                QCoreApplication::postEvent(view.tabBar(), press);
            } else if (what.startsWith(u"menu:")) {
                // Chooses entry n of the open menu.
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    // Entries are counted from 1 and separators count as well, since actions()
                    // includes them. A number out of range leaves the menu open.
                    const auto actions = menu->actions();
                    const int k = what.mid(5).toInt() - 1;
                    if (k >= 0 && k < actions.size()) {
                        menu->setActiveAction(actions[k]);
                        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QApplication::sendEvent(menu, &enter);
                    }
                }
            } else if (!gridOrDragStep(menue, view, what)) {
                // What no other branch knows is tried as a key name.
                sendKey(what);
            }
        } else {
            // Without steps or shots the window stays open for use by hand. The return keeps these
            // later ticks from scheduling another shot.
            if (!steps.isEmpty() || !shots.isEmpty())
                app.quit();
            return;
        }
        // The screen shows the step once it has been painted.
        QTimer::singleShot(400, &view, [&shoot, n, what] { shoot(n, what); });
    });
    timer.start();
    return app.exec();
}
