#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace zarp::model {
class ExcelSchemaReader;
class SchemaSyntax;
}

namespace zarp::platform::office {
class Workbook;
}

namespace zarp::excelimport {

/// What the take-over needs of the open report: the part reports' lines,
/// the report file the new lines go to, and the progress shown.
class IMerkmalUebernahmeHost {
public:
    virtual ~IMerkmalUebernahmeHost() = default;
    /// The number of lines of part report n; none when the report has no
    /// part report n.
    virtual std::optional<int16_t> merkmale(int16_t n) const = 0;
    /// Hands the report-file line `zeile` ("MERK=...") on as line nZeile of
    /// part report n.
    virtual void merkmalSenden(int16_t n, int16_t nZeile, const QString& zeile) = 0;
    /// nWert of nMax check-list rows gone through.
    virtual void fortschritt(int nMax, int nWert) = 0;
};

/// The characteristic take-over from a workbook by an import schema: the
/// rows of the first worksheet listed for the check list, and each accepted
/// row turned into a characteristic line of the part report the schema's
/// MAP= entries name.
///
/// The schema's ROW= entries have the form "ROW=<column letters>:<header>"
/// with a display and a transfer flag; MAP= entries are
/// "<any>^<key>^<replacement>^<part report>".
class ExcelMerkmalUebernahme {
public:
    /// One column of the check list: header and width in twips.
    struct Spalte {
        QString kopf;
        int breite = 0;
    };
    /// One workbook row: the texts of the visible columns and its value
    /// line (every ROW= entry's value followed by "^", empty for entries
    /// that are not transferred).
    struct Zeile {
        QStringList texte;
        QString tag;
        /// Ticked in the check list; only ticked rows are taken over.
        bool gewaehlt = true;
    };
    struct Liste {
        QList<Spalte> spalten;
        QList<Zeile> zeilen;
    };

    /// The columns for the schema: a hidden first one, then one per entry
    /// shown and transferred, headed by the text after the entry's first
    /// ":" and as wide as `breite` measures that header followed by "XXXXX".
    static QList<Spalte> spalten(const model::SchemaSyntax& schema, const std::function<int(const QString&)>& breite);

    /// Reads the first worksheet from row nStartZeile down, while the cell
    /// of column sStartSpalte is not empty. Throws the workbook's error when
    /// a cell cannot be read.
    static QList<Zeile> zeilen(const model::SchemaSyntax& schema, const platform::office::Workbook& mappe, int nStartZeile,
                               const QString& sStartSpalte);

    /// The column letters of a ROW= entry: the text between "ROW=" and the
    /// first ":", none when that ":" comes before the sixth character.
    static QString spaltenBuchstaben(const QString& sRow);

    /// The MAP= entry for a row's second value: its replacement value and
    /// part-report name; nothing found when no entry has that key.
    struct Zuordnung {
        bool gefunden = false;
        QString ersatz;
        QString teilbericht;
    };
    static Zuordnung zuordnung(const model::SchemaSyntax& schema, const QString& sSchluessel);

    /// The characteristic line (in the schema's column symbol order) of a
    /// row's value line: every value with "," made "." except the eighth,
    /// the number of cavities (empty counts as 1), which becomes a closing
    /// "*3/<n>*" field for 1 to 199 cavities; the second value replaced by
    /// sErsatz.
    static QString zeile(const QString& sTag, const QString& sErsatz);

    /// How a take-over ended.
    struct Ergebnis {
        enum class Ende {
            Uebernommen,
            /// The report has no part report of the name in `teilbericht`.
            TeilberichtFehlt,
            /// The report type's block gives the part report no symbol line.
            KeineSymbole,
            /// Handing a line on failed.
            Fehler,
        };
        Ende ende = Ende::Uebernommen;
        QString teilbericht;
        /// The part reports that got lines, also when a later row stopped.
        std::set<int16_t> gefuellt;
    };

    /// Appends each ticked row as a characteristic line to the part report
    /// its MAP= entry names (a row whose key no entry knows goes where the
    /// row before went), found in the block of report type sBerichtstyp of
    /// `schemata`, in that block's symbol order after the part report's
    /// lines. Stops at the first row whose part report or symbol line is
    /// missing; the lines handed on before stay.
    static Ergebnis uebernehmen(const model::SchemaSyntax& schema, model::ExcelSchemaReader& schemata, const QString& sBerichtstyp,
                                const QList<Zeile>& zeilen, IMerkmalUebernahmeHost& host);
};

}  // namespace zarp::excelimport
