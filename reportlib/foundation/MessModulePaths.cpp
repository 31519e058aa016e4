/*
 * Sets up the library's working folders at start-up and translates server paths into names below
 * them. StartOrdner comes first: it stores the data and log folders in the shared LibraryPaths,
 * and PfadAnpassen maps folder names only once the data folder there is set. When a folder cannot
 * be made both stay empty, and path mapping is reduced to turning the slashes.
 */
#include "reportlib/foundation/MessModulePaths.h"

#include "common/CommonState.h"
#include "common/Registry.h"
#include "platform/text/PathHelper.h"
#include "platform/ui/Prompter.h"

#include <QDir>
#include "reportlib/foundation/GetSysPath.h"
#include "reportlib/foundation/LibraryPaths.h"

namespace zarp::foundation::MessModule {

namespace {

// The first "\<folder>\" together with the "\" before it gives way to
// replacement.
void replaceFirst(QString& sPfad, const QString& what, const QString& replacement)
{
    const qsizetype pos = sPfad.indexOf(what);
    if (pos >= 0)
        sPfad.replace(pos, what.size(), replacement);
}

}  // namespace

void StartOrdner(platform::Prompter& prompter)
{
    using common::Registry::RegLesen;
    using common::Registry::Root;
    auto& mm = lib<LibraryPaths>();
    QDir().mkpath(common::Registry::suiteInstallFolder() + QStringLiteral("/tmp"));

    QString daten = RegLesen(Root::LocalMachine, QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath")).toString();
    if (daten.isEmpty())
        daten = GetSysPath::AppDatenPfad();
    setDatenPfad(daten);
    mm.LogPfad.clear();
    if (mm.DatenPfad.isEmpty())
        return;
    QString failed;
    // The order matters: the empty entry makes the base folder, then "HxZarp/" moves DatenPfad one
    // level down, so the later entries land below it. A base of "C:/d/" gives C:/d/, C:/d/HxZarp/
    // and then C:/d/HxZarp/vorlagen/.
    for (const QString& sub : {QString(), QStringLiteral("HxZarp/"), QStringLiteral("vorlagen/"), QStringLiteral("daten/"), QStringLiteral("tmp/")}) {
        if (sub == u"HxZarp/")
            setDatenPfad(mm.DatenPfad + sub);
        const QString dir = sub == u"HxZarp/" || sub.isEmpty() ? mm.DatenPfad : mm.DatenPfad + sub;
        if (!QDir().mkpath(dir)) {
            failed = dir;
            break;
        }
    }
    if (failed.isEmpty()) {
        mm.LogPfad = mm.DatenPfad + QStringLiteral("tmp/");
    } else {
        prompter.message(QStringLiteral("Path/File access error 75"), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                         platform::Prompter::Icon::Critical);
        // This also undoes the step into "HxZarp/"; LogPfad was cleared before the loop and stays
        // empty.
        setDatenPfad(QString());
    }
}

void PfadAnpassen(QString& sPfad)
{
    // Has to precede the searches, which look for backslashes only: "/data/a.bmp" becomes
    // "\data\a.bmp" and then "daten\a.bmp".
    sPfad.replace(u'/', u'\\');
    if (lib<LibraryPaths>().DatenPfad.isEmpty())
        return;
    replaceFirst(sPfad, QStringLiteral("\\data\\"), QStringLiteral("daten\\"));
    replaceFirst(sPfad, QStringLiteral("\\pcx\\"), QStringLiteral("vorlagen\\"));
}

QString OrdnerWahl(const QString& sTitel, platform::Prompter& prompter)
{
    return prompter.folder(sTitel, GetSysPath::SpezialOrdner(GetSysPath::CSIDL_DESKTOP, false, false));
}

}  // namespace zarp::foundation::MessModule
