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
/// the row `merkmal_teilbericht` writes for the lines of a part report, by
/// the part report's name: "Funktionsprüfung" 2, "Werkstoffprüfung" 3, any
/// other name 1. The row's value list plays no part.
QString partReportCode(const QString& partReportName);

/// Whether the import routes a characteristic of that code to a part report
/// of that name: "Maßprüfung" for 1, "Funktionsprüfung" for 2 and
/// "Werkstoffprüfung" for 3; any other code routes nowhere.
bool routesTo(const QString& code, const QString& partReportName);

}  // namespace zarp::iqs
