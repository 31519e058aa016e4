#include "maskctl/transfer/RivoKonverter.h"
#include "platform/vb/Conversions.h"

#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace zarp::mask::transfer {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextNotStarted = 1945;
constexpr int kTextStillRunning = 1946;

/// The lines of a text: each ends at CR LF, CR or LF; a last line without
/// an end counts too.
QStringList splitLines(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        out << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        out << text.mid(start);
    return out;
}

QString nativePath(const QString& windowsForm) { return platform::PathHelper::toSlashes(windowsForm); }

}  // namespace

RivoKonverter::RivoKonverter() : m_alive(std::make_shared<bool>(true)) {}

RivoKonverter::~RivoKonverter() { *m_alive = false; }

QString RivoKonverter::resultPath() const { return m_sXmlOrdner + QStringLiteral("XMLDST\\") + m_sXmlName; }

bool RivoKonverter::refuseWhileRunning(Prompter& prompter) const
{
    if (!m_running)
        return false;
    prompter.message(ResText(kTextStillRunning), {}, Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
    return true;
}

/// Marks the control's program run from start to end; a run that outlives
/// the control leaves the dead object alone.
class RivoKonverter::RunGuard {
public:
    explicit RunGuard(RivoKonverter& k) : m_k(k), m_alive(k.m_alive) { m_k.m_running = true; }
    ~RunGuard()
    {
        if (*m_alive)
            m_k.m_running = false;
    }
    bool alive() const { return *m_alive; }

private:
    RivoKonverter& m_k;
    std::shared_ptr<bool> m_alive;
};

RivoKonverter::Start RivoKonverter::shellWait(const QString& cmdline, Prompter& prompter)
{
    if (refuseWhileRunning(prompter))
        return Start::Refused;
    RunGuard guard(*this);
    return runProgram(cmdline, prompter);
}

RivoKonverter::Start RivoKonverter::runProgram(const QString& cmdline, Prompter& prompter)
{
    QStringList args = QProcess::splitCommand(cmdline);
    const QString program = args.isEmpty() ? QString() : args.takeFirst();

    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    // The program's own output goes where ours goes; it reads no input
    // from us, so it must not wait for any.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!program.isEmpty())
        process.start();
    if (program.isEmpty() || !process.waitForStarted(-1)) {
        const QString reason = program.isEmpty() ? QString() : process.errorString();
        prompter.message(ResText(kTextNotStarted).arg(cmdline, reason), {}, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        return Start::NotStarted;
    }

    const std::shared_ptr<bool> alive = m_alive;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return *alive ? Start::Ended : Start::Gone;
}

void RivoKonverter::fileSave(const QString& sStr, QStringList& transferLines, Prompter& prompter)
{
    if (refuseWhileRunning(prompter))
        return;
    // The whole run is one: a call from a host's handler meanwhile would
    // overwrite its paths and lines.
    RunGuard guard(*this);
    const auto error = [&prompter](const QString& text) {
        prompter.message(text, {}, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
    };
    const qsizetype rl2 = sStr.indexOf(QLatin1String("RL2"));
    if (sStr.isEmpty() || rl2 < 0) {
        error(QStringLiteral("Kein XML-Dateipfad gefunden: ") + sStr);
        return;
    }
    // One separating character after "RL2" is skipped.
    const QString rest = sStr.mid(rl2 + 4);
    const qsizetype xml = rest.indexOf(QLatin1String(".xml"));
    if (xml < 0) {
        error(QStringLiteral("Kein XML-Dateiformat angegeben: ") + rest);
        return;
    }
    m_sXmlPfad = rest.left(xml + 4).replace(u'/', u'\\');
    const auto failed = [&](const QString& why) {
        error(QStringLiteral("Fehler beim öffnen der Datei: ") + m_sXmlPfad + QStringLiteral("\r\n") + why);
    };
    const qsizetype slash = m_sXmlPfad.lastIndexOf(u'\\');
    if (slash < 0) {
        failed({});
        return;
    }
    m_sXmlName = vb::Trim(m_sXmlPfad.mid(slash + 1));
    m_sXmlOrdner = vb::Trim(m_sXmlPfad.left(slash + 1));

    const QString folder = nativePath(m_sXmlOrdner);
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        failed({});
        return;
    }
    const int n = int(transferLines.size());
    if (m_hooks.progress)
        m_hooks.progress(1, n);
    // The host's lines are the XML file: nothing is escaped or checked.
    QString why;
    if (!platform::TextFile::writeLines(QDir(folder).filePath(m_sXmlName), transferLines, platform::TextEncoding::Ansi, &why)) {
        failed(why);
        return;
    }
    if (m_hooks.progress)
        m_hooks.progress(n, n);
    if (m_hooks.waiting)
        m_hooks.waiting();
    transferLines.clear();

    switch (runProgram(sStr, prompter)) {
    case Start::Ended:
        ReadConverterResult();
        break;
    case Start::NotStarted:
        // Nothing ran, so a result lying there is not this run's: the host
        // only hears that the run is over.
        if (m_hooks.varKommand)
            m_hooks.varKommand(3);
        break;
    case Start::Refused:
    case Start::Gone:
        break;
    }
}

void RivoKonverter::ReadConverterResult()
{
    const std::shared_ptr<bool> alive = m_alive;
    const auto varKommand = [this, alive](int16_t n) {
        if (*alive && m_hooks.varKommand)
            m_hooks.varKommand(n);
    };
    const QString path = nativePath(resultPath());
    if (QFileInfo(path).isFile()) {
        varKommand(2);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const bool complete = file.error() == QFileDevice::NoError;
            file.close();
            // A host's handler may end the control while lines are sent.
            const auto sendData = m_hooks.sendData;
            for (const QString& line : splitLines(platform::TextFile::decodeAnsi(bytes))) {
                if (!*alive)
                    return;
                if (sendData)
                    sendData(line);
            }
            // A result not read to its end stays for a look at it.
            if (complete)
                QFile::remove(path);
        }
    }
    varKommand(3);
}

}  // namespace zarp::mask::transfer
