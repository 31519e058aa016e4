#include "reportlib/model/ReportModelState.h"

#include "reportlib/model/ReportSession.h"

namespace zarp::model {

ReportModelState& modelState()
{
    static ReportModelState state;
    return state;
}

void resetModelState()
{
    modelState() = ReportModelState();
    resetReportSession();
}

}  // namespace zarp::model
