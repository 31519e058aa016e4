/*
 * Describes the library to the component layer through one module object that lists its creatable
 * classes.
 */
#include "statgraph/HxStatGraph.h"

#include "platform/com/ComModule.h"
#include "statgraph/CHistogram.h"
#include "statgraph/CProbabilityPlot.h"
#include "statgraph/CStatGraphSync.h"
#include "statgraph/CValueChart.h"
#include "statgraph/StatGraphIds.h"

namespace zarp::statgraph {

// The static local is built at the first call, so the class descriptions are not needed during
// program start-up; later calls return the same object.
com::ComModule& module()
{
    // The chart state is not creatable and so not registered.
    static com::ComModule m(ids::LIBID_HxStatGraph, QStringLiteral("1.0"), QStringLiteral("HxStatGraph 1.0 Type Library"),
                            {&CHistogram::staticClassInfo(), &CValueChart::staticClassInfo(), &CProbabilityPlot::staticClassInfo(),
                             &CStatGraphSync::staticClassInfo()});
    return m;
}

}  // namespace zarp::statgraph
