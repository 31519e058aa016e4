// Shows one mask grid filled with many characteristic rows, as a host
// fills it, to try the grid by hand or under a virtual display:
//   maskgrid_demo [rows] [--end] [--quit-after <ms>] [--shot <file.png>] [--popup kontext|norm]
#include "maskctl/grid/MaskGridView.h"
#include "maskctl/mask/Menue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <cstdio>

using namespace zarp::mask;

// Sets up a mask with one grid of 15 columns, fills it, and leaves the rest to timers that start
// to fire once exec runs. Their delays keep an order: the jump to the end at 200 ms, the typing at
// 600, the popup at 700, its pictures 600 ms after that, and the window shot at 1500, so the shot
// shows what the earlier steps did. A --quit-after below 1500 ends the program before the shot.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int rows = 20000;
    // The row count is read from the first argument only. toInt gives 0 for an option such as
    // --end, and then the 20000 stay.
    if (args.size() > 1 && args[1].toInt() > 0)
        rows = args[1].toInt();
    const bool toEnd = args.contains(QStringLiteral("--end"));
    // indexOf gives -1 for an absent option. The uses below also check that a value follows it
    // before they read the next argument.
    const int quitIndex = int(args.indexOf(QStringLiteral("--quit-after")));
    const int shotIndex = int(args.indexOf(QStringLiteral("--shot")));

    Menue menue;
    menue.UserControl_Resize();
    menue.AddMaskPos(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,merkmale"));
    GridEditor& ed = menue.grid();
    const int16_t n = ed.addGrid(0);
    const char* captions[] = {"Pos*Nr", "Characteristic", "Nominal", "Upper*tol.", "Lower*tol.", "Unit", "Gauge", "Sample 1", "Sample 2",
                              "Sample 3", "Sample 4", "Sample 5", "Mean", "OK", "Remark"};
    for (int c = 0; c < 15; ++c) {
        // Column 13 gets C, columns 2 to 4 and 7 to 12 get G, and the others (0, 1, 5, 6 and 14)
        // get I.
        const QString kind = c == 13 ? QStringLiteral("C") : (c >= 2 && c <= 12 && c != 5 && c != 6 ? QStringLiteral("G") : QStringLiteral("I"));
        ed.AddScrollData(n, QStringLiteral("POSI=c%1,%2,20,%3,0,%4,0,%5,1,%6,").arg(c).arg(QString::fromLatin1(captions[c])).arg(c == 1 || c == 14 ? 2000 : 900).arg(kind).arg(c == 1 ? 1 : 0).arg(c == 12 ? 1 : 0),
                         false);
    }
    ed.AddScrollData(n, QString(), true);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Mask grid: %1 rows").arg(rows));
    MaskGridView* view = createMaskGridView(menue, n, &window);
    window.setCentralWidget(view);
    window.resize(1360, 940);
    window.show();

    QElapsedTimer t;
    t.start();
    ed.GridEnable(n, false);
    for (int r = 1; r <= rows; ++r) {
        // The nominal repeats every 97 rows: row 1 has 10.25, row 96 has 34.00 and row 97 is back
        // at 10.00.
        const double nominal = 10.0 + (r % 97) * 0.25;
        // One field for each of the 15 columns, the last one empty. The five sample offsets add up
        // to 0.01, so the mean lies 0.002 above the nominal. %10 is read as marker ten, not as
        // marker one and a zero.
        ed.AddScroll(n, QStringLiteral("%1^Diameter %2^%3^0.05^-0.05^mm^caliper^%4^%5^%6^%7^%8^%9^%10^")
                            .arg(r)
                            .arg(r % 40 + 1)
                            .arg(nominal, 0, 'f', 2)
                            .arg(nominal + 0.01, 0, 'f', 3)
                            .arg(nominal - 0.02, 0, 'f', 3)
                            .arg(nominal + 0.00, 0, 'f', 3)
                            .arg(nominal + 0.03, 0, 'f', 3)
                            .arg(nominal - 0.01, 0, 'f', 3)
                            .arg(nominal + 0.002, 0, 'f', 3)
                            .arg(r % 7 == 0 ? QStringLiteral("nein") : QStringLiteral("ja")));
    }
    ed.GridEnable(n, true);
    // Read after the grid is enabled again, so the time covers that call as well as the added
    // rows.
    const qint64 fillMs = t.elapsed();
    window.statusBar()->showMessage(QStringLiteral("%1 rows filled in %2 ms").arg(rows).arg(fillMs));
    std::printf("filled %d rows in %lld ms\n", rows, static_cast<long long>(fillMs));
    // Output to a pipe or file is buffered; the flush makes the line appear while the window is
    // still open.
    std::fflush(stdout);

    view->setFocus();
    if (toEnd) {
        // Capturing by reference works here because main's variables live until exec returns. The
        // view as context drops the timer if the view goes first.
        QTimer::singleShot(200, view, [&] {
            QElapsedTimer s;
            s.start();
            ed.SetCellFocus(n, int16_t(ed.AnzRows(n)), 2);
            std::printf("moved to the last row in %lld ms\n", static_cast<long long>(s.elapsed()));
            std::fflush(stdout);
        });
    }
    // --try: a user's first steps: a cell chosen, a digit typed into it.
    if (args.contains(QStringLiteral("--try"))) {
        QTimer::singleShot(600, view, [&] {
            ed.SetCellFocus(n, 12, 8);
            QKeyEvent digit(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
            // sendEvent delivers the key to the view at once, whichever widget has the focus, and
            // does not take ownership, so the event can live on the stack.
            QApplication::sendEvent(view, &digit);
        });
    }
    // --popup kontext|norm: the row menu or the norm tolerances at the cell.
    const int popupIndex = int(args.indexOf(QStringLiteral("--popup")));
    if (popupIndex > 0 && popupIndex + 1 < args.size()) {
        const bool norm = args[popupIndex + 1] == QLatin1String("norm");
        // Copied into the lambdas below, since this block has ended by the time they run.
        const QString popupShot = shotIndex > 0 && shotIndex + 1 < args.size() ? args[shotIndex + 1] : QString();
        QTimer::singleShot(700, view, [&ed, view, norm, popupShot] {
            // The editor gets the press of the right button (2) before the menu is built, in the
            // order of a real right click.
            ed.grdScroll_MouseDown(view->index(), 2, 0, 0, 0);
            QMenu* menu = zarp::mask::buildGridPopup(ed, norm ? zarp::mask::GridPopup::Norm : zarp::mask::GridPopup::Kontext, view);
            // popup returns at once, where exec would wait for a choice, so the submenu can be
            // opened and the pictures timed.
            menu->popup(view->mapToGlobal(QPoint(200, 120)));
            QMenu* sub = nullptr;
            if (norm && menu->actions().size() > 3) {
                // The fourth entry serves as the example of a submenu; sub stays null if that
                // entry has none.
                menu->setActiveAction(menu->actions()[3]);
                if ((sub = menu->actions()[3]->menu()))
                    sub->popup(menu->mapToGlobal(menu->actionGeometry(menu->actions()[3]).topRight()));
            }
            // Popups are separate windows: their own pictures beside the shot.
            if (!popupShot.isEmpty())
                QTimer::singleShot(600, menu, [menu, sub, popupShot] {
                    menu->grab().save(popupShot + QStringLiteral(".popup.png"));
                    if (sub)
                        sub->grab().save(popupShot + QStringLiteral(".submenu.png"));
                });
        });
    }
    if (shotIndex > 0 && shotIndex + 1 < args.size()) {
        const QString file = args[shotIndex + 1];
        QTimer::singleShot(1500, &window, [&window, file] { window.grab().save(file); });
    }
    if (quitIndex > 0 && quitIndex + 1 < args.size())
        QTimer::singleShot(args[quitIndex + 1].toInt(), &app, &QApplication::quit);
    return app.exec();
}
