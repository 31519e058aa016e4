#pragma once

#include "reportlib/model/clsMerkmalData.h"

#include <QList>

#include <memory>

namespace zarp::model {

/// Model-wide variables of the report library (one copy per library, like
/// the foundation's state).
struct ReportModelState {
    /// The characteristic records that the reader (drawing coordinates), the
    /// imports and the Excel exchange fill and the IQS export and the
    /// drawing link read.
    QList<std::shared_ptr<clsMerkmalData>> MerkmalDaten;
};

ReportModelState& modelState();
/// Back to the state of a freshly loaded library (tests), the report
/// session included.
void resetModelState();

}  // namespace zarp::model
