// The measured-values view of the current characteristic.

#include "reportlib/control/ZarpMess.h"

namespace zarp::control {

QString ZarpMess::ShowMeasuredValues(int16_t, int16_t, int16_t, const QString&) { notAvailable("ShowMeasuredValues"); }

}  // namespace zarp::control
