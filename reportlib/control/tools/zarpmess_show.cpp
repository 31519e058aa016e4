// Shows the report control in a window as a host carries it, to try its
// surface as a user would:
//   zarpmess_show [report.bfr] [--size WxH] [--form TWIPS] [--attach FILE]... [--shots DIR]
//                 [--labels KINDS] [--stay] [--host] [--open kopie|anhang] [--language LCID]
// The control is created by its ProgID from the built report library and
// hands the window its surface widget; the mask inside it is the mask
// control's own widget. With --attach the files become attachments and
// each is chosen in the attachment menu and shown with "Normal view", one
// after another, through the real menus. With --shots the screen is saved
// after each step. --labels switches label printing on with the "^"-joined
// label kinds ("name$kind$template"), as a host does; --stay keeps the
// window open for the user instead of closing it after the steps. --host
// leaves the desktop mode after loading, as a host embedding the control
// runs it; --open then opens the copy dialog (the host answering command
// 500 with daten/Beispiel2.bfr) or the attachments dialog (its button).
// --language hands the control the host's language (1033 by default).
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "platform/ui/QtPrompter.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using namespace zarp;

namespace {

com::Variant call(com::ComObject& c, const char* name, com::MemberKind kind, com::Args args = {})
{
    return c.invoke(QString::fromLatin1(name), kind, args);
}

/// Chooses entry downs + 1 of the open popup menu when its name is name.
void pressInPopup(int downs, const QString& name = {})
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu->objectName() != name)
        return;
    for (int i = 0; i < downs; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(menu, &down);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
}

}  // namespace

int main(int argc, char** argv)
{
    // Settings and registrations of this run stay in a folder of its own.
    QTemporaryDir store;
    if (qEnvironmentVariableIsEmpty("ZARP_MACHINE_CONFIG"))
        qputenv("ZARP_MACHINE_CONFIG", store.filePath(QStringLiteral("machine.reg")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("ZARP_USER_CONFIG"))
        qputenv("ZARP_USER_CONFIG", store.filePath(QStringLiteral("user.reg")).toLocal8Bit());
    QApplication app(argc, argv);
    // Questions, messages and file choices go to the user, as in the program.
    platform::QtPrompter prompter;
    platform::PrompterScope prompterScope(prompter);
    QStringList args = app.arguments().mid(1);
    QString report = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");
    QSize size(1280, 960);
    QStringList attachments;
    QString shots;
    QString labels;
    bool stay = false;
    bool host = false;
    QString open;
    int formTop = 0;
    int32_t language = 1033;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(u'x');
            size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else if (args[i] == QLatin1String("--attach") && i + 1 < args.size()) {
            attachments << QFileInfo(args[++i]).absoluteFilePath();
        } else if (args[i] == QLatin1String("--form") && i + 1 < args.size()) {
            formTop = args[++i].toInt();
        } else if (args[i] == QLatin1String("--shots") && i + 1 < args.size()) {
            shots = args[++i];
        } else if (args[i] == QLatin1String("--labels") && i + 1 < args.size()) {
            labels = args[++i];
        } else if (args[i] == QLatin1String("--language") && i + 1 < args.size()) {
            language = args[++i].toInt();
        } else if (args[i] == QLatin1String("--stay")) {
            stay = true;
        } else if (args[i] == QLatin1String("--host")) {
            host = true;
        } else if (args[i] == QLatin1String("--open") && i + 1 < args.size()) {
            open = args[++i];
        } else {
            report = args[i];
        }
    }
    auto& factory = com::ClassFactory::instance();
    if (factory.registerLibrary(QStringLiteral(HXZARP_LIBRARY)) != com::hr::S_OK ||
        factory.registerLibrary(QStringLiteral(HXMENUE_LIBRARY)) != com::hr::S_OK) {
        std::fprintf(stderr, "cannot register the libraries\n");
        return 1;
    }
    auto control = factory.tryCreate(QStringLiteral("HxZarp.ZarpMess"));
    if (!control) {
        std::fprintf(stderr, "cannot create HxZarp.ZarpMess\n");
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZARP – ") + QFileInfo(report).fileName());
    QWidget* surface = control->surfaceWidget(&window);
    if (!surface) {
        std::fprintf(stderr, "the control has no surface widget\n");
        return 1;
    }
    window.setCentralWidget(surface);
    window.resize(size);
    window.move(0, 0);
    window.show();

    // The desktop program's set-up, by member name.
    using com::MemberKind;
    call(*control, "zarpwinapp", MemberKind::PropertyLet, {com::Variant(true)});
    call(*control, "ServerVersionValue_Event", MemberKind::Method, {com::Variant(QStringLiteral("4.30e"))});
    call(*control, "SetLanguage", MemberKind::Method, {com::Variant(language)});
    call(*control, "ClientInstallPath", MemberKind::PropertyLet, {com::Variant(platform::Installation::root() + u'/')});
    if (!labels.isEmpty()) {
        call(*control, "SetFlag_Event", MemberKind::Method, {com::Variant(QString()), com::Variant(int16_t(13))});
        for (const QString& kind : labels.split(u'^', Qt::SkipEmptyParts))
            call(*control, "AddEtikettenArt", MemberKind::Method, {com::Variant(kind)});
    }
    call(*control, "DoWork", MemberKind::Method);
    // The desktop's column list of the report's type: its lines travel in that order.
    if (QFile f(report); f.open(QIODevice::ReadOnly)) {
        const QString first = QString::fromLatin1(f.readLine()).trimmed();
        if (first.startsWith(u"TYP="))
            call(*control, "SetMerkSym", MemberKind::PropertyLet, {com::Variant(model::ReportFileFormat::HostSpalten(first.mid(4)))});
    }
    call(*control, "LoadMessWerte", MemberKind::Method, {com::Variant(report)});
    call(*control, "DoPruef", MemberKind::Method);
    if (formTop > 0)
        call(*control, "formminhoehe", MemberKind::PropertyLet, {com::Variant(int16_t(formTop))});
    call(*control, "OLE_Event", MemberKind::Method);
    for (const QString& a : attachments)
        call(*control, "TransData", MemberKind::Method, {com::Variant(QStringLiteral("OLE=") + a)});

    if (host)
        call(*control, "zarpwinapp", MemberKind::PropertyLet, {com::Variant(false)});
    if (open == u"kopie") {
        QTimer::singleShot(1000, &app, [&] {
            QFile master(platform::Installation::root() + QStringLiteral("/daten/Beispiel2.bfr"));
            if (!master.open(QIODevice::ReadOnly))
                return;
            for (const QByteArray& line : master.readAll().split('\n'))
                if (const QString text = QString::fromLatin1(line).remove(u'\r'); !text.isEmpty())
                    call(*control, "TransDataKopie", MemberKind::Method, {com::Variant(text)});
            call(*control, "TransDataKopie", MemberKind::Method, {com::Variant(QString())});
        });
    } else if (open == u"anhang") {
        QTimer::singleShot(1000, &app, [&] {
            if (auto* b = surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang")))
                b->click();
        });
    }
    int step = 0;
    auto shoot = [&](const QString& what) {
        std::printf("%02d %s\n", step, qPrintable(what));
        std::fflush(stdout);
        if (!shots.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath(QStringLiteral("step%1.png").arg(step, 2, 10, QChar(u'0'))));
        ++step;
    };
    auto* toolbar = surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"));
    int next = 0;
    std::function<void()> run = [&] {
        if (next == 0)
            shoot(QStringLiteral("report loaded"));
        if (next >= attachments.size() || !toolbar || !open.isEmpty()) {
            if (!stay)
                QTimer::singleShot(300, &app, [] { QApplication::quit(); });
            return;
        }
        const int entry = next++;
        // The attachment menu, the entry, then "Normal view" in the view menu.
        QTimer::singleShot(400, &app, [entry] { pressInPopup(entry + 3); });
        for (const int t : {900, 1300, 1700})
            QTimer::singleShot(t, &app, [] { pressInPopup(0, QStringLiteral("mnuAnsicht")); });
        QTimer::singleShot(2400, &app, [&, entry] {
            shoot(QStringLiteral("preview of ") + attachments[entry]);
            run();
        });
        toolbar->showMenu();
    };
    QTimer::singleShot(1500, &app, run);
    return app.exec();
}
