// Shows the transfer-file control in a window, in a display mode and a
// language, its browser in a folder, with a few lines handed in:
//   rivo_show <mode> [1033|1031] [folder] [transmode]
#include "maskctl/transfer/Rivo.h"
#include "maskctl/transfer/RivoWidget.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QDir>

using namespace zarp::mask::transfer;
using zarp::vb::Variant;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    zarp::platform::QtPrompter prompter;
    zarp::platform::Prompter::install(&prompter);
    installRivoWidget();
    if (args.size() > 3)
        QDir::setCurrent(args.value(3));
    auto rivo = std::make_shared<Rivo>();
    rivo->invoke(u"SetLanguage", zarp::com::MemberKind::Method, {Variant(int32_t(args.value(2, QStringLiteral("1033")).toInt()))});
    if (args.size() > 3)
        rivo->chooseFolder(args.value(3));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Rivo"));
    window.resize(740, 500);
    QWidget* surface = rivo->surfaceWidget(&window);
    surface->resize(window.size());
    window.show();
    if (args.size() > 4)
        rivo->invoke(u"TransMode", zarp::com::MemberKind::PropertyLet, {Variant(int16_t(args.value(4).toInt()))});
    rivo->invoke(u"Mode", zarp::com::MemberKind::PropertyLet, {Variant(int16_t(args.value(1, QStringLiteral("0")).toInt()))});
    for (int i = 0; i < 1500; ++i)
        rivo->invoke(u"AddData", zarp::com::MemberKind::Method, {Variant(QStringLiteral("A%1^Bolt^12.5^").arg(i))});
    return app.exec();
}
