#include "maskctl/mask/MaskLibraryState.h"

#include "common/CommonState.h"
#include "common/Registry.h"
#include "common/UserLocale.h"
#include "common/modTextFile.h"
#include "platform/registry/Installation.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Step.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace zarp::mask {

namespace {
std::unique_ptr<MaskLibraryState>& slot()
{
    static std::unique_ptr<MaskLibraryState> s = std::make_unique<MaskLibraryState>();
    return s;
}
}  // namespace

MaskLibraryState& maskLib() { return *slot(); }

void resetMaskLibraryState()
{
    slot() = std::make_unique<MaskLibraryState>();
    foundation::resetCommonState();
}

int32_t& g_nSprache() { return platform::ownStringTable().LangNr; }
QString& g_sZahlFormat() { return foundation::commonState().StdFormat; }

QString installFolder() { return foundation::modTextFile::nativePath(maskLib().g_sInstallPfad); }

void takeLibraryDefaultsForControl()
{
    using vb::step;
    step([] { g_nSprache() = foundation::userLanguageId(); });
    step([] {
        using foundation::Registry::RegLesen;
        using foundation::Registry::Root;
        QString path = RegLesen(Root::LocalMachine, QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Main"), QStringLiteral("Path")).toString();
        // The built-in folder is this system's installation, not a drive path.
        if (path.isEmpty())
            path = QDir::toNativeSeparators(platform::Installation::root()).replace(u'/', u'\\');
        maskLib().g_sInstallPfad = path;
    });
    step([] {
        const QString tmp = installFolder() + QStringLiteral("/tmp");
        if (!QFileInfo(tmp).isDir())
            QDir().mkpath(tmp);
    });
}

}  // namespace zarp::mask
