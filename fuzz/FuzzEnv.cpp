#include "fuzz/FuzzEnv.h"

#include "platform/registry/RegistryStore.h"

#include <QGuiApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zarp::fuzz {

namespace {

// Warnings of the code under test would flood the fuzzer's output; fatal
// messages still end the run.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(msg));
        std::abort();
    }
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + u'/' + QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else
            QFile::copy(src, dst);
    }
}

struct Environment {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/zarp-fuzz-XXXXXX")};
    QString install;
};

Environment* g_env = nullptr;

}  // namespace

void initialise()
{
    if (g_env)
        return;
    static int argc = 1;
    static char name[] = "zarp-fuzz";
    static char* argv[] = {name, nullptr};
    // No prompter is installed: the platform's fallback answers every prompt
    // as a user who cancels, and its warnings are silenced here.
    qInstallMessageHandler(quietMessages);
    // A GUI application, as in the programs: pictures (SVG form pictures and
    // logos among them) need one to load.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());

    static Environment env;
    if (!env.dir.isValid())
        fail("cannot create the private folder");
    env.install = env.dir.filePath(QStringLiteral("install"));
    copyTree(QStringLiteral(ZARP_SOURCE_DIR "/resources/install"), env.install);
    QDir().mkpath(env.install + QStringLiteral("/tmp"));
    const auto setEnv = [](const char* var, const QString& value) { qputenv(var, value.toLocal8Bit()); };
    setEnv("ZARP_INSTALL_DIR", env.install);
    setEnv("ZARP_MACHINE_CONFIG", env.dir.filePath(QStringLiteral("machine.reg")));
    setEnv("ZARP_USER_CONFIG", env.dir.filePath(QStringLiteral("user.reg")));
    setEnv("ZARP_USER_DIR", env.dir.filePath(QStringLiteral("state")));
    // Anything that still asks the standard places lands in the private folder too.
    setEnv("HOME", env.dir.filePath(QStringLiteral("home")));
    setEnv("XDG_CONFIG_HOME", env.dir.filePath(QStringLiteral("home/.config")));
    setEnv("XDG_STATE_HOME", env.dir.filePath(QStringLiteral("home/.local/state")));
    platform::RegistryStore::resetDefaults();

    g_env = &env;
}

bool begin(size_t size, void (*fresh)(), size_t minSize)
{
    if (size < minSize || size > kMaxInput)
        return false;
    initialise();
    if (fresh)
        fresh();
    return true;
}

QString workDir() { return g_env->dir.path(); }

QString installDir() { return g_env->install; }

QString writeInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = g_env->dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        fail("cannot write the input file", path);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fail(const char* what, const QString& detail)
{
    // Control characters shown as \xNN, so that the detail prints whole.
    QString shown;
    for (const QChar c : detail) {
        if (c.unicode() < 0x20 && c != u'\n')
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    std::fprintf(stderr, "fuzz property failed: %s\n%s\n", what, shown.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

}  // namespace zarp::fuzz

// The GUI application's font system (Qt's font engines over FreeType,
// HarfBuzz and Fontconfig) keeps caches until the process ends, which the
// leak checker reports at exit against whatever input ran last.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libharfbuzz.so\nleak:libfontconfig.so\n";
}
