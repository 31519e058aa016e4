#include "reportlib/model/ReportModelState.h"

namespace zarp::model {

ReportModelState& modelState()
{
    static ReportModelState state;
    return state;
}

void resetModelState() { modelState() = ReportModelState(); }

}  // namespace zarp::model
