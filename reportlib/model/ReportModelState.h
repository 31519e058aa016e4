#pragma once

#include "reportlib/model/TypeFileCache.h"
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
    /// Lines read while the list above held nothing but its last empty
    /// entry: their empty entries go in only before a record that follows
    /// them (most reports have no drawing data, and the empty entries of
    /// 20,000 lines cost half a megabyte). Position n still stands for the
    /// n-th line read.
    qsizetype CADStempelLeer = 0;

    /// The report types' definition files as last read.
    TypeFileCache typeFiles;

    /// Adds the stamp record of the line read next, or its empty entry
    /// (nullptr), before the list's last empty entry.
    void addStempel(std::shared_ptr<clsMerkmalData> record);
    /// Empties the stamp records: none (spare false) or only the last empty entry.
    void clearStempel(bool spare);
};

ReportModelState& modelState();
/// Back to the state of a freshly loaded library (tests), the report
/// session included.
void resetModelState();

}  // namespace zarp::model
