// What the screen, printer and PDF pages decide alike about the rows of a
// page: which part reports share it, which rows are selected, and how the
// cells of page-per-characteristic part reports round their numbers.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/text/StringTable.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/ReportSession.h"

namespace zarp::printform {

// The field may hold the text in the language shown, the bare resource number or the German word,
// and each of them counts. A StandAlone session answers false whatever the field holds.
bool PrintForm::buyerView()
{
    const QString verw = GetFieldText(QStringLiteral("zrp_verw"), QString());
    return (verw == platform::ownStringTable().ResText(1208) || verw == u"1208" || verw == u"Abnehmer") && !model::session().StandAlone;
}

// A field with MaxRows set qualifies whatever its symbol. The names are matched anywhere inside
// the symbol, so prefixes and suffixes do not matter.
bool PrintForm::fittedHeadField(const FrmPosi& pos)
{
    const QString& sym = pos.sSym;
    if (!pos.MaxRows.isEmpty())
        return true;
    // Asked for every head field of every page, and most are none of these:
    // the names are looked for only in a symbol holding what they share.
    if (sym.contains(QStringLiteral("sup_sourcing")) &&
        (sym.contains(QStringLiteral("sup_sourcing1")) || sym.contains(QStringLiteral("sup_sourcing2"))))
        return true;
    // Each name in this list contains "be". A name without it would never be reached here and
    // needs a test of its own.
    return sym.contains(QStringLiteral("be")) &&
           (sym.contains(QStringLiteral("bemerkung_l")) || sym.contains(QStringLiteral("bemerkung_a")) || sym.contains(QStringLiteral("bem_")) ||
            sym.contains(QStringLiteral("l_bem1")) ||
            (sym.contains(QStringLiteral("l_ben")) && foundation::lib<foundation::PageSwitches>().g_bFolgeblatt));
}

// Without g_bFolgeblatt there is no division and every field belongs to the sheet. With it, the
// loaded form decides, and here the symbols are compared whole.
bool PrintForm::headFieldOnThisSheet(const QString& sym) const
{
    if (!foundation::lib<foundation::PageSwitches>().g_bFolgeblatt)
        return true;
    if (m_pag.m_bZusatzFormGeladen)
        return continuationField(sym);
    return sym != u"a_name2_zusatz" && sym != u"l_zeich_nr_zusatz" && sym != u"a_name1_zusatz";
}

bool PrintForm::allPartReportsOnPage(const QString& type, int16_t teilNr)
{
    return foundation::lib<foundation::PageSwitches>().g_bOhneSeitenumbruch || (type == u"dvi_new" && teilNr != 5);
}

bool PrintForm::sharesGridColumns(const model::TeilBericht& tb) const
{
    // "pos^ist1^" splits into "pos", "ist1" and an empty part. If that last part stayed, a column
    // with an empty symbol would count as shared.
    QStringList symbols = tb.Symbols().split(u'^');
    if (!symbols.isEmpty())
        symbols.removeLast();  // after the closing "^"
    for (int16_t j = 0; j < m_def.m_nAnzScrollPos; ++j)
        if (m_def.m_aScrollPos.at(size_t(j)) && symbols.contains(m_def.m_aScrollPos.at(size_t(j))->sSym))
            return true;
    return false;
}

bool PrintForm::partReportWithoutRows(const QString& name, int16_t teilNr)
{
    const QString n = name.toLower();
    return n == u"inhalt" || n == u"ppf" || n == u"engagement qualité" || n == u"fiche conditionnemt" ||
           (teilNr == 11 && (n == u"inhaltsstoffe" || n == u"ingredients" || n == u"substances"));
}

// A part report with neither column has no selection, so all its rows are printed.
bool PrintForm::selectedForPrinting(model::TeilBericht& tb, int16_t row)
{
    // A column at the first place counts like any other.
    if (tb.SymPosi(QStringLiteral("print")) < 0 && tb.SymPosi(QStringLiteral("toprint")) < 0)
        return true;
    QString p = tb.GetVari(row, QStringLiteral("print"));
    QString t = tb.GetVari(row, QStringLiteral("toprint"));
    p.remove(kValueSeparator);
    t.remove(kValueSeparator);
    // A "ja" in either column selects the row, even against a "nein" in the other. Without a "ja"
    // both must be filled and neither may be "nein": "x" and "x" select, "x" and an empty cell do
    // not.
    return ((!p.isEmpty() && p != u"nein") || t == u"ja") && ((!t.isEmpty() && t != u"nein") || p == u"ja");
}

QString PrintForm::pageCellText(const QString& cellText, const QString& sym, const std::function<void(const QString&)>& failed,
                                bool listFailureEndsRow) const
{
    QString text = cellText;
    text.remove(kValueSeparator);
    // An empty result from FormatValues means failure. The callback then receives the value as it
    // stood before rounding, and if it returns, the cell text is empty.
    auto rounded = [&](const QString& value, bool bracketed) {
        const QString r = FormatValues(value, bracketed);
        if (r.isEmpty())
            failed(value);
        return r;
    };
    // The brackets are taken out only for the numeric test: "[12.5]" is tested as "12.5" but
    // formatted with its brackets.
    QString plain = text;
    plain.remove(u'[').remove(u']');
    if (!text.contains(u'\r') && (text.contains(u'[') || text.contains(u']')) && isNumeric(plain))
        return rounded(text, true);
    // Unbracketed numbers in pos and merkbez stay as written.
    if (!text.isEmpty() && !text.contains(u'\r') && sym != u"pos" && sym != u"merkbez" && isNumeric(text))
        return rounded(text, false);
    if (!text.contains(u'\r') || !(sym.startsWith(QStringLiteral("stp")) || sym == u"ist1" || sym == u"ist2"))
        return text;
    // A list of values, one to a line.
    const bool appended = !text.endsWith(u'\r');
    // The added end mark makes the last part of the split empty, and the loop leaves that part
    // out. "1.2\r3.4" gives "1.2", "3.4" and an empty part, so two values are formatted.
    const QStringList lines = (appended ? text + u'\r' : text).split(u'\r');
    QString out;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.isEmpty()) {
            const bool bracketed = line.contains(u'[') || line.contains(u']');
            // Without listFailureEndsRow a failing value ends the list quietly: the values before
            // it are kept and the callback is not called.
            if (!listFailureEndsRow) {
                const QString r = FormatValues(line, bracketed);
                if (r.isEmpty())
                    break;
                out += r;
            } else {
                out += rounded(line, bracketed);
            }
        }
        // Empty lines keep their line end too, so the values after them stay on their own lines.
        out += u'\r';
    }
    // Takes off the end mark again only if it was added above, so a list that came with one keeps
    // it.
    if (appended && out.endsWith(u'\r'))
        out.chop(1);
    return out;
}

}  // namespace zarp::printform
