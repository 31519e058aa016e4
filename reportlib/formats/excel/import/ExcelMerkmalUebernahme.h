#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zarp::model {
class SchemaSyntax;
}

namespace zarp::platform::office {
class Workbook;
}

namespace zarp::excelimport {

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
};

}  // namespace zarp::excelimport
