#pragma once

#include <QString>

namespace zarp::foundation {

/// Name of the suite's folder below the per-user application data.
QString suiteFolderName();

}  // namespace zarp::foundation
