// Shows the mask's toolbar in a few modes, for looking at it on a display:
//   masktoolbar_show [1033|1031]
#include "maskctl/input/Toolbar2View.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zarp::mask;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // An argument that is not a number makes toInt return 0, which goes on to SetLanguage; 1033
    // applies only when the argument is missing.
    const int language = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1033;
    maskLib().g_sMandantNull = QStringLiteral("0");

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    std::vector<std::unique_ptr<Menue>> controls;
    // setUp runs before the Toolbar2View is built, so the view's constructor already draws the
    // finished state. Each Menue has its own heap block, so its address stays the same when a
    // later call makes the vector grow.
    auto addBar = [&](const QString& caption, auto setUp) {
        controls.push_back(std::make_unique<Menue>());
        Menue& m = *controls.back();
        m.SetLanguage(language);
        setUp(m.input());
        layout->addWidget(new QLabel(caption));
        layout->addWidget(new Toolbar2View(m.input()));
    };
    addBar(QStringLiteral("Mode 0 (after SaveGridNr: MERKSAV shown)"), [](FieldInput& in) {
        in.setToolmode(0);
        in.setSaveGridNr(1);
    });
    addBar(QStringLiteral("Mode 4, report open, two batch files"), [](FieldInput& in) {
        in.SetStartBatchFile(QStringLiteral("export.sh;label.sh$_"));
        in.setToolmode(4);
    });
    addBar(QStringLiteral("Mode 4, report locked (Gesperrt), field link dropped"), [](FieldInput& in) {
        in.setToolmode(4);
        in.setGesperrt(true);
        in.DoNoFeld();
    });
    Toolbar2View* areas = nullptr;
    addBar(QStringLiteral("Mode 4 with lock areas (area 2 locked)"), [&](FieldInput& in) {
        in.fields().m_bRightsFlag = true;
        in.AddSecurityToolBar(QStringLiteral("Header"), QStringLiteral("1"));
        in.AddSecurityToolBar(QStringLiteral("Measurements"), QStringLiteral("2"));
        in.SetSecurityToolBar(true, 1);
        in.SetSecurityToolBar(true, 2);
        in.TeilSperrung(2);
        in.setToolmode(4);
    });
    // addBar adds the caption first and the toolbar second, so the last layout item is the bar
    // just made. This must run before the next addBar, or it would fetch that call's bar.
    areas = qobject_cast<Toolbar2View*>(layout->itemAt(layout->count() - 1)->widget());
    addBar(QStringLiteral("Search buttons (DoToolNormal False)"), [](FieldInput& in) {
        in.setToolmode(0);
        in.DoToolNormal(false);
    });
    window.resize(900, 420);
    window.show();
    // Whatever the second argument says, its presence opens the menu. The timer can fire only once
    // app.exec runs.
    if (argc > 2 && areas)
        QTimer::singleShot(300, [areas] {
            // The button's geometry is relative to the toolbar, so the toolbar maps it to the
            // screen.
            if (QMenu* menu = areas->entryMenu(20))
                menu->popup(areas->mapToGlobal(areas->buttonWidget(20)->geometry().bottomLeft()));
        });
    return app.exec();
}
