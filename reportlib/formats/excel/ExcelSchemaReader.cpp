/*
 * Turns the text lines of exchange schemas into tables and answers look-ups on them. AddZeile
 * takes one line at a time and tries its rules in a fixed order; flags left by earlier lines
 * decide which rules apply, so lines must come in file order. NAME= appends a schema and TYP= a
 * report-type block, and later lines fill the last one through its index fields, which serve as
 * append positions. Position 0 of both lists is a null placeholder, so real entries count from 1.
 * SchemaTeilberichtNr and exportVorlagen then search the filled lists.
 */
#include "reportlib/formats/excel/ExcelSchemaReader.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <limits>
#include <optional>

namespace zarp::model {

namespace {

// Upper bound for list positions and table indexes alike, since both are handed out as int16_t.
constexpr int16_t kMax16 = std::numeric_limits<int16_t>::max();

/// A whole number as the tables keep it: halves to even, and nothing when
/// the value does not fit 16 bits.
std::optional<int16_t> ganzzahl16(double v)
{
    const double r = vb::roundHalfEven(v);
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and yields nothing.
    if (r < std::numeric_limits<int16_t>::min() || r > kMax16)
        return std::nullopt;
    return int16_t(r);
}

/// The text after the keyword, wherever the keyword stands.
QString nachSchluessel(const QString& zeile, QLatin1StringView schluessel)
{
    // Callers must have found the keyword already; a failed search would give -1 and cut at a
    // wrong place. "ART=2" gives 0 + 4 and so "2".
    return zeile.mid(zeile.indexOf(schluessel) + schluessel.size());
}

}  // namespace

void ExcelSchemaReader::leeren()
{
    // One null entry keeps position 0 occupied, so the first push_back lands at 1 and anzSchemas()
    // can subtract one.
    m_schemas.assign(1, nullptr);
    m_typBloecke.assign(1, nullptr);
}

void ExcelSchemaReader::clear()
{
    leeren();
    m_nAktSchema = 0;
    m_nAktTypBlock = 0;
}

std::shared_ptr<SchemaSyntax> ExcelSchemaReader::schema(int16_t i) const
{
    // The test for i >= 1 comes before the cast, because a negative i would turn into a huge
    // size_t. Position 0 yields null like any position past the end.
    return i >= 1 && size_t(i) < m_schemas.size() ? m_schemas[size_t(i)] : nullptr;
}

std::shared_ptr<BerichtSyntax> ExcelSchemaReader::typBlock(int16_t i) const
{
    return i >= 1 && size_t(i) < m_typBloecke.size() ? m_typBloecke[size_t(i)] : nullptr;
}

// Needs a schema added by a NAME= line, as the back of a freshly emptied list is the null
// placeholder.
SchemaSyntax& ExcelSchemaReader::letztesSchema() { return *m_schemas.back(); }

// Starts a schema at the NAME= found at p and makes it the target of the following lines. A schema
// still open needs no END first; it just stops being the last one. The type is the current mode,
// which is empty until an <IMPORT> or <EXPORT> line has set it.
void ExcelSchemaReader::neuesSchema(const QString& zeile, qsizetype p)
{
    auto s = std::make_shared<SchemaSyntax>();
    s->m_sType = m_sSchemaModus;
    s->m_sName = zeile.mid(p + 5);
    // The import dialog lists the names as the line has them from its 6th
    // character on, also for a NAME= further right.
    if (m_sSchemaModus != u"export")
        m_sImportSchemas += zeile.mid(5) + u'^';
    m_schemas.push_back(std::move(s));
    m_bInSchema = true;
}

void ExcelSchemaReader::neuerTypBlock(const QString& zeile)
{
    // The type goes in as the first entry of the part-report table, where SchemaTeilberichtNr
    // reads it back at position 0; its search for part reports then begins at 1.
    auto b = std::make_shared<BerichtSyntax>();
    b->redimTransArrayBericht();
    b->setTransArrayBericht(zeile.mid(4));
    ++b->berichtindex;
    // The symbol lines start at 1 as well, in step with the part reports.
    ++b->tbsymindex;
    m_typBloecke.push_back(std::move(b));
    m_bInTypBlock = true;
}

// Splits a ROW= line and appends it to the row tables. "ROW=3:1^1^0^2^1:ok" stores row "ROW=3:1",
// flags 1 and 0, kind "2", value kind "1" and its field "ok". The "ROW=" prefix stays in the
// stored text and is cut off by the export.
bool ExcelSchemaReader::zeileLesen(const QString& zeile)
{
    // Fields before the appended "^": the first field, the two flags, then
    // optional kind and value kind.
    const QStringList felder = zeile.split(u'^');
    if (felder.size() < 3)
        return false;
    const auto anzeige = ganzzahl16(vb::Val(felder[1]));
    const auto uebernahme = ganzzahl16(vb::Val(felder[2]));
    SchemaSyntax& s = letztesSchema();
    // Everything that can fail is checked before the first table is touched, so a rejected line
    // leaves the tables in step. anzeigeindex starts one ahead of rowindex and therefore reaches
    // the limit first; the other counters advance together with one of these two.
    if (!anzeige || !uebernahme || s.rowindex == kMax16 || s.anzeigeindex == kMax16)
        return false;
    QString wertArt, wertArtFeld;
    if (felder.size() > 4) {
        const QStringList teile = felder[4].split(u':');
        wertArt = teile[0];
        if (teile.size() > 1)
            wertArtFeld = teile[1];
    }
    // Every list gets an entry, so that a row's kind and value kind stand at
    // the row's own position (the flags one further).
    s.redimTransArrayRow();
    s.setTransArrayRow(felder[0]);
    ++s.rowindex;
    s.redimTransArrayAnzeige();
    s.setTransArrayAnzeige(*anzeige);
    ++s.anzeigeindex;
    s.redimTransArrayUebernahme();
    s.setTransArrayUebernahme(*uebernahme);
    ++s.uebernahmeindex;
    s.redimTransArrayArt();
    s.setTransArrayArt(felder.size() > 3 ? felder[3] : QString());
    ++s.artindex;
    s.redimTransArrayWertArt();
    s.setTransArrayWertArt(wertArt);
    ++s.wertartindex;
    s.redimTransArrayWertArtFeld();
    s.setTransArrayWertArtFeld(wertArtFeld);
    ++s.wertartfeldindex;
    return true;
}

// The order of the rules is part of the format, because keywords are searched anywhere in the
// line: a line holding both NAME= and MAP= starts a schema. A line that no rule knows is passed
// over without a problem.
ExcelSchemaReader::Zeilenfolge ExcelSchemaReader::AddZeile(const QString& zeile)
{
    Zeilenfolge folge;
    using Problem = Zeilenfolge::Problem;
    // The placeholder at position 0 makes an empty list one entry long.
    const bool schemaDa = m_schemas.size() > 1;
    if (zeile == u"<IMPORT>") {
        m_sSchemaModus = QStringLiteral("import");
        return folge;
    }
    if (zeile == u"<EXPORT>") {
        m_sSchemaModus = QStringLiteral("export");
        return folge;
    }
    // Comment lines leave before the keyword searches; otherwise "#NAME=x" would open a schema.
    if (zeile.startsWith(u'#'))
        return folge;
    if (const qsizetype p = zeile.indexOf(u"NAME="); p >= 0) {
        // The size includes the placeholder, so the last schema accepted gets position 32767, the
        // highest an int16_t can address.
        if (m_schemas.size() > size_t(kMax16))
            folge.probleme << Problem::Syntax;
        else
            neuesSchema(zeile, p);
        return folge;
    }
    // ART= and SPERRE= belong to the schema read last, also after its END.
    if (zeile.contains(u"ART=")) {
        if (schemaDa)
            letztesSchema().m_sArt = nachSchluessel(zeile, QLatin1StringView("ART="));
        else
            folge.probleme << Problem::Syntax;
        return folge;
    }
    if (zeile.contains(u"SPERRE=")) {
        // Only the exact text "0" from the 8th character on lifts the protection; an empty value
        // or "0 " keeps it on.
        if (schemaDa)
            letztesSchema().m_bExcelSperre = zeile.mid(7) != u"0";
        else
            folge.probleme << Problem::Syntax;
        return folge;
    }
    if (m_bInSchema && zeile.contains(u"ROW=")) {
        if (zeileLesen(zeile))
            return folge;
        // A rejected row line is still looked at by the rules below.
        folge.probleme << Problem::Syntax;
    }
    if (m_bInSchema && zeile.contains(u"MAP=")) {
        SchemaSyntax& s = letztesSchema();
        // The counter could not advance past this value without overflowing, so the line is
        // refused before the table grows.
        if (s.mapindex == kMax16) {
            folge.probleme << Problem::Syntax;
            return folge;
        }
        s.redimTransArrayMap();
        s.setTransArrayMap(zeile.mid(4));
        ++s.mapindex;
        return folge;
    }
    if (m_bInSchema && zeile.contains(u"VORLAGE=")) {
        const QString vorlage = zeile.mid(8);
        // A rejected name travels back in the result for the message, and the schema's template
        // field stays as it was.
        if (istEinfacherVorlagenName(vorlage)) {
            letztesSchema().m_sVorlageDatei = vorlage;
        } else {
            folge.probleme << Problem::Vorlage;
            folge.vorlage = vorlage;
        }
        return folge;
    }
    if (m_bInSchema && zeile.contains(u"DEFAULTPATH=")) {
        // Kept in the reader and not in the schema, so the last such line counts for all of them.
        m_sDefaultPath = nachSchluessel(zeile, QLatin1StringView("DEFAULTPATH="));
        return folge;
    }
    if (m_bInSchema && zeile.contains(u"STARTZEILE=")) {
        const auto zahl = vb::parseLocaleNumber(nachSchluessel(zeile, QLatin1StringView("STARTZEILE=")));
        // "STARTZEILE=40000" is a number but does not fit 16 bits, so it is reported like text and
        // both stored start rows keep their values.
        const auto wert = zahl ? ganzzahl16(*zahl) : std::nullopt;
        if (!wert) {
            folge.probleme << Problem::Syntax;
            return folge;
        }
        m_nStartZeile = *wert;
        letztesSchema().m_iAnfangsZeile = *wert;
        return folge;
    }
    if (m_bInSchema && zeile.contains(u"STARTSPALTE=")) {
        m_sStartSpalte = nachSchluessel(zeile, QLatin1StringView("STARTSPALTE="));
        letztesSchema().m_sHauptSpalte = m_sStartSpalte;
        return folge;
    }
    if (m_bInSchema && zeile.contains(u"AUSWERTUNG=")) {
        m_sAuswertung = nachSchluessel(zeile, QLatin1StringView("AUSWERTUNG="));
        return folge;
    }
    // Tested before the END of a type block: with a schema and a block both open, the first END
    // closes the schema and the next one the block. Here END must begin the line, there it may
    // stand anywhere.
    if (m_bInSchema && zeile.startsWith(u"END")) {
        m_bSchemaEnde = true;
        m_bInSchema = false;
        return folge;
    }
    if (zeile.contains(u"TYP=")) {
        if (m_typBloecke.size() > size_t(kMax16))
            folge.probleme << Problem::Syntax;
        else
            neuerTypBlock(zeile);
        return folge;
    }
    // BERICHT= entries and TBSYM= lines are paired by position alone, so the order of both within
    // a block matters.
    if (m_bInTypBlock && zeile.contains(u"BERICHT=")) {
        BerichtSyntax& b = *m_typBloecke.back();
        if (b.berichtindex == kMax16) {
            folge.probleme << Problem::Syntax;
            return folge;
        }
        b.redimTransArrayBericht();
        b.setTransArrayBericht(zeile.mid(8));
        ++b.berichtindex;
        return folge;
    }
    if (m_bInTypBlock && zeile.contains(u"TBSYM=")) {
        BerichtSyntax& b = *m_typBloecke.back();
        if (b.tbsymindex == kMax16) {
            folge.probleme << Problem::Syntax;
            return folge;
        }
        b.redimTransArrayTbsym();
        b.setTransArrayTbsym(zeile.mid(6));
        ++b.tbsymindex;
        return folge;
    }
    if (m_bInTypBlock && zeile.contains(u"END")) {
        m_bInTypBlock = false;
        return folge;
    }
    if (zeile == u"<KUND>" || zeile == u"<ENDE>")
        folge.serverSyntax = true;
    return folge;
}

// Finds the first block of the type and in it the first matching entry. With entries "Mass^2" and
// "Form^5", sName "Form" gives position 2 and returns 5. The found block becomes the current one
// even when no entry matches; without a block the previous one stays current.
int16_t ExcelSchemaReader::SchemaTeilberichtNr(const QString& sName, const QString& berTypKey)
{
    const QString key = berTypKey.toLower();
    for (size_t i = 1; i < m_typBloecke.size(); ++i) {
        // Read through copies: the index fields of the block are also the
        // append positions of lines still to come.
        BerichtSyntax b = *m_typBloecke[i];
        b.berichtindex = 0;
        if (b.TransArrayBericht() != key)
            continue;
        m_nAktTypBlock = int16_t(i);
        int16_t pos = 0;
        int16_t nr = 0;
        for (int16_t e = 1; e <= b.uboundTransArrayBericht(); ++e) {
            b.berichtindex = e;
            const QString eintrag = b.TransArrayBericht();
            const qsizetype caret = eintrag.indexOf(u'^');
            if (eintrag.contains(sName) && caret >= 0) {
                pos = e;
                // Val reads the leading number after the first caret, so "Mass^2^x" gives 2; a
                // number beyond 16 bits counts as 0.
                nr = ganzzahl16(vb::Val(eintrag.mid(caret + 1))).value_or(0);
                break;
            }
        }
        if (pos > 0 && pos < b.uboundTransArrayTbsym()) {
            b.tbsymindex = pos;
            m_sTbSymZeile = b.TransArrayTbsym();
        } else {
            m_sTbSymZeile.clear();
        }
        return nr;
    }
    return 0;
}

ExcelSchemaReader::VorlagenAngebot ExcelSchemaReader::exportVorlagen(const QString& sWunsch) const
{
    VorlagenAngebot angebot;
    for (size_t i = 1; i < m_schemas.size(); ++i) {
        const SchemaSyntax& s = *m_schemas[i];
        // The test for ".xls" also lets ".xlsx" and ".xlsm" through.
        if (s.m_sType == u"export" && (s.m_sVorlageDatei.contains(u".xlt") || s.m_sVorlageDatei.contains(u".xls"))) {
            angebot.namen << s.m_sVorlageDatei;
            angebot.positionen << int16_t(i);
        }
    }
    if (sWunsch.isEmpty())
        return angebot;
    // From here on names and positions need not match in number. With templates A.xlt at 1 and
    // B.xls at 3, the wish "B.xls" gives position 3 alone, while "C.xls" keeps 1 and 3, the first
    // being the fallback.
    angebot.namen = QStringList{sWunsch};
    // The wanted name with its own schema when one names it exactly, else
    // with the first export schema that has a template.
    for (size_t i = 1; i < m_schemas.size(); ++i) {
        const SchemaSyntax& s = *m_schemas[i];
        if (s.m_sType == u"export" && s.m_sVorlageDatei == sWunsch) {
            angebot.positionen = QList<int16_t>{int16_t(i)};
            break;
        }
    }
    return angebot;
}

bool ExcelSchemaReader::istEinfacherVorlagenName(const QString& name)
{
    // The leading dot rules out "." and ".." along with names such as ".x.xls"; dots further
    // inside are allowed.
    if (name.isEmpty() || name.startsWith(u'.') || name.trimmed() != name)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        // Folder and drive separators, and the list separators of the pick list.
        if (QStringView(u"/\\:*?\"<>|^$").contains(c))
            return false;
    }
    return true;
}

}  // namespace zarp::model
