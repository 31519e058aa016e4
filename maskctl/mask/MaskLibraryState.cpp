#include "maskctl/mask/MaskLibraryState.h"

#include "common/CommonState.h"
#include "common/modTextFile.h"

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

}  // namespace zarp::mask
