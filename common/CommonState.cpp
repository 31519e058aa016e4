#include "common/CommonState.h"

namespace zarp::foundation {

CommonState& commonState()
{
    static CommonState s;
    return s;
}

void resetCommonState()
{
    commonState() = CommonState();
    platform::ownStringTable().LangNr = 0;
}

}  // namespace zarp::foundation
