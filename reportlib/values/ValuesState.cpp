#include "reportlib/values/ValuesState.h"

namespace zarp::values {

namespace {
ValuesState& instance()
{
    static ValuesState s;
    return s;
}
}  // namespace

ValuesState& valuesState() { return instance(); }
void resetValuesState() { instance() = ValuesState(); }

}  // namespace zarp::values
