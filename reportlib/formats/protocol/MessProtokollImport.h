#pragma once

#include "reportlib/formats/protocol/MachineProtocolReader.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::platform {
class Prompter;
}

namespace zarp::model {
class Bericht;
class MessProtokollDefinitionen;
class BerichtstypEngine;
class IReportFileHost;
class ReportFileEngine;
class ReportFileImport;
class TeilBericht;
}  // namespace zarp::model

namespace zarp::protocol {

/// Settings of the report control that the import reads at each call.
struct ImportOptionen {
    /// Host flag 9: ".zei", ".wer", ".3dz" and ".prn" lines carry the
    /// default value-block format.
    bool formatVorgabe = false;
    /// The control's measuring-protocol types (the ".clp" reader takes its
    /// columns, search symbols and write mode from them); none: no types.
    const model::MessProtokollDefinitionen* definitionen = nullptr;
};

/// What a protocol reader class gives the merge for a ".clp", ".dfq" or
/// ".sta" file: its lines in the part report's column order, the search
/// symbols and the write mode.
struct ReaderZeilen {
    /// False when the reader could not read the file.
    bool gelesen = true;
    QStringList zeilen;
    QString suchSpalten = QStringLiteral("pos");
    QString modus = QStringLiteral("2");
    /// A ".dfq" file of several parts: only the first part's lines are here.
    bool furtherPartsLeftOut = false;
};

/// Hands a ".clp", ".dfq" or ".sta" file to its protocol reader class and
/// takes its lines. A ".clp" file without a "*.clp" type gives no lines; its
/// write modes "5" and "6" ask through prompter whether actual values are
/// replaced.
ReaderZeilen LeseMitProtokollReader(MachineFormat f, const QString& sPfad, const model::Bericht& bericht, int16_t nTeil,
                                    const QString& sSymbole, const model::MessProtokollDefinitionen* definitionen,
                                    platform::Prompter& prompter);

/// Merges the lines a protocol reader gave into the held lines of part
/// report nTeil by the reader's search symbols and write mode; a line that
/// matches none is added, except a ".clp" line in the replacing modes "1"
/// and "3" or one without any value (ten "^").
/// With tb (the part report) given, answers the ".dfq" and ".sta"
/// characteristics whose nominal value or tolerances differ from those of
/// the held line they were merged into (one text each, AbweichungVonZeile).
QStringList MergeReaderZeilen(model::ReportFileImport& imp, QStringList& gehalten, const ReaderZeilen& r, MachineFormat f, int16_t nTeil,
                              const model::TeilBericht* tb = nullptr);

/// The text that lists a characteristic of a file whose nominal value or
/// tolerances (file) differ from those of the line it goes into (held),
/// both lines in the column order of tb; empty when they agree. A value
/// the file leaves empty or 0 (not given) is not compared; an empty one of
/// the line counts as 0, and numbers are compared as numbers (a decimal
/// comma read too). The file's values are shown as the import writes them
/// (a side it leaves open empty), the line's empty ones as 0.
QString AbweichungVonZeile(const model::TeilBericht& tb, const QString& datei, const QString& gehalten);

/// The measuring-machine protocol import of the report control: reads a
/// protocol file and appends its characteristics to a part report of the
/// open report, or merges their actual values into the part report's lines.
/// A merging import works on the lines in memory and replaces the part
/// report only once the file was read, so a file that cannot be read
/// leaves the part report as it was.
class MessProtokollImport {
public:
    MessProtokollImport(model::ReportFileEngine& file, model::BerichtstypEngine& typ, model::IReportFileHost& host)
        : m_file(file), m_typ(typ), m_host(host)
    {
    }

    /// Imports the file sPfad into the part report named sTeilbericht
    /// (exact name); the kind of file comes from its extension. Tells the
    /// outcome by message: 2068 or 2080, 2066 and 2070 for an unknown part
    /// report, 2070 for a file that cannot be read, 2894 for a ".dfq" file
    /// of which only the first part was read.
    void ImportMessProtokoll(const QString& sPfad, const QString& sTeilbericht, const ImportOptionen& optionen);

    /// An imported characteristic as a line of the part report: each value
    /// at its symbol's column, values of other symbols dropped.
    static QString zeile(const model::TeilBericht& tb, const ProtocolRecord& r);

private:
    void tell(const QString& text, int icon) const;

    model::ReportFileEngine& m_file;
    model::BerichtstypEngine& m_typ;
    model::IReportFileHost& m_host;
};

}  // namespace zarp::protocol
