/*
 * Builds the one module object that lists the library's classes; the listener constructors and the
 * exported entry points both reach it through the same function.
 */
#include "statsample/HxStatSample.h"

#include "platform/com/ComModule.h"
#include "statsample/CBoundaries.h"
#include "statsample/CClassedSample.h"
#include "statsample/CClassification.h"
#include "statsample/COrderedSample.h"
#include "statsample/SampleListeners.h"
#include "statsample/StatSampleIds.h"

namespace zarp::statsample {

com::ComModule& module()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together.
    static com::ComModule m(ids::LIBID_HXSTATSAMPLELib, QStringLiteral("1.0"), QStringLiteral("HxStatSample 1.0 Type Library"),
                            {&COrderedSample::staticClassInfo(), &CClassification::staticClassInfo(), &CClassedSample::staticClassInfo(),
                             &CBoundaries::staticClassInfo(), &COrderedSampleSink::staticClassInfo(), &CClassificationSink::staticClassInfo(),
                             &CBoundariesSink::staticClassInfo()});
    return m;
}

}  // namespace zarp::statsample
