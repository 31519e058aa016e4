#pragma once

#include "reportlib/model/IQSData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zarp::iqs {

/// A mapping row as the export walks it: the host's texts and what the walk
/// asks of them again and again.
struct IqsMappingRow {
    int level = 1;         ///< 1 + dots of the level path, at most 5
    QString tag;           ///< element name
    QString symbol;
    QString dataType;      ///< "char", "date", anything else: numeric
    QString value;         ///< fixed value or value list
    bool mandatory = false;  ///< occurrence holds "muss"
    bool repeated = false;   ///< occurrence holds "mehrfach": a group row

    static IqsMappingRow from(const model::IQSData& row);
    /// 1 plus the dots of a level path, counted up to four.
    static int levelOf(const QString& path);
};

/// Why a mapping table cannot serve an export: a text number and what goes
/// into its "%1", "%2"...
struct IqsRefusal {
    int textNumber = 0;
    QStringList args;
};

/// The rows of a table the export can walk, or why not: the table must hold
/// exactly one level-1 row, as its first row (the root), and every nest
/// group of a characteristic needs a row of level 3 after it inside the
/// characteristic (it makes the walk finish each nest before the next line).
std::optional<IqsRefusal> checkMapping(const QList<IqsMappingRow>& rows);

/// The IQS part-report code (1 dimensions, 2 functions, 3 materials) that
/// the row `merkmal_teilbericht` writes for the lines of a part report. The
/// row's value list names the part reports: "1=Maße^2=Funktion^1=Dimensions"
/// gives the code of the first entry that names the part report, and none
/// for a part report it does not name (such lines belong to no IQS part
/// report). Without a value list the names IQS uses decide:
/// "Funktionsprüfung" 2, "Werkstoffprüfung" 3, any other name 1.
std::optional<QString> partReportCode(const QString& valueList, const QString& partReportName);

/// Whether the import routes a characteristic of that code to a part report
/// of that name: the one the same value list names with the code, or
/// without a value list "Maßprüfung" for 1, "Funktionsprüfung" for 2 and
/// "Werkstoffprüfung" for 3.
bool routesTo(const QString& valueList, const QString& code, const QString& partReportName);

}  // namespace zarp::iqs
