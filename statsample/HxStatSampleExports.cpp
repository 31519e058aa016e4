// The entry points of the component library, its only exported symbols; the
// classes live in the static `statsample_engine`, which the tests link as well.
#include "platform/com/ComModule.h"
#include "statsample/HxStatSample.h"

ZARP_COM_EXPORT_MODULE(zarp::statsample::module)
