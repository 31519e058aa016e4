#pragma once

#include <QString>

namespace zarp::printform {

/// The label layout engine as the label window drives it, one call per
/// operation in this order: Reset; for each of the two tables DeclareTable
/// and FillTable; LoadTemplate; Arrange; Finish.
class IArrangement {
public:
    virtual ~IArrangement() = default;
    /// Starts a new fill: tables and template are dropped.
    virtual void Reset() = 0;
    /// A table with its column names ("^"-joined) and a per-column list
    /// (one "^"-joined item per column: a caption, mostly empty).
    virtual void DeclareTable(const QString& table, const QString& columns, const QString& perColumn) = 0;
    /// The table's one row, values "^"-joined in column order.
    virtual void FillTable(const QString& table, const QString& values) = 0;
    /// The label template of a section ("Main"): a full path.
    virtual void LoadTemplate(const QString& section, const QString& path) = 0;
    /// Lays the labels out from the template and the tables.
    virtual void Arrange() = 0;
    /// The fill is complete: the labels can be shown.
    virtual void Finish() = 0;
};

}  // namespace zarp::printform
