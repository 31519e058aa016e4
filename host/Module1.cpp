#include "host/Module1.h"

#include "host/MainWindow.h"
#include "host/frmSplashNew.h"
#include "common/modTextFile.h"
#include "platform/gdi/SharedPictures.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>

namespace zarp::host::Module1 {

namespace {
// text numbers: begin
constexpr int kTextNoXmlLibrary = 2024;
constexpr int kTextTitle = 2057;
// text numbers: end
constexpr int kSplashMilliseconds = 3000;
}  // namespace

QString xmlLibraryFile() { return QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Xml.so.6"); }

void installPlatformTranslations(const QLocale& locale)
{
    // Installed once per program; the translators live as long as it does.
    static QTranslator* qtbase = nullptr;
    if (qtbase) {
        QCoreApplication::removeTranslator(qtbase);
        delete qtbase;
    }
    qtbase = new QTranslator;
    if (qtbase->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtbase);
}

std::unique_ptr<MainWindow> Main(const QString& commandLine)
{
    platform::ownStringTable().LangNr = 1033;
    auto splash = std::make_unique<frmSplashNew>();
    splash->show();
    QApplication::processEvents();
    splash->repaint();
    // The start window stays for its three seconds and no window message is
    // handled meanwhile; the time serves to draw the installation's sheet
    // forms, which a report's first view would otherwise wait for. A steady
    // clock, so the wait ends at midnight too.
    QElapsedTimer shown;
    shown.start();
    const QString installPath = MainWindow::registeredInstallPath();
    if (!installPath.isEmpty())
        gdi::SharedPictures::prepare(common::modTextFile::nativePath(installPath + QStringLiteral("/vorlagen")),
                                     [&] { return shown.elapsed() < kSplashMilliseconds; });
    while (shown.elapsed() < kSplashMilliseconds)
        QThread::msleep(std::min<qint64>(50, kSplashMilliseconds - shown.elapsed()) + 1);
    if (!QFileInfo::exists(xmlLibraryFile())) {
        platform::Prompter::current().inform(platform::ResourceModule::ResText(kTextNoXmlLibrary),
                                             platform::ResourceModule::ResText(kTextTitle), platform::Prompter::Icon::Critical);
        return nullptr;
    }
    auto window = std::make_unique<MainWindow>();
    splash.reset();
    window->Form_Load(commandLine);
    if (window->unloaded())
        return nullptr;
    window->show();
    return window;
}

}  // namespace zarp::host::Module1
