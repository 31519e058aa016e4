/*
 * Turns the row entries of an import schema into header values and part-report lines in two
 * phases. einlesen walks the entries and lets the method for each entry's kind read cells and
 * record its results in a Plan; anwenden then carries that plan out on the report, the mask and
 * the model state. While planning, lookups ask the plan before the report, so a later entry sees
 * what an earlier one is going to write. An Abbruch or VbError raised on the way ends in einlesen,
 * which returns before anwenden. tabellenStart must run before anhaengen, because it sets the line
 * number that anhaengen uses and advances.
 */
#include "reportlib/formats/excel/import/ExcelSchemaImport.h"

#include "common/CommonState.h"
#include "common/csvSep.h"
#include "platform/office/CellAddress.h"
#include "platform/office/OfficeError.h"
#include "platform/office/Workbook.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace zarp::excelimport {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextPartMissing = 2066;  // "Part report not found."
constexpr int kTextImportError = 2070;  // "Error while importing data."
constexpr int kTextIdDiffers = 2289;
constexpr int kTextReplaceFields = 2290;
constexpr int kTextTabsBlocked = 2299;
constexpr int kTextTooManyLines = 2870;  // "The workbook holds more lines than a part report takes (%1)."

/// Samples of one row are read from at most this many cells, and not past
/// column BZ.
constexpr int kMaxProben = 50;
// By the letter arithmetic of spaltenNummer: 2 * 26 + 26 = 78.
constexpr int kLetzteProbenSpalte = 78;  // BZ

/// A stop of the import by its failure path, with the message to show.
struct Abbruch {
    QString meldung;
};

// Numbers written in schema entries pass through here, so part report, sheet, first row, count and
// check box number share the 16-bit range.
int16_t zahl16(const QString& text)
{
    return vb::CInt(vb::Val(text));
}

/// Numbers as the user's locale writes them take "." as decimal sign in
/// the report; other texts keep their commas.
QString punktZahl(const QString& v)
{
    // Only a comma changes, so the locale's number test runs only then.
    if (!v.contains(u','))
        return v;
    // The whole text must count as a number before its commas are replaced: under a decimal-comma
    // locale "1,25" becomes "1.25", while "A,B" stays as it is.
    return vb::IsNumeric(v) ? QString(v).replace(u',', u'.') : v;
}

// The whole text must be the letter; "X" with a blank beside it does not count.
bool istX(const QString& s) { return s == u"X" || s == u"x"; }

}  // namespace

/// What the import will write once every entry went through, in order,
/// and what the report then looks like to the entries after the first.
struct ExcelSchemaImport::Plan {
    // One deferred write to part report n. k is the line number and zeile its "^" text; GridZeigen
    // uses neither.
    struct Schritt {
        enum class Art { Anhaengen, Ersetzen, GridZeigen } art;
        int16_t n = 0;
        int16_t k = 0;
        QString zeile;
    };
    // Keeps the order of the entries and may hold a symbol twice; kopfNeu holds just the latest
    // value per symbol, for kopfWert to look up.
    QList<std::pair<QString, QString>> kopf;  // symbol, value
    QMap<QString, QString> kopfNeu;
    QList<Schritt> schritte;
    // Planned lines by (part report, line number). zeileVon lets them hide the report's own line
    // of that number.
    QMap<std::pair<int16_t, int16_t>, QString> zeilenNeu;
    // Highest line number planned per part report, so that naechsteZeile counts past lines the
    // report does not hold yet.
    QMap<int16_t, int16_t> hoechsteZeile;
    // Stays unset unless an entry of kind "3" ran; then anwenden leaves the shared record list
    // alone.
    std::optional<QList<std::shared_ptr<model::clsMerkmalData>>> merkmalDaten;
};

// Keeps references to all four objects, so they must outlive the importer. The plan does not exist
// until einlesen creates it, and the private helpers that read it rely on that.
ExcelSchemaImport::ExcelSchemaImport(model::Bericht& bericht, const platform::office::Workbook& mappe, IExcelImportMask& mask,
                                     platform::Prompter& prompter)
    : m_bericht(bericht), m_mappe(mappe), m_mask(mask), m_prompter(prompter)
{
}

// Defined here because unique_ptr needs the complete Plan type to delete it, and the header merely
// declares Plan.
ExcelSchemaImport::~ExcelSchemaImport() = default;

// Works from the last letter to the first. There is no zero digit, hence the n - 1: 28 gives
// remainder 1 ("B") and leaves 1, which gives "A", so the result is "AB". Zero or less gives an
// empty text.
QString ExcelSchemaImport::spaltenName(int n)
{
    QString s;
    while (n > 0) {
        const int r = (n - 1) % 26;
        s.prepend(QChar(u'A' + r));
        n = (n - 1) / 26;
    }
    return s;
}

// The reverse of spaltenName, accepting lower case too: "AB" is 1 * 26 + 2 = 28. One character
// outside A to Z makes the whole text count as no column.
int ExcelSchemaImport::spaltenNummer(const QString& letters)
{
    int n = 0;
    for (const QChar c : letters) {
        const QChar u = c.toUpper();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u.unicode() - u'A' + 1);
        // 16384 is column XFD, the last one of an Excel sheet. Testing inside the loop also keeps
        // a long text from overflowing n.
        if (n > 16384)
            return 0;
    }
    return n;
}

QString ExcelSchemaImport::probenListe(const QStringList& zellen)
{
    // offen holds the ";" of empty cells until a later value proves that they lie between values.
    // For "1.1", "", "1.3", "" the result is "1.1;;1.3;", and the last pending ";" is dropped. A
    // row of empty cells gives an empty text, which art3 takes as no samples.
    QString s, offen;
    for (const QString& v : zellen) {
        if (v.isEmpty()) {
            offen += u';';
            continue;
        }
        s += offen + punktZahl(v) + u';';
        offen.clear();
    }
    return s;
}

QString ExcelSchemaImport::nestZelle(const QStringList& probenListen)
{
    QList<QStringList> proben;
    qsizetype anzahl = 0;
    for (const QString& liste : probenListen) {
        QStringList p = liste.split(u';');
        p.removeLast();  // what follows the closing ";"
        // The longest list sets the number of samples; shorter ones are filled up with empty
        // places below.
        anzahl = std::max(anzahl, p.size());
        proben << p;
    }
    QString s = QStringLiteral("*3/") + QString::number(probenListen.size()) + u'*';
    // Turns lists per cavity into groups per sample. "1.1;;1.3;" and "2.1;2.2;" become
    // "*3/2*1.1:2.1;:2.2;1.3:;", because value(k) past the end of a list is an empty text.
    for (qsizetype k = 0; k < anzahl; ++k) {
        QStringList werte;
        for (const QStringList& p : proben)
            werte << p.value(k);
        s += werte.join(u':') + u';';
    }
    return s;
}

QString ExcelSchemaImport::zelle(int16_t blatt, const QString& adresse) const { return m_mappe.cellText(blatt, adresse); }

// Asks the plan first, so a second entry for the same symbol is compared with the value already
// planned and not with the one still in the report.
QString ExcelSchemaImport::kopfWert(const QString& sym) const
{
    const auto it = m_plan->kopfNeu.constFind(sym);
    return it != m_plan->kopfNeu.constEnd() ? *it : m_bericht.zrpZarp()->VariSym(sym);
}

// Ends the import when the part report is missing. anwenden runs outside the try block of einlesen
// but meets no new number here: each planned step carries an n that tabellenStart has already
// looked up.
model::TeilBericht& ExcelSchemaImport::teilBericht(int16_t n) const
{
    model::TeilBericht* tb = m_bericht.zrpZarp() ? m_bericht.zrpZarp()->teilBericht(n) : nullptr;
    if (!tb)
        throw Abbruch{ResText(kTextPartMissing)};
    return *tb;
}

// An empty result means that line k exists neither in the plan nor in the report; art1 decides by
// it between appending and replacing.
QString ExcelSchemaImport::zeileVon(int16_t n, int16_t k) const
{
    const auto it = m_plan->zeilenNeu.constFind({n, k});
    if (it != m_plan->zeilenNeu.constEnd())
        return *it;
    const model::TeilBericht& tb = teilBericht(n);
    return k >= 1 && k <= tb.anzmerk() ? tb.MerkStr(k) : QString();
}

int16_t ExcelSchemaImport::naechsteZeile(int16_t n) const
{
    // With 4 lines in the report and lines up to 7 planned, the next one is 8. Counting the report
    // alone would give two table entries for one part report the same numbers.
    return int16_t(std::max(teilBericht(n).anzmerk(), m_plan->hoechsteZeile.value(n, 0)) + 1);
}

// Plans zeile as line m_nZeile of part report n and moves on by one; n must be the part report of
// the last tabellenStart. Line kMaxLines itself is still accepted. As the open-ended loops of art1
// and art2 append once per row, this limit also ends them.
void ExcelSchemaImport::anhaengen(int16_t n, const QString& zeile)
{
    if (m_nZeile > model::TeilBericht::kMaxLines)
        throw Abbruch{ResText(kTextTooManyLines).arg(model::TeilBericht::kMaxLines)};
    m_plan->schritte << Plan::Schritt{Plan::Schritt::Art::Anhaengen, n, m_nZeile, zeile};
    m_plan->zeilenNeu[{n, m_nZeile}] = zeile;
    m_plan->hoechsteZeile[n] = std::max(m_plan->hoechsteZeile.value(n, 0), m_nZeile);
    ++m_nZeile;
}

ExcelImportErgebnis ExcelSchemaImport::einlesen(const model::SchemaSyntax& schemaIn)
{
    // Plan, question and box offset start afresh with each run, so neither a "yes" nor a check box
    // position carries over from an earlier workbook.
    m_plan = std::make_unique<Plan>();
    m_bGefragt = false;
    m_nKastenVersatz = 0;
    ExcelImportErgebnis e;
    // The loop moves the schema's row and kind cursors, so it works on a copy and leaves the
    // caller's object untouched.
    model::SchemaSyntax schema = schemaIn;
    try {
        for (int16_t i = 0; i <= schema.uboundTransArrayRow(); ++i) {
            schema.rowindex = schema.artindex = i;
            // The added ":" always leaves one empty part at the end. "a:b:c" gives four parts, so
            // p.size() - 1 is the number of real parts, which is what the length tests in the
            // entry methods count.
            const QStringList p = (schema.TransArrayRow() + u':').split(u':');
            const QString art = schema.TransArrayArt();
            if (art.isEmpty())
                kopfEintrag(p);
            else if (art == u"1")
                art1(p);
            else if (art == u"2")
                art2(p);
            else if (art == u"3")
                art3(p);
        }
    } catch (const Abbruch& a) {
        // Returning here leaves the plan unapplied, with ok still false and the line numbers in
        // the result still 0.
        e.meldung = a.meldung;
        return e;
    } catch (const vb::VbError& err) {
        e.meldung = err.description();
        return e;
    }
    anwenden();
    e.ok = true;
    e.teilbericht = m_nTeilbericht;
    e.zeile = m_nZeile;
    return e;
}

// Carries out the plan in the order it was made, which keeps appended lines in sequence in both
// report and grid. Each value goes to the report first and then to the mask.
void ExcelSchemaImport::anwenden()
{
    auto& zarp = *m_bericht.zrpZarp();
    for (const auto& [sym, wert] : m_plan->kopf) {
        zarp.SetVariSym(wert, sym, 0);
        m_mask.SetFeldNoFocus(sym, wert);
    }
    for (const Plan::Schritt& s : m_plan->schritte) {
        switch (s.art) {
        case Plan::Schritt::Art::Anhaengen:
            teilBericht(s.n).AddMerkStr(s.k, s.zeile);
            m_mask.AddScroll(s.n, s.zeile);
            break;
        case Plan::Schritt::Art::Ersetzen:
            // The report takes appended and replaced lines by the same call with a line number;
            // just the mask tells the two apart.
            teilBericht(s.n).AddMerkStr(s.k, s.zeile);
            m_mask.SetScrollRow(s.n, s.zeile, s.k);
            break;
        case Plan::Schritt::Art::GridZeigen: m_mask.GridEnable(s.n, true); break;
        }
    }
    if (m_plan->merkmalDaten)
        model::modelState().MerkmalDaten = *m_plan->merkmalDaten;
}

// Handles an entry of symbol, cell or rectangle, and sheet; one with fewer than three parts is
// skipped. The lock test comes before anything is read, so a locked field ends the import even if
// its value would not change.
void ExcelSchemaImport::kopfEintrag(const QStringList& p)
{
    if (p.size() - 1 < 3)
        return;
    const QString sym = p[0].mid(4);
    const QString adresse = p[1];
    const int16_t blatt = zahl16(p[2]);
    if (m_mask.CheckBlockFelder(sym))
        throw Abbruch{ResText(kTextTabsBlocked)};
    // The id is compared and never written. The texts must match exactly, and a difference ends
    // the import with both ids in the message.
    if (sym == u"ID") {
        const QString wert = zelle(blatt, adresse);
        if (wert != m_bericht.Id())
            throw Abbruch{ResText(kTextIdDiffers) + QStringLiteral("\r\n") + m_bericht.Id() + QStringLiteral(" != ") + wert};
        return;
    }
    QString wert;
    // Without an "X" the planned value is empty, so an unticked rectangle clears the field.
    if (adresse.left(9) == u"Rectangle") {
        // A marked rectangle is a ticked box: it is taken without asking.
        wert = istX(m_mappe.shapeText(blatt, adresse)) ? QStringLiteral("ja") : QString();
    } else {
        wert = zelle(blatt, adresse);
        // An unchanged value plans nothing and raises no question, so importing the same cover
        // cells again does not ask.
        if (wert == kopfWert(sym))
            return;
        // Asked at the first differing cell; a "yes" covers the remaining header entries of this
        // run, any other answer ends the whole import.
        if (!m_bGefragt) {
            if (m_prompter.message(ResText(kTextReplaceFields), common::commonState().AppTitle, Prompter::Buttons::YesNo,
                                   Prompter::Icon::Question)
                != Prompter::Yes)
                throw Abbruch{ResText(kTextImportError)};
            m_bGefragt = true;
        }
    }
    m_plan->kopf << std::pair{sym, wert};
    m_plan->kopfNeu[sym] = wert;
}

// Reads the head shared by the table kinds: part report, sheet, row count and first row. Also
// makes that part report the current one for anhaengen and for the result of einlesen.
void ExcelSchemaImport::tabellenStart(const QStringList& p, int16_t& n, int16_t& blatt, QString& anzahl, int16_t& ersteZeile)
{
    // The entry methods skip an entry of one part without a word; one with two or three parts gets
    // as far as this and ends the import.
    if (p.size() - 1 < 4)
        throw vb::VbError::subscript();  // a needed part of the entry is missing
    n = zahl16(p[0].mid(4));
    blatt = zahl16(p[1]);
    anzahl = p[2];
    ersteZeile = zahl16(p[3]);
    // Called just for its check, so that a missing part report stops the entry before any cell is
    // read.
    teilBericht(n);
    m_nTeilbericht = n;
    m_nZeile = naechsteZeile(n);
}

void ExcelSchemaImport::art1(const QStringList& p)
{
    if (p.size() - 1 < 2)
        return;
    if (m_mask.CheckBlockFelder(QString::number(zahl16(p[0].mid(4)))))
        throw Abbruch{ResText(kTextTabsBlocked)};
    int16_t n = 0, blatt = 0, erste = 0;
    QString anzahlText;
    tabellenStart(p, n, blatt, anzahlText, erste);
    // Takes the parts after the four of the head, without the empty last one: seven parts in p
    // leave 7 - 5 = 2 columns.
    const QStringList spalten = p.mid(4, p.size() - 5);
    const int16_t anzahl = zahl16(anzahlText);
    // A whole row is read at once when every entry is plain column letters;
    // anything else (and a row outside the sheet) is addressed cell by cell,
    // which reports it in the schema's own spelling.
    QList<int> nummern;
    // Adding "1" tests for bare letters: "B" becomes "B1" in row 1, whereas "B2" becomes "B21" in
    // row 21 and is refused. One refused entry empties nummern, and the differing sizes then send
    // zeilenWerte down the cell-by-cell path.
    for (const QString& s : spalten) {
        const auto a = platform::office::CellAddress::parse(QString(s + u'1'));
        if (!a || a->row != 1) {
            nummern.clear();
            break;
        }
        nummern << a->column;
    }
    const auto zeilenWerte = [&](int zeile) {
        if (nummern.size() == spalten.size() && zeile >= 1 && zeile <= platform::office::CellAddress::kMaxRow)
            return m_mappe.rowTexts(blatt, zeile, nummern);
        QStringList werte;
        for (const QString& s : spalten)
            werte << zelle(blatt, s + QString::number(zeile));
        return werte;
    };
    if (anzahl == -1) {
        // The first row without a value in the listed columns ends the table, so rows below a gap
        // are not read. Each column adds its "^" even when empty, which keeps later values in
        // their places.
        for (int zeile = erste;; ++zeile) {
            QString line;
            bool wert = false;
            for (const QString& w : zeilenWerte(zeile)) {
                const QString v = punktZahl(w);
                wert = wert || !v.isEmpty();
                line += v;
                line += u'^';
            }
            if (!wert)
                break;
            anhaengen(n, line);
        }
    } else {
        for (int16_t k = 1; k <= anzahl; ++k) {
            const int zeile = erste + k - 1;
            QString line;
            for (const QString& w : zeilenWerte(zeile)) {
                line += w;
                line += u'^';
            }
            // Equal lines plan no step, so neither report nor grid is touched for them.
            const QString alt = zeileVon(n, k);
            if (alt == line)
                continue;
            const auto art = alt.isEmpty() ? Plan::Schritt::Art::Anhaengen : Plan::Schritt::Art::Ersetzen;
            m_plan->schritte << Plan::Schritt{art, n, k, line};
            m_plan->zeilenNeu[{n, k}] = line;
            m_plan->hoechsteZeile[n] = std::max(m_plan->hoechsteZeile.value(n, 0), k);
        }
    }
    m_plan->schritte << Plan::Schritt{Plan::Schritt::Art::GridZeigen, n, 0, {}};
}

// Plans tables whose columns are described by "$" parts: symbol, column letters, kind, box number,
// marker. Values are placed by the symbol's position in the part report, so the order of columns
// in the schema need not match it.
void ExcelSchemaImport::art2(const QStringList& p)
{
    if (p.size() - 1 < 2)
        return;
    if (m_mask.CheckBlockFelder(QString::number(zahl16(p[0].mid(4)))))
        throw Abbruch{ResText(kTextTabsBlocked)};
    int16_t n = 0, blatt = 0, erste = 0;
    QString anzahl;
    tabellenStart(p, n, blatt, anzahl, erste);
    const QStringList spalten = p.mid(4, p.size() - 5);
    const model::TeilBericht& tb = teilBericht(n);
    if (anzahl == u"max" || zahl16(anzahl) == -1) {
        for (int zeile = erste;; ++zeile) {
            common::csvSep liste;
            bool wert = false;
            for (const QString& beschreibung : spalten) {
                const QStringList d = beschreibung.split(u'$');
                const QString adresse = d.value(1) + QString::number(zeile);
                QString v;
                // A description without a box number is an ordinary cell. Otherwise kind "4" looks
                // for an "X" in the cell, while "1" and "Rectangle" look for a named box.
                if (d.size() < 4) {
                    v = zelle(blatt, adresse);
                } else if (d[2] == u"1" || d[2] == u"Rectangle" || d[2] == u"4") {
                    bool an = false;
                    if (d[2] == u"4") {
                        an = istX(zelle(blatt, adresse));
                    } else {
                        // Boxes are found by number, not by row. The offset grows by 2 per row
                        // taken: box 7 in the schema is 7 on the first row, 9 on the second and 11
                        // on the third.
                        const QString name = QStringLiteral("Kontrollk\u00e4stchen ") + QString::number(zahl16(d[3]) + m_nKastenVersatz);
                        an = kastenAngekreuzt(blatt, name);
                    }
                    const QString marke = d.value(4);
                    // A ticked box gives the report text for its marker; an unticked one or an
                    // unknown marker gives nothing and so does not keep the table going.
                    v = !an ? QString()
                            : marke == u"is_ok"  ? common::reportText(model::TeilBericht::kTextInOrder)
                            : marke == u"is_nok" ? common::reportText(model::TeilBericht::kTextNotInOrder)
                                                 : QString();
                } else {
                    v = zelle(blatt, adresse);
                }
                if (v.isEmpty())
                    continue;
                wert = true;
                v = punktZahl(v);
                // Columns may share a symbol, such as an is_ok and an is_nok box: the first one
                // with a value fills the field and later ones leave it. A value whose symbol the
                // part report lacks is not stored but still counts as content of the row.
                const int16_t pos = tb.SymPosi(d.value(0));
                if (pos >= 0 && liste.varis(pos).isEmpty())
                    liste.setVaris(pos, v);
            }
            if (!wert)
                break;
            anhaengen(n, liste.quellstring());
            // Moved on after a row was taken, and not reset between table entries, so a second
            // table of kind "2" in the same run continues with the following boxes.
            m_nKastenVersatz = int16_t(m_nKastenVersatz + 2);
        }
    }
    m_plan->schritte << Plan::Schritt{Plan::Schritt::Art::GridZeigen, n, 0, {}};
}

bool ExcelSchemaImport::kastenAngekreuzt(int16_t blatt, const QString& name) const
{
    // A form check box reports its state; a rectangle drawn in its place
    // counts as ticked when it holds an "X".
    try {
        return m_mappe.checkBox(blatt, name) == platform::office::CheckState::Checked;
    } catch (const platform::office::OfficeError& e) {
        // Just a missing check box leads on to the rectangle; any other workbook error is passed
        // on and not taken for an unticked box.
        if (e.reason() != platform::office::OfficeError::Reason::NoSuchShape)
            throw;
    }
    return istX(m_mappe.shapeText(blatt, name));
}

// Plans a characteristic table in two passes: rows become records first, then neighbouring records
// with the same position number become one line. The records themselves are planned as the new
// shared list.
void ExcelSchemaImport::art3(const QStringList& p)
{
    if (p.size() - 1 < 2)
        return;
    int16_t n = 0, blatt = 0, erste = 0;
    QString anzahl;
    tabellenStart(p, n, blatt, anzahl, erste);
    const QStringList spalten = p.mid(4, p.size() - 5);
    const model::TeilBericht& tb = teilBericht(n);
    QList<std::shared_ptr<model::clsMerkmalData>> records;
    if (anzahl == u"max" || zahl16(anzahl) == -1) {
        // Pass 1: one record per row, up to and with the first row without values.
        for (int zeile = erste;; ++zeile) {
            auto r = std::make_shared<model::clsMerkmalData>();
            bool wert = false;
            for (const QString& beschreibung : spalten) {
                const QStringList d = beschreibung.split(u'$');
                if (d.size() < 2)
                    throw vb::VbError::subscript();  // a column without its letters
                const QString& sym = d[0];
                if (sym == u"ist1") {
                    const int start = spaltenNummer(d[1]);
                    QStringList zellen;
                    // Ends at whichever limit comes first: from column D (4) the 50 cells reach BA
                    // (53), from BX (76) just three are left up to BZ. Letters that spaltenNummer
                    // refuses give 0 and so no cells.
                    for (int c = start; c > 0 && c <= kLetzteProbenSpalte && zellen.size() < kMaxProben; ++c)
                        zellen << zelle(blatt, spaltenName(c) + QString::number(zeile));
                    const QString s = probenListe(zellen);
                    wert = wert || !s.isEmpty();
                    if (!s.isEmpty())
                        r->Istwert = s;
                    continue;
                }
                const QString v = punktZahl(zelle(blatt, d[1] + QString::number(zeile)));
                // Counts before the symbol is looked at, so a value under a symbol not listed
                // below still keeps the table going.
                wert = wert || !v.isEmpty();
                if (sym == u"pos")
                    r->nr = v;
                else if (sym == u"spezifikation")
                    r->Bemerkung = v;
                else if (sym == u"merkbez")
                    r->Bezeichnung = v;
                else if (sym == u"sollwert")
                    r->sollwert = v;
                else if (sym == u"ot")
                    r->ot = v;
                else if (sym == u"ut")
                    r->ut = v;
                else if (sym == u"mass")
                    r->Einheit = v;
                else if (sym == u"cavitynr")
                    r->NestNr = v;
            }
            // Stored before the test for the end, so the list closes with an empty record that
            // pass 2 needs as its stop.
            records << r;
            if (!wert)
                break;
        }
        // Pass 2: consecutive records with one position number are the
        // cavities of one characteristic. The empty record of the closing
        // row ends the last group; a group of empty position numbers that
        // reaches it is never closed and writes no line.
        const qsizetype ende = records.size() - 1;
        const int16_t ist1 = tb.SymPosi(QStringLiteral("ist1"));
        // b and e enclose one group. For position numbers 1, 1, 2 and the empty closing record,
        // ende is 3: the first group is records 0 and 1, the second is record 2, and the loop
        // stops at 3.
        for (qsizetype b = 0; b < ende;) {
            qsizetype e = b + 1;
            while (e <= ende && records[e]->nr == records[b]->nr)
                ++e;
            if (e > ende)
                break;
            // The first record of a group supplies the descriptive fields; from the other cavities
            // just the samples are used.
            const model::clsMerkmalData& r = *records[b];
            common::csvSep liste;
            const std::pair<const char16_t*, const QString*> felder[] = {
                {u"pos", &r.nr},     {u"spezifikation", &r.Bemerkung}, {u"merkbez", &r.Bezeichnung}, {u"sollwert", &r.sollwert},
                {u"ot", &r.ot},      {u"ut", &r.ut},                   {u"mass", &r.Einheit},
            };
            for (const auto& [sym, wert] : felder) {
                const int16_t pos = tb.SymPosi(QString::fromUtf16(sym));
                if (pos >= 0 && !wert->isEmpty())
                    liste.setVaris(pos, *wert);
            }
            if (ist1 >= 0) {
                QString ist;
                if (e - b == 1) {
                    // Drops the closing ";": "1.1;1.2;" becomes "1.1;1.2". Without samples the
                    // length is -1, for which left returns the whole, here empty, text.
                    ist = r.Istwert.left(r.Istwert.size() - 1);
                } else {
                    // Cavities are numbered by the order of their rows; NestNr stays in the record
                    // and is not consulted here.
                    QStringList listen;
                    for (qsizetype c = b; c < e; ++c)
                        listen << records[c]->Istwert;
                    ist = nestZelle(listen);
                }
                if (!ist.isEmpty())
                    liste.setVaris(ist1, ist);
            }
            anhaengen(n, liste.quellstring());
            b = e;
        }
    }
    records << nullptr;  // the spare entry every record list ends with
    // Replaces the list of an earlier kind "3" entry, so the last such entry of the schema decides
    // what anwenden stores.
    m_plan->merkmalDaten = records;
    m_plan->schritte << Plan::Schritt{Plan::Schritt::Art::GridZeigen, n, 0, {}};
}

}  // namespace zarp::excelimport
