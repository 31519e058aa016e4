/*
 * Defines the storage behind lib<Bag>() for the bags listed at the end and resets them together.
 * Each bag's slot registers a callback in one shared list when it is first reached.
 * resetLibraryState runs that list and then resets the common state.
 */
#include "reportlib/foundation/CallLog.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryBag.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"

#include "common/CommonState.h"
#include "platform/vb/Conversions.h"

#include <vector>

namespace zarp::foundation {

namespace {
std::vector<std::function<void()>>& bagResets()
{
    // Being function-local, the list is constructed before the first slot registers, whatever the
    // initialisation order.
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void registerLibraryBag(std::function<void()> reset) { bagResets().push_back(std::move(reset)); }

void ValueFormat::setNachkomma(const QString& mode, const QString& anzahl)
{
    NachkommaModus = mode == u"ja";
    // "ja" or "nein" with "2" gives 2, with an empty count 0; for another mode the count is
    // ignored and -1 stored.
    NachkommaFest = mode == u"ja" || mode == u"nein" ? int16_t(vb::CInt(vb::Val(anzahl.isEmpty() ? QStringLiteral("0") : anzahl))) : int16_t(-1);
}

void resetLibraryState()
{
    // Bags are reassigned in place, so references obtained from lib<Bag>() stay valid.
    for (const auto& reset : bagResets())
        reset();
    common::resetCommonState();
}

}  // namespace zarp::foundation

ZARP_LIBRARY_BAG(zarp::foundation::LibraryPaths)
ZARP_LIBRARY_BAG(zarp::foundation::ReportTypeSettings)
ZARP_LIBRARY_BAG(zarp::foundation::HostModes)
ZARP_LIBRARY_BAG(zarp::foundation::ValueFormat)
ZARP_LIBRARY_BAG(zarp::foundation::DialogMemory)
ZARP_LIBRARY_BAG(zarp::foundation::FieldRights)
ZARP_LIBRARY_BAG(zarp::foundation::CallLog)
ZARP_LIBRARY_BAG(zarp::foundation::PageSwitches)
ZARP_LIBRARY_BAG(zarp::foundation::FormSheetState)
