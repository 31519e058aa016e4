/*
 * Keeps the library's one model state and fills its stamp list so that the empty entries of lines
 * without a record are only counted until a real record needs them in place.
 */
#include "reportlib/model/ReportModelState.h"

#include "reportlib/foundation/LibraryBag.h"
#include "reportlib/model/ReportSession.h"

ZARP_LIBRARY_BAG(zarp::model::ReportModelState)

namespace zarp::model {

void ReportModelState::addStempel(std::shared_ptr<clsMerkmalData> record)
{
    auto& list = CADStempelListe;
    const bool onlySpare = list.isEmpty() || (list.size() == 1 && !list.last());
    if (!record && onlySpare) {
        if (list.isEmpty())
            list << nullptr;
        ++CADStempelLeer;
        return;
    }
    // Two empty lines, then a record R: the list [null] with a count of 2 becomes [null, null,
    // null], then [null, null, R, null].
    if (CADStempelLeer > 0) {
        if (list.isEmpty())
            list << nullptr;
        list.insert(list.size() - 1, CADStempelLeer, nullptr);
        CADStempelLeer = 0;
    }
    if (!list.isEmpty() && !list.last())
        list.insert(list.size() - 1, std::move(record));
    else
        list << std::move(record) << nullptr;
}

void ReportModelState::clearStempel(bool spare)
{
    CADStempelListe.clear();
    if (spare)
        CADStempelListe << nullptr;
    CADStempelLeer = 0;
}

ReportModelState& modelState() { return foundation::lib<ReportModelState>(); }

void resetModelState()
{
    modelState() = ReportModelState();
    resetReportSession();
}

}  // namespace zarp::model
