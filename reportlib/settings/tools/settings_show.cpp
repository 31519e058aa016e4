// Shows the settings control or the report explorer in a window as a host
// carries it, in a language of the host's choice, to look at its captions:
//   settings_show zarpinst|zarpwahl [--language LCID] [--size WxH] [--shots PREFIX] [--stay]
// The control is created by its ProgID from the built report library and
// set up by name. With --shots the screen is saved as PREFIX-<page>.png
// for each tab of the settings control, or once for the explorer (after
// a click on its root node, so that its list is filled); --stay keeps the
// window open instead of closing it after the last picture.
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>

using namespace zarp;
using com::MemberKind;

namespace {

// Every step of the set-up goes through the member's name, as a host without the control's type
// would call it.
com::Variant call(com::ComObject& c, const char* name, MemberKind kind, com::Args args = {})
{
    return c.invoke(QString::fromLatin1(name), kind, args);
}

// Feeds the settings control a small set of sample data. DoWork comes last, after the language,
// the symbols, the forms and the settings string are in place.
void setUpSettings(com::ComObject& c, int32_t language)
{
    call(c, "zarpwinapp", MemberKind::PropertyLet, {com::Variant(true)});
    call(c, "SetLanguage", MemberKind::Method, {com::Variant(language)});
    call(c, "m_sWahlVaris", MemberKind::PropertyLet, {com::Variant(QStringLiteral("l_b_nr$a_b_nr$l_name1$"))});
    // The texts sent with 2 and 4 are captions and the one sent with 3 holds the symbols. They
    // correspond by position: Supplier no. belongs to l_b_nr, Report no. to a_b_nr.
    call(c, "AddSymData", MemberKind::Method, {com::Variant(QStringLiteral("Supplier no.^Report no.^Supplier^")), com::Variant(int16_t(2))});
    call(c, "AddSymData", MemberKind::Method, {com::Variant(QStringLiteral("l_b_nr^a_b_nr^l_name1^")), com::Variant(int16_t(3))});
    call(c, "AddSymData", MemberKind::Method, {com::Variant(QStringLiteral("Supplier no.^Report no.^Supplier^")), com::Variant(int16_t(4))});
    // Four records, each closed by ^, are colon lists that start with their own number, 1 to 4.
    call(c, "SetAktFormularData", MemberKind::Method, {com::Variant(QStringLiteral("1:7:9:10:12:16:^2:9:^3:12:9:^4:7:9:12:^"))});
    call(c, "AddInst", MemberKind::Method, {com::Variant(QStringLiteral("^^^^^^^^^^^^^^^^ja^2^"))});
    call(c, "DoWork", MemberKind::Method);
}

void setUpExplorer(com::ComObject& c, int32_t language)
{
    call(c, "SetLanguage", MemberKind::Method, {com::Variant(language)});
    call(c, "m_lngZarps", MemberKind::PropertyLet, {com::Variant(int32_t(0))});
    // ZarpSym, ZarpLbl and the rows of AddZarp below share one order of six fields. A field added
    // to one has to be added to the others at the same position.
    call(c, "ZarpSym", MemberKind::PropertyLet, {com::Variant(QStringLiteral("f_typ^l_b_nr^a_b_nr^l_name1^datum^menge^"))});
    call(c, "ZarpLbl", MemberKind::PropertyLet, {com::Variant(QStringLiteral("Report type^Supplier no.^Report no.^Supplier^Date^Quantity^"))});
    call(c, "Lineal", MemberKind::PropertyLet, {com::Variant(QStringLiteral("a_b_nr^f_typ^l_name1^datum^menge^"))});
    for (int16_t n = 1; n <= 4; ++n)
        call(c, "AddTreeReihe", MemberKind::Method, {com::Variant(n), com::Variant(QStringLiteral("f_typ^l_b_nr^a_b_nr^"))});
    call(c, "AddIdentSym", MemberKind::Method, {com::Variant(QStringLiteral("a_b_nr"))});
    call(c, "listview_tag", MemberKind::PropertyLet, {com::Variant(QString())});
    const char* types[] = {"VDA", "PPAP", "VDA-Teilevorlage"};
    const char* suppliers[] = {"Hansa Guss", "Ostwerk", "Nordlicht", "Pressteil Süd", "Kabelwerk"};
    // The remainders spread 30 rows over the types, suppliers, days and months. For i = 7 the row
    // has PPAP, L102, A207, Nordlicht, day 08, month 08 and quantity 9 (259 % 250). Number and
    // supplier both use i % 5, so a supplier keeps its number, and days stop at 28 to be valid in
    // every month.
    for (int i = 0; i < 30; ++i)
        call(c, "AddZarp", MemberKind::Method,
             {com::Variant(QStringLiteral("%1^L%2^A%3^%4^%5.%6.23^%7^")
                               .arg(QString::fromLatin1(types[i % 3]))
                               .arg(100 + i % 5)
                               .arg(200 + i)
                               .arg(QString::fromUtf8(suppliers[i % 5]))
                               .arg(1 + i % 28, 2, 10, QChar(u'0'))
                               .arg(1 + i % 12, 2, 10, QChar(u'0'))
                               .arg((i * 37) % 250))});
    call(c, "DoWork", MemberKind::Method);
}

}  // namespace

int main(int argc, char** argv)
{
    // Settings and registrations of this run stay in a folder of its own.
    QTemporaryDir store;
    // A path already set in the environment is kept. Both variables are set before the libraries
    // are registered and the control is created.
    if (qEnvironmentVariableIsEmpty("ZARP_MACHINE_CONFIG"))
        qputenv("ZARP_MACHINE_CONFIG", store.filePath(QStringLiteral("machine.reg")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("ZARP_USER_CONFIG"))
        qputenv("ZARP_USER_CONFIG", store.filePath(QStringLiteral("user.reg")).toLocal8Bit());
    QApplication app(argc, argv);
    platform::QtPrompter prompter;
    // The prompter is declared before its scope, so it outlives the time in which it is installed.
    platform::PrompterScope prompterScope(prompter);
    const QStringList args = app.arguments().mid(1);
    QString which = QStringLiteral("zarpinst");
    int32_t language = 1033;
    QSize size(900, 650);
    QString shots;
    bool stay = false;
    for (int i = 0; i < args.size(); ++i) {
        // An option with a value is recognised only when another argument follows it.
        if (args[i] == QLatin1String("--language") && i + 1 < args.size()) {
            language = args[++i].toInt();
        } else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            // 950x720 splits into 950 and 720. value() returns an empty string for a missing part,
            // which toInt() turns into 0 instead of reading past the list.
            const QStringList wh = args[++i].split(u'x');
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else if (args[i] == QLatin1String("--shots") && i + 1 < args.size()) {
            shots = args[++i];
        } else if (args[i] == QLatin1String("--stay")) {
            stay = true;
        } else {
            // Any other word names the control, and the last one wins. Lower case lets ZarpWahl
            // match the comparison below; every name but zarpwahl opens the settings control.
            which = args[i].toLower();
        }
    }
    auto& factory = com::ClassFactory::instance();
    if (factory.registerLibrary(QStringLiteral(HXZARP_LIBRARY)) != com::hr::S_OK ||
        factory.registerLibrary(QStringLiteral(HXMENUE_LIBRARY)) != com::hr::S_OK) {
        std::fprintf(stderr, "cannot register the libraries\n");
        return 1;
    }
    const bool explorer = which == u"zarpwahl";
    auto control = factory.tryCreate(explorer ? QStringLiteral("HxZarp.ZarpWahl") : QStringLiteral("HxZarp.Zarpinst"));
    if (!control) {
        std::fprintf(stderr, "cannot create the control\n");
        return 1;
    }
    // Declared after the control and so destroyed before it: the surface inside the window goes
    // while the control still exists.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("%1 – %2").arg(explorer ? QStringLiteral("HxZarp.ZarpWahl") : QStringLiteral("HxZarp.Zarpinst")).arg(language));
    QWidget* surface = control->surfaceWidget(&window);
    if (!surface) {
        std::fprintf(stderr, "the control has no surface widget\n");
        return 1;
    }
    // The main window takes ownership of the surface, so it must not be deleted separately.
    window.setCentralWidget(surface);
    window.resize(size);
    window.move(0, 0);
    window.show();
    if (explorer)
        setUpExplorer(*control, language);
    else
        setUpSettings(*control, language);

    // The page name is printed and flushed even without --shots, so a calling script can follow
    // the progress. grabWindow(0) takes the whole screen, including whatever lies over the window.
    // A prefix of out and the page tab2 give out-tab2.png.
    auto shoot = [&](const QString& page) {
        std::printf("%s\n", qPrintable(page));
        std::fflush(stdout);
        if (!shots.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(shots + u'-' + page + QStringLiteral(".png"));
    };
    auto done = [&] {
        if (!stay)
            QTimer::singleShot(300, &app, [] { QApplication::quit(); });
    };
    // Timers fire only once exec() runs below. The first second lets the window appear and settle.
    // The captured locals of main() stay valid because exec() returns before they go.
    QTimer::singleShot(1000, &app, [&] {
        if (explorer) {
            if (auto* tree = surface->findChild<QTreeView*>()) {
                const QModelIndex root = tree->model()->index(0, 0);
                tree->expand(root);
                // Item rectangles are in viewport coordinates, so the click goes to the viewport.
                // The rectangle is read after expand(), when the layout is current.
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(root).center());
            }
            QTimer::singleShot(500, &app, [&] {
                shoot(QStringLiteral("explorer"));
                done();
            });
            return;
        }
        auto* tabs = surface->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
        // Without a tab widget the surface counts as one page and still gets its picture, as tab1.
        const int count = tabs ? tabs->count() : 1;
        // The steps run from timers after this lambda has returned, so the page counter lives on
        // the heap and is shared between them.
        auto page = std::make_shared<int>(0);
        // The function keeps a pointer to itself in order to start the next step. That also keeps
        // it alive between two timers.
        auto next = std::make_shared<std::function<void()>>();
        *next = [&, tabs, count, page, next] {
            // With five tabs the indexes 0 to 4 are shot, and index 5 ends the run.
            if (*page >= count) {
                done();
                return;
            }
            if (tabs)
                tabs->setCurrentIndex(*page);
            // The new page needs the event loop to paint itself, so the picture follows later
            // instead of directly after the switch.
            QTimer::singleShot(400, &app, [&, page, next] {
                shoot(QStringLiteral("tab%1").arg(*page + 1));
                ++*page;
                (*next)();
            });
        };
        (*next)();
    });
    return app.exec();
}
