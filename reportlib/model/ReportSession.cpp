/*
 * Hands out the library's one session object: writers reach it through controlSession, readers get
 * the same object as const through session.
 */
#include "reportlib/model/ReportSession.h"

#include "reportlib/foundation/LibraryBag.h"

ZARP_LIBRARY_BAG(zarp::model::ReportSession)

namespace zarp::model {

ReportSession& controlSession() { return foundation::lib<ReportSession>(); }

const ReportSession& session() { return controlSession(); }

void setStandAlone(bool standAlone) { controlSession().StandAlone = standAlone; }

void resetReportSession() { controlSession() = ReportSession(); }

}  // namespace zarp::model
