#include "reportlib/foundation/MessModulePaths.h"

#include "platform/ui/Prompter.h"
#include "reportlib/foundation/GetSysPath.h"
#include "reportlib/foundation/LibraryState.h"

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

void PfadAnpassen(QString& sPfad)
{
    sPfad.replace(u'/', u'\\');
    if (lib().MessModule.DatenPfad.isEmpty())
        return;
    replaceFirst(sPfad, QStringLiteral("\\data\\"), QStringLiteral("daten\\"));
    replaceFirst(sPfad, QStringLiteral("\\pcx\\"), QStringLiteral("vorlagen\\"));
}

QString OrdnerWahl(const QString& sTitel, int32_t /*hOwner*/)
{
    return platform::Prompter::current().folder(sTitel, GetSysPath::SpezialOrdner(GetSysPath::CSIDL_DESKTOP, false, false));
}

}  // namespace zarp::foundation::MessModule
