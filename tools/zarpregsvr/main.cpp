// Registers component libraries into the machine store, as an installer
// does: zarpregsvr [--unregister] [--skip-missing] [--install-path folder] library...
// --install-path names the installation folder in the desktop program's
// installation key.
#include "platform/com/ClassFactory.h"
#include "platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool unregister = args.removeAll(QStringLiteral("--unregister")) > 0;
    // Libraries that do not carry the entry points yet are skipped, not fatal.
    const bool skipMissing = args.removeAll(QStringLiteral("--skip-missing")) > 0;
    const qsizetype installAt = args.indexOf(QStringLiteral("--install-path"));
    if (installAt >= 0) {
        if (installAt + 1 >= args.size()) {
            std::fprintf(stderr, "zarpregsvr: --install-path needs a folder\n");
            return 2;
        }
        const QString folder = args.takeAt(installAt + 1);
        args.removeAt(installAt);
        if (!zarp::platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"),
                                                                  QStringLiteral("Path"), folder)) {
            std::fprintf(stderr, "zarpregsvr: the installation key could not be written\n");
            return 1;
        }
        if (args.isEmpty())
            return 0;
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zarpregsvr [--unregister] [--skip-missing] [--install-path folder] library...\n");
        return 2;
    }
    auto& factory = zarp::com::ClassFactory::instance();
    int failures = 0;
    for (const QString& path : args) {
        if (skipMissing && !QLibrary(path).resolve(unregister ? "DllUnregisterServer" : "DllRegisterServer"))
            continue;
        const auto hr = unregister ? factory.unregisterLibrary(path) : factory.registerLibrary(path);
        if (zarp::com::hr::failed(hr)) {
            std::fprintf(stderr, "%s: failed (0x%08X)\n", qUtf8Printable(path), unsigned(hr));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
