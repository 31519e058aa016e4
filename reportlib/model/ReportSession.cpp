#include "reportlib/model/ReportSession.h"

namespace zarp::model {

ReportSession& controlSession()
{
    static ReportSession s;
    return s;
}

const ReportSession& session() { return controlSession(); }

void setStandAlone(bool standAlone) { controlSession().StandAlone = standAlone; }

void resetReportSession() { controlSession() = ReportSession(); }

}  // namespace zarp::model
