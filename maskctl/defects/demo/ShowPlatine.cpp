// Shows the board form on a generated board with a few dozen components,
// the selection frame already taken over one group of them, one component
// hovered in the detail view and two defects in the list:
//   platine_show [1033|1031]
#include "maskctl/defects/PlatineDialog.h"
#include "maskctl/defects/frmPlatine.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using zarp::mask::defects::frmPlatine;
using zarp::mask::defects::PlatineDialog;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    zarp::platform::QtPrompter prompter;
    zarp::platform::Prompter::install(&prompter);
    zarp::platform::ownStringTable().LangNr = app.arguments().value(1, QStringLiteral("1033")).toInt();

    // A board of 100 x 60 mm at 254 dpi: a pixel is 5 twips of the view at zoom 1.
    QTemporaryDir dir;
    QImage board(1000, 600, QImage::Format_RGB32);
    board.fill(QColor(0, 90, 40));
    board.setDotsPerMeterX(10000);
    board.setDotsPerMeterY(10000);
    QStringList lines;
    {
        QPainter p(&board);
        const struct {
            const char* prefix;
            int angle;
            QColor body;
        } kinds[] = {{"R", 90, QColor(210, 180, 140)}, {"C", 0, QColor(200, 170, 60)}, {"IC", 0, QColor(30, 30, 30)}, {"D", 270, QColor(60, 60, 60)}};
        int n = 0;
        for (int row = 0; row < 14; ++row) {
            for (int col = 0; col < 24; ++col, ++n) {
                const auto& k = kinds[(row + col) % 4];
                const int x = 200 + col * 200, y = 200 + row * 200;
                const QSize size = k.angle == 90 || k.angle == 270 ? QSize(10, 24) : QSize(24, 10);
                p.fillRect(QRect(QPoint(x / 5 - size.width() / 2, y / 5 - size.height() / 2), size), k.body);
                p.fillRect(QRect(QPoint(x / 5 - 3, y / 5 - 3), QSize(6, 6)), QColor(230, 230, 230));
                lines << QStringLiteral("A^%1%2^%3^%4^%5^MRP-%6^%7^0^F%8").arg(QLatin1String(k.prefix)).arg(n + 1).arg(x).arg(y).arg(k.angle).arg(4700 + n)
                             .arg(k.prefix[0] == 'R' ? QStringLiteral("10k") : QStringLiteral("part %1").arg(n + 1)).arg(n % 7);
            }
        }
    }
    board.save(QDir(dir.path()).filePath(QStringLiteral("DEMO_b.png")));
    board.save(QDir(dir.path()).filePath(QStringLiteral("DEMO_l.png")));

    frmPlatine form(prompter);
    for (const QString& line : lines)
        form.AddPunkt(line);
    // Board coordinates are view twips: board y runs upward from the bottom edge.
    form.setKalStr(QStringLiteral("1^-1^0^-3000^255^0^1^"));
    form.setKalMenue(true);
    form.LoadBild(dir.path(), QStringLiteral("DEMO"), QStringLiteral(".png"));
    PlatineDialog dialog(form);
    dialog.show();
    app.processEvents();
    // The frame taken over the group around (1600, 1500) at zoom 2, a component
    // hovered and two defects collected.
    form.zoomClicked(20);
    form.mouseMove(1600, 1500);
    form.mouseRelease(true, 1600, 1500);
    form.lstBoxDblClick(0);
    form.lstBoxDblClick(1);
    form.detailHover(3);
    return app.exec();
}
