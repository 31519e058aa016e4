// Opens one of the mask control's dialogs in a language:
//   maskdialogs_show <sonder|sonderfont|sondermulti|toleranz|vor|sort|winkel|kalender> [1033|1031]
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/dialogs/QtMaskDialogs.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QTextStream>

using namespace zarp::mask;

// Shows one dialog with sample inputs and prints what it returned. The QApplication comes first
// because Qt widgets cannot be created without it, and the language is set before any dialog is
// built.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString which = args.value(1, QStringLiteral("sonder"));
    g_nSprache() = args.value(2, QStringLiteral("1033")).toInt();
    zarp::platform::QtPrompter prompter;
    // Without an owner the dialogs open as top-level windows.
    QtMaskDialogs dialogs(nullptr, prompter);
    QTextStream out(stdout);
    // The prefix covers all three special-character variants; the full name then sets the symbol
    // font or multi-line flag, and plain "sonder" sets neither.
    if (which.startsWith(QLatin1String("sonder"))) {
        IMaskDialogs::SonderzeichenRequest r;
        r.text = QStringLiteral("Ø 12 ~Less_Equal~ 3");
        r.maxLength = 40;
        r.formLage = which == QLatin1String("sonderfont");
        r.multiLine = which == QLatin1String("sondermulti");
        const auto result = dialogs.showSonderzeichen(r);
        out << (result.wasCancel ? "cancel" : "ok") << ' ' << result.text << '\n';
    } else if (which == QLatin1String("toleranz")) {
        out << dialogs.showLagetoleranz() << '\n';
    } else if (which == QLatin1String("vor")) {
        const auto r = dialogs.showPreset({{QStringLiteral("Nr."), QStringLiteral("Merkmal"), QStringLiteral("Nennmaß")}, 2, 5, 12, true});
        out << r.ok << ' ' << r.mode << ' ' << r.column << '\n';
    } else if (which == QLatin1String("sort")) {
        // Column 2 counts from 1, so "Merkmal" is preselected.
        const auto r = dialogs.showSort({{QStringLiteral("Nr."), QStringLiteral("Merkmal"), QStringLiteral("Datum")}, 2});
        out << r.ok << ' ' << r.column << ' ' << r.art << ' ' << r.mode << '\n';
    } else if (which == QLatin1String("winkel")) {
        const auto r = dialogs.showWinkelmass(QStringLiteral("7"));
        out << r.result << ' ' << r.bereich << '\n';
    } else if (which == QLatin1String("kalender")) {
        out << dialogs.showKalender(QStringLiteral("24.12.25"), std::nullopt) << '\n';
    }
    // An unknown dialog name matches no branch: nothing opens or is printed, and the exit code is
    // still 0.
    return 0;
}
