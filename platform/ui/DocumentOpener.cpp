#include "platform/ui/DocumentOpener.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zarp::platform {

namespace {

// Long enough for an opener that looks up the association and starts the
// program; one still busy then waits for the viewer it started.
constexpr int kOpenerWaitMs = 10000;

DocumentOpener::Handler& handlerSlot()
{
    static DocumentOpener::Handler handler;
    return handler;
}

bool openWithDesktop(const QUrl& url)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return false;
    auto* opener = new QProcess;
    opener->setProgram(program);
    opener->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    // Its output is the desktop's business, not the program's console.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    if (opener->waitForFinished(kOpenerWaitMs)) {
        const bool ok = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return ok;
    }
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    return true;
}

}  // namespace

bool DocumentOpener::open(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return handlerSlot() ? handlerSlot()(url) : openWithDesktop(url);
}

DocumentOpener::Handler DocumentOpener::replace(Handler handler)
{
    Handler previous = handlerSlot();
    handlerSlot() = std::move(handler);
    return previous;
}

}  // namespace zarp::platform
