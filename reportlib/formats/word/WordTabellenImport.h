#pragma once

#include "reportlib/formats/protocol/MachineProtocolReader.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

namespace zarp::model {
class BerichtstypEngine;
class IReportFileHost;
class ReportFileEngine;
}  // namespace zarp::model

namespace zarp::wordimport {

/// The characteristics of the tables of a Word document: every third table
/// (3, 6, 9, ...) holds one characteristic per paragraph in the first cell
/// of its columns 1 to 5: position number, description or "nominal ±
/// tolerance" (split into nominal value and tolerances), actual value,
/// evaluation and remark, each given by its symbol.
class WordTabellen {
public:
    /// One table as the import reads it: the first cell's text of each
    /// column 1 to cellCount (paragraphs ended by CR, the end mark 7 last).
    struct Tabelle {
        int cellCount = 0;
        /// Text of the first cell of column c (1-based); throws when the
        /// table has no such column.
        std::function<QString(int)> ersteZelle;
    };

    /// The characteristics of the tables in document order.
    static QList<protocol::ProtocolRecord> Zeilen(const QList<Tabelle>& tabellen);
};

/// The Word table import of the report control: appends the lines of a
/// Word document's tables to a part report of the open report. Nothing is
/// written before every table was read.
class WordTabellenImport {
public:
    WordTabellenImport(model::ReportFileEngine& file, model::BerichtstypEngine& typ, model::IReportFileHost& host)
        : m_file(file), m_typ(typ), m_host(host)
    {
    }

    /// Imports sPfad (".docx"; ".doc" when LibreOffice converts it) into the
    /// part report named sTeilbericht. Tells 2068 or 2080, or 2066 and 2070
    /// for an unknown part report, 2070 for a document that cannot be read.
    void ImportWordTabelle(const QString& sPfad, const QString& sTeilbericht);

private:
    model::ReportFileEngine& m_file;
    model::BerichtstypEngine& m_typ;
    model::IReportFileHost& m_host;
};

}  // namespace zarp::wordimport
