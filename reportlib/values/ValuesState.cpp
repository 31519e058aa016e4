/*
 * Resetting assigns defaults into the shared object, so references from valuesState() stay usable.
 */
#include "reportlib/values/ValuesState.h"

#include "reportlib/foundation/LibraryBag.h"

ZARP_LIBRARY_BAG(zarp::values::ValuesState)

namespace zarp::values {

ValuesState& valuesState() { return foundation::lib<ValuesState>(); }
void resetValuesState() { valuesState() = ValuesState(); }

}  // namespace zarp::values
