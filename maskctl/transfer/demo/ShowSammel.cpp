// Shows the collective entry control in a window with two articles, the
// first one picked so that its lines show, in a language:
//   sammel_show [1033|1031]
#include "maskctl/transfer/Sammel.h"
#include "maskctl/transfer/SammelWidget.h"
#include "maskctl/mask/MaskWidgets.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QTest>
#include <QTableView>
#include <QTimer>

using namespace zarp::mask::transfer;

// Sets up the control in a fixed order: prompter and widget hooks first, then language and window,
// the mask positions, the columns of both grids, the toolbar, and last the data and Work().
// Nothing is clicked until the event loop runs, when a timer finds the upper grid and sends it a
// mouse click.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    zarp::platform::QtPrompter prompter;
    // Installed by address, so the prompter has to live until exec() returns; as a local of main
    // it does.
    zarp::platform::Prompter::install(&prompter);
    zarp::mask::installMaskWidget();
    installSammelWidget();
    auto control = std::make_shared<Sammel>();
    // A missing argument gives 1033; one that is not a number reaches SetLanguage as 0, since
    // toInt() returns 0 for it.
    control->SetLanguage(args.value(1, QStringLiteral("1033")).toInt());
    QWidget window;
    window.setWindowTitle(QStringLiteral("Sammel"));
    window.resize(900, 700);
    QWidget* surface = control->surfaceWidget(&window);
    surface->resize(window.size());
    window.show();
    QApplication::setActiveWindow(&window);
    // The mask: an order field and the article field above the article grid
    // and the line grid, places in twips.
    control->ClearMask();
    control->setMaskenName(QStringLiteral("Sammel"));
    // The grid entries start at 800 and 4000 with heights 3000 and 5000, so the first ends at
    // 3800, above the second. The click below depends on this vertical order.
    for (const char* line : {"Order,anr,1200,200,2000,285,20,73,1,0,,0", "Article,$visi,4800,200,2000,285,20,73,1,0,,0",
                             ",,200,800,12000,3000,15,1000,1,0,,,,,grid,500,", ",,200,4000,12000,5000,15,1000,1,0,,,,,grid,500,"})
        control->AddMaskPos(QString::fromLatin1(line));
    control->CreateFields();
    for (const char* column : {"POSI=art,Article,20,1200,0,I,0,0,1,0,", "POSI=name,Name,20,1500,0,I,0,0,1,0,"})
        control->AddScrollData(1, QString::fromLatin1(column), false);
    control->AddScrollData(1, QString(), true);
    for (const char* column : {"POSI=art,Article,20,1200,0,I,0,0,1,0,", "POSI=wert,Value,20,1200,0,I,0,0,1,0,", "POSI=note,Note,20,1500,0,I,0,0,1,0,"})
        control->AddScrollData(2, QString::fromLatin1(column), false);
    control->AddScrollData(2, QString(), true);
    control->ArrangeFields();
    control->setToolbar(true);
    control->setToolmode(4);
    control->setToolmode(2);
    control->AddData(QStringLiteral("4711^^"));
    for (const char* row : {"100^Bolt M8x20^", "200^Hex nut M8^"})
        control->AddScroll(1, QString::fromLatin1(row));
    // Three of these four lines begin with 100, the number of the first article row; the 13.01
    // line belongs to 200.
    for (const char* line : {"100^20.02^ok^", "200^13.01^^", "100^19.98^ok^", "100^20.05^upper limit^"})
        control->AddScroll(2, QString::fromLatin1(line));
    control->Work();
    // Picks the first article as a user's click on its row would.
    QTimer::singleShot(300, &window, [surface] {
        // findChildren() follows the object tree, not the screen, so the grids are sorted by their
        // top edge, mapped to the surface to make different parents comparable.
        QList<QTableView*> grids = surface->findChildren<QTableView*>();
        std::sort(grids.begin(), grids.end(), [surface](QWidget* l, QWidget* r) { return l->mapTo(surface, QPoint()).y() < r->mapTo(surface, QPoint()).y(); });
        if (grids.isEmpty())
            return;
        QTableView* articles = grids.first();
        // The click goes to the viewport because visualRect() is in viewport coordinates.
        QTest::mouseClick(articles->viewport(), Qt::LeftButton, {}, articles->visualRect(articles->model()->index(0, 0)).center());
    });
    return app.exec();
}
