#pragma once

#include "reportlib/model/IQSData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QDomElement;

namespace zarp::model {
class BerichtstypEngine;
class IMaskControl;
class IReportFileHost;
class ReportFileEngine;
class TeilBericht;
}  // namespace zarp::model

namespace zarp::iqs {

/// Reads an IQS XML file into a new report of the open report type. The
/// host's mapping table names, for every element name, a report symbol and
/// a level path; the document is walked against it and becomes report-file
/// lines: a "MERK=" line per characteristic and test-equipment entry and
/// one "KOPFDATA=" line with the cover sheet at the end.
///
/// The file is read in the layout the IQS system writes: every tag on a
/// line of its own, beginning in the first column, and the values on lines
/// between; comparison signs on all other lines are spelled out so that
/// they cannot break the document. Any failure, and a file of which nothing
/// could be taken, ends the import with an empty report and text 2083.
class IqsImport {
public:
    /// The mapping rows without the table's spare last row.
    IqsImport(model::ReportFileEngine& file, model::BerichtstypEngine& typ, model::IReportFileHost& host, std::function<model::IMaskControl*()> mask,
              QList<model::IQSData> rows);

    /// Imports sFile; nTeil takes the characteristics that are not routed
    /// elsewhere, and the ".cal" and ".igs" files of sFolder (when not
    /// empty) become attachments of the new report.
    void run(const QString& sFile, int16_t nTeil, const QString& sFolder);

    /// An element text with each line feed and each carriage return as a
    /// blank and, when it is quoted ("'" at both ends), without its quotes.
    static QString IqsTextBereinigen(const QString& text);

    /// The copy the parser reads: a declaration, then the file's lines, each
    /// closed by CR LF. A line that begins with "<" and whose first ">" ends
    /// it stays as it is; every other line gets each "<" and ">" spelled
    /// out. The file's own declaration is one line more, so a file that
    /// brings one is not well-formed. An empty text gives an empty copy.
    static QString tempCopyText(const QString& fileText);

    /// A number with "." or "," rounded to 4 decimals and written as the
    /// shortest decimal text with "." (0.10 gives 0.1); nothing when the
    /// text is no number.
    static std::optional<QString> dezimalWert(const QString& text);

private:
    struct Characteristic;

    model::TeilBericht* teil(int16_t n) const;
    /// The mapping rows whose element name is e's, in table order.
    QList<model::IQSData> rowsNamed(const QDomElement& e) const;
    void setCurrentPart(int16_t n);
    void readCoverField(const QString& t, const model::IQSData& row);
    void IqsMerkmal(const QDomElement& element, QString& symbolLine, int16_t nTeil);
    void IqsNest(const QDomElement& element, Characteristic& c);
    QString IqsIstwert(const QDomElement& element, Characteristic& c);
    void IqsPruefmittel(const QDomElement& element);
    void send(const QString& line);

    model::ReportFileEngine& m_file;
    model::BerichtstypEngine& m_typ;
    model::IReportFileHost& m_host;
    std::function<model::IMaskControl*()> m_mask;
    QList<model::IQSData> m_rows;

    QStringList m_kopfSymbole;
    QStringList m_kopfWerte;
    QStringList m_nester;        ///< slot 0 unused; slot n: the values of nest n, each closed by ":"
    QList<int16_t> m_routed;     ///< part reports that received routed characteristics
    int m_lines = 0;             ///< characteristic lines sent
    int16_t m_current = 0;
};

}  // namespace zarp::iqs
