#pragma once

#include <QString>
#include <QStringList>

namespace zarp::mask::transfer {

class Rivo;

/// The Excel-table import as the transfer-file control runs it: the cell
/// lists, month and year come from the control, the rows go to its host.
namespace RivoExcelRun {

/// Reads the workbooks (full paths of the file list's folder). An empty
/// file list is said and ends the run before it starts.
void readTables(Rivo& control, const QStringList& workbooks);
/// Reads the one workbook at path, named by its full path.
void readWorkbook(Rivo& control, const QString& path);

}  // namespace RivoExcelRun

}  // namespace zarp::mask::transfer
