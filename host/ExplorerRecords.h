#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zarp::host {

/// One report file as the report explorer lists it: the file and the values
/// of the explorer's symbols in its cover sheet.
struct ExplorerRecord {
    QString file;
    QStringList values;
};

/// The report files (".bfr") directly in each folder, each folder once,
/// sorted by path; every record holds one value per symbol ("f_typ" the
/// report type key in capitals, any other a cover-sheet field, empty where
/// the report has none). Only the file's head is read, up to its first part
/// report; a file that cannot be read or has no type line is left out.
std::vector<ExplorerRecord> readExplorerRecords(const QStringList& folders, const QStringList& symbols);

}  // namespace zarp::host
