/*
 * Keeps the process's one mask library state in a slot built on first use, and forwards language
 * and number format to the string table and shared settings that own them.
 */
#include "maskctl/mask/MaskLibraryState.h"

#include "common/CommonState.h"
#include "common/Registry.h"
#include "common/UserLocale.h"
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
    // The old object is destroyed here, so a reference taken from maskLib() earlier must not be
    // used afterwards.
    slot() = std::make_unique<MaskLibraryState>();
    common::resetCommonState();
}

int32_t& g_nSprache() { return platform::ownStringTable().LangNr; }
QString& g_sZahlFormat() { return common::commonState().StdFormat; }

QString installFolder() { return common::Registry::suiteInstallFolder(); }

void takeLibraryDefaultsForControl()
{
    using vb::step;
    // Separate steps, so a failed language lookup does not cost the folder.
    step([] { g_nSprache() = common::userLanguageId(); });
    step([] {
        const QString tmp = installFolder() + QStringLiteral("/tmp");
        if (!QFileInfo(tmp).isDir())
            QDir().mkpath(tmp);
    });
}

}  // namespace zarp::mask
