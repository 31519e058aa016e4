#pragma once

#include "reportlib/formats/excel/BerichtSyntax.h"
#include "reportlib/formats/excel/SchemaSyntax.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::model {

/// The Excel exchange schemas of one report control: the lines of the
/// files "excelimp" and "excelexp" (or of the host) read one by one into
/// schema records (`SchemaSyntax`, positions 1, 2, ...) and report-type
/// blocks (`BerichtSyntax`, positions 1, 2, ...), and the look-ups on them.
/// The parsing state lives on between lines, so a schema left open by one
/// file goes on in the next.
class ExcelSchemaReader {
public:
    /// File names of the two schema files, beside the report library.
    static QString importDatei() { return QStringLiteral("excelimp"); }
    static QString exportDatei() { return QStringLiteral("excelexp"); }

    /// What a line did besides filling the tables.
    struct Zeilenfolge {
        enum class Problem {
            /// A ROW=, STARTZEILE=, ART= or SPERRE= line that cannot be
            /// taken (too few fields, no number, no schema yet); the line is
            /// not stored and reading goes on.
            Syntax,
            /// A VORLAGE= value that is not a plain file name of the
            /// template folder; the schema keeps no template.
            Vorlage,
        };
        QList<Problem> probleme;
        /// The line was "<KUND>" or "<ENDE>": the host feeds the lines.
        bool serverSyntax = false;
        /// The rejected VORLAGE= value, for the message.
        QString vorlage;
    };

    ExcelSchemaReader() { leeren(); }

    /// Evaluates one line (the first rule that applies handles it; all
    /// keyword tests are case-sensitive and find the keyword anywhere).
    Zeilenfolge AddZeile(const QString& zeile);

    /// Both lists back to their empty position 0, with their counters; the
    /// parsing state is kept.
    void leeren();
    /// The control's clear: the lists as by leeren() and the current
    /// schema and report-type block 0.
    void clear();

    int16_t anzSchemas() const { return int16_t(m_schemas.size() - 1); }
    int16_t anzTypBloecke() const { return int16_t(m_typBloecke.size() - 1); }
    /// The schema at position i (1 to anzSchemas()), else null.
    std::shared_ptr<SchemaSyntax> schema(int16_t i) const;
    /// The report-type block at position i (1 to anzTypBloecke()), else null.
    std::shared_ptr<BerichtSyntax> typBlock(int16_t i) const;

    /// Names of the schemas read while the mode was not "export", each
    /// followed by "^" (the import dialog's schema list).
    const QString& importSchemas() const { return m_sImportSchemas; }
    bool inSchema() const { return m_bInSchema; }
    bool schemaEnde() const { return m_bSchemaEnde; }
    bool inTypBlock() const { return m_bInTypBlock; }
    int16_t startZeile() const { return m_nStartZeile; }
    const QString& startSpalte() const { return m_sStartSpalte; }
    const QString& defaultPath() const { return m_sDefaultPath; }
    /// The symbol list of the last AUSWERTUNG= line (the evaluation summary line).
    const QString& auswertung() const { return m_sAuswertung; }
    void setAuswertung(const QString& s) { m_sAuswertung = s; }
    int16_t aktSchema() const { return m_nAktSchema; }
    void setAktSchema(int16_t n) { m_nAktSchema = n; }
    int16_t aktTypBlock() const { return m_nAktTypBlock; }
    const QString& tbSymZeile() const { return m_sTbSymZeile; }

    /// Part-report number of the entry of the block of report type
    /// berTypKey (compared in lower case with the TYP= value as written)
    /// that contains sName and a "^": the number after its first "^".
    /// Sets the symbol line of that entry; 0 when the type has a block but
    /// no such entry (symbol line empty) or has no block (symbol line kept).
    int16_t SchemaTeilberichtNr(const QString& sName, const QString& berTypKey);

    /// The export templates on offer: names as written in the schemas and
    /// their schema positions, in schema order.
    struct VorlagenAngebot {
        QStringList namen;
        QList<int16_t> positionen;
    };
    /// Export schemas whose template contains ".xlt" or ".xls" (exact
    /// case); with sWunsch only that name, at the position of the first
    /// export schema whose template is exactly sWunsch, or else at the
    /// positions of all export schemas with a template. Empty when none.
    VorlagenAngebot exportVorlagen(const QString& sWunsch) const;

    /// A template is named by a plain file name of the template folder:
    /// no folder part, no drive, not "." or "..", no control characters.
    static bool istEinfacherVorlagenName(const QString& name);

private:
    SchemaSyntax& letztesSchema();
    bool zeileLesen(const QString& zeile);
    void neuesSchema(const QString& zeile, qsizetype p);
    void neuerTypBlock(const QString& zeile);

    std::vector<std::shared_ptr<SchemaSyntax>> m_schemas;
    std::vector<std::shared_ptr<BerichtSyntax>> m_typBloecke;
    QString m_sSchemaModus;
    bool m_bInSchema = false;
    bool m_bSchemaEnde = false;
    bool m_bInTypBlock = false;
    QString m_sImportSchemas;
    int16_t m_nStartZeile = 0;
    QString m_sStartSpalte;
    QString m_sDefaultPath;
    QString m_sAuswertung;
    int16_t m_nAktSchema = 0;
    int16_t m_nAktTypBlock = 0;
    QString m_sTbSymZeile;
};

}  // namespace zarp::model
