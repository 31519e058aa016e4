/*
 * Reads rows of a workbook for the user to choose from and appends the chosen ones as "MERK="
 * lines to part reports. zeilen stores each row as display texts and as a "^"-separated tag;
 * uebernehmen takes the ticked rows, finds their part report through the schema's map, and has
 * zeile rewrite the tag before it goes to the host. What holds this together is the tag's field
 * order: field i belongs to ROW entry i, field 1 is the map key and field 7 the number of
 * cavities.
 */
#include "reportlib/formats/excel/import/ExcelMerkmalUebernahme.h"

#include "platform/office/Workbook.h"
#include "platform/vb/Conversions.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/model/ReportFileEngine.h"

#include <cmath>
#include <exception>

namespace zarp::excelimport {

namespace {

/// The ROW= entries of a schema with their display and transfer flags
/// (the flags of entry i stand at position i + 1).
struct RowEintrag {
    QString row;
    bool anzeige = false;
    bool uebernahme = false;
};

// Works on a copy because reading moves the index members. Where the flag arrays are shorter than
// the ROW list, the bound is tested first and the missing flag counts as not set.
QList<RowEintrag> rowEintraege(const model::SchemaSyntax& schema)
{
    model::SchemaSyntax s = schema;
    QList<RowEintrag> liste;
    for (int16_t i = 0; i <= s.uboundTransArrayRow(); ++i) {
        s.rowindex = i;
        s.anzeigeindex = int16_t(i + 1);
        s.uebernahmeindex = int16_t(i + 1);
        const QString row = s.TransArrayRow();
        // A schema without ROW= lines keeps one empty entry.
        if (row.isEmpty() && s.uboundTransArrayRow() == 0)
            break;
        liste.append({row, i + 1 <= s.uboundTransArrayAnzeige() && s.TransArrayAnzeige() == 1,
                      i + 1 <= s.uboundTransArrayUebernahme() && s.TransArrayUebernahme() == 1});
    }
    return liste;
}

// "ROW=B:Nominal" gives "Nominal"; a text without a colon is returned whole.
QString rowKopf(const QString& row)
{
    const qsizetype p = row.indexOf(u':');
    return p < 0 ? row : row.mid(p + 1);
}

/// The index of the number of cavities in a value line.
constexpr int kNester = 7;

}  // namespace

// "ROW=AB:Nominal" has its colon at 6 and gives "AB". A position below 5 means no colon or no
// letters, and the result is empty.
QString ExcelMerkmalUebernahme::spaltenBuchstaben(const QString& sRow)
{
    const qsizetype p = sRow.indexOf(u':');
    return p < 5 ? QString() : sRow.mid(4, p - 4);
}

QList<ExcelMerkmalUebernahme::Spalte> ExcelMerkmalUebernahme::spalten(const model::SchemaSyntax& schema,
                                                                     const std::function<int(const QString&)>& breite)
{
    // The list starts with an unnamed column of width 0, so text i of a Zeile belongs to column i
    // + 1. This holds because zeilen picks its texts by the same two flags.
    QList<Spalte> s{{QString(), 0}};
    for (const RowEintrag& e : rowEintraege(schema))
        if (e.anzeige && e.uebernahme) {
            const QString k = rowKopf(e.row);
            // The width is measured with five extra characters as margin; without a measuring
            // function it is 0.
            s.append({k, breite ? breite(k + QStringLiteral("XXXXX")) : 0});
        }
    return s;
}

QList<ExcelMerkmalUebernahme::Zeile> ExcelMerkmalUebernahme::zeilen(const model::SchemaSyntax& schema, const platform::office::Workbook& mappe,
                                                                   int nStartZeile, const QString& sStartSpalte)
{
    QList<Zeile> liste;
    if (nStartZeile < 1 || sStartSpalte.isEmpty())
        return liste;
    const int blatt = mappe.worksheetPosition(1);
    const QList<RowEintrag> alle = rowEintraege(schema);
    for (int r = nStartZeile;; ++r) {
        // The first empty cell in the start column ends the list, so rows below a gap are not
        // read.
        if (mappe.cellText(blatt, sStartSpalte + QString::number(r)).isEmpty())
            break;
        Zeile z;
        for (const RowEintrag& e : alle) {
            if (e.uebernahme) {
                const QString spalte = spaltenBuchstaben(e.row);
                const QString wert = spalte.isEmpty() ? QString() : mappe.cellText(blatt, spalte + QString::number(r));
                z.tag += wert + u'^';
                if (e.anzeige)
                    z.texte << wert;
            } else {
                // Entries without transfer still get their "^"; otherwise the later fields would
                // move up and the fixed positions 1 and 7 would hit the wrong values.
                z.tag += u'^';
            }
        }
        liste.append(z);
    }
    return liste;
}

// The key is field 1 of a map line and must match exactly; the first match wins. Fields 2 and 3
// are returned, as empty texts where the line is too short.
ExcelMerkmalUebernahme::Zuordnung ExcelMerkmalUebernahme::zuordnung(const model::SchemaSyntax& schema, const QString& sSchluessel)
{
    model::SchemaSyntax s = schema;
    for (int16_t i = 0; i <= s.uboundTransArrayMap(); ++i) {
        s.mapindex = i;
        const QStringList f = s.TransArrayMap().split(u'^');
        if (f.size() > 1 && f.at(1) == sSchluessel)
            return {true, f.value(2), f.value(3)};
    }
    return {};
}

// "a^K^1,5^" with the replacement "D" becomes "a^D^1.5^". The decimal comma is changed in the
// copied fields, not in the replacement.
QString ExcelMerkmalUebernahme::zeile(const QString& sTag, const QString& sErsatz)
{
    QStringList werte = sTag.split(u'^');
    werte.removeLast();  // the empty text after the closing "^"
    QString z;
    for (int i = 0; i < werte.size(); ++i) {
        // The number of cavities is left out at its place and comes back at the end of the line in
        // another form.
        if (i == kNester)
            continue;
        z += (i == 1 ? sErsatz : QString(werte.at(i)).replace(u',', u'.')) + u'^';
    }
    if (werte.size() > kNester) {
        const QString n = werte.at(kNester);
        // An empty field counts as 1. "4" adds "*3/4*^" and "2.6" is rounded to 3, while "0" or
        // "200" adds nothing.
        const double nester = n.isEmpty() ? 1 : std::round(vb::Val(n));
        if (nester >= 1 && nester <= 199)
            z += QStringLiteral("*3/%1*^").arg(qint64(nester));
    }
    return z;
}

// Works through the ticked rows in order and stops at the first one that has no part report or no
// symbols. Lines sent before that stay with the host, and e.gefuellt names their part reports.
ExcelMerkmalUebernahme::Ergebnis ExcelMerkmalUebernahme::uebernehmen(const model::SchemaSyntax& schema, model::ExcelSchemaReader& schemata,
                                                                     const QString& sBerichtstyp, const QList<Zeile>& zeilen,
                                                                     IMerkmalUebernahmeHost& host)
{
    Ergebnis e;
    const int anzahl = int(zeilen.size());
    try {
        host.fortschritt(anzahl, 0);
        QString teilName;
        for (int i = 0; i < anzahl; ++i) {
            const Zeile& zeile = zeilen.at(i);
            if (!zeile.gewaehlt)
                continue;
            // Progress counts positions in the whole list, not ticked rows, so it can jump.
            host.fortschritt(anzahl, i + 1);
            const Zuordnung z = zuordnung(schema, zeile.tag.section(u'^', 1, 1));
            // A row without map entry keeps the name found for an earlier row and so follows it
            // into the same part report.
            if (z.gefunden)
                teilName = z.teilbericht;
            // An empty name would match the first entry of the type's block:
            // a first row without map entry has no part report.
            const int16_t n = teilName.isEmpty() ? int16_t(0) : schemata.SchemaTeilberichtNr(teilName, sBerichtstyp);
            // No number from the schema and no count from the host end the run in the same way.
            const std::optional<int16_t> merkmale = n >= 1 ? host.merkmale(n) : std::nullopt;
            if (!merkmale) {
                e.ende = Ergebnis::Ende::TeilberichtFehlt;
                e.teilbericht = teilName;
                return e;
            }
            // The call names no part report, so it depends on the reader's state; keep it behind
            // this row's look-up.
            const QString symbole = schemata.tbSymZeile();
            if (symbole.isEmpty()) {
                e.ende = Ergebnis::Ende::KeineSymbole;
                return e;
            }
            // New lines follow the part report's lines; nothing is replaced.
            host.merkmalSenden(n, int16_t(*merkmale + 1),
                               QStringLiteral("MERK=") + model::ReportFileEngine::MapSymOrder(ExcelMerkmalUebernahme::zeile(zeile.tag, z.ersatz), symbole));
            // Entered after sending, so a part report whose line failed with an exception is not
            // added for that line.
            e.gefuellt.insert(n);
        }
    } catch (const std::exception&) {
        // The exception ends here and the caller sees only the state; what was sent and noted
        // before it is kept.
        e.ende = Ergebnis::Ende::Fehler;
    }
    return e;
}

}  // namespace zarp::excelimport
