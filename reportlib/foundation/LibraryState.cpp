#include "reportlib/foundation/LibraryState.h"

#include "platform/vb/Conversions.h"

#include <memory>

namespace zarp::foundation {

namespace {
std::unique_ptr<LibraryState>& slot()
{
    static std::unique_ptr<LibraryState> s = std::make_unique<LibraryState>();
    return s;
}
}  // namespace

LibraryState& lib() { return *slot(); }

void MessModuleState::setNachkomma(const QString& mode, const QString& anzahl)
{
    NachkommaModus = mode == u"ja";
    NachkommaFest = mode == u"ja" || mode == u"nein" ? int16_t(vb::CInt(vb::Val(anzahl.isEmpty() ? QStringLiteral("0") : anzahl))) : int16_t(-1);
}

void resetLibraryState()
{
    slot() = std::make_unique<LibraryState>();
    resetCommonState();
}

}  // namespace zarp::foundation
