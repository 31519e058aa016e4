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
    /// The stamp records: one per characteristic line with a place on a
    /// drawing (the reader adds them while the drawing viewer is there, the
    /// drawing imports rebuild a drawing's records). A list of its own, so
    /// that an Excel exchange, which empties the list above, keeps them.
    /// Ends with one empty entry, as the list above does.
    QList<std::shared_ptr<clsMerkmalData>> CADStempelListe;
};

ReportModelState& modelState();
/// Back to the state of a freshly loaded library (tests), the report
/// session included.
void resetModelState();

}  // namespace zarp::model
