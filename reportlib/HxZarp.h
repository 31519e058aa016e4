#pragma once

#include <QString>

namespace zarp::report {

/// Version of the report library as the call log and the about box show it.
QString libraryVersion();

}  // namespace zarp::report
