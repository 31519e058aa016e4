/*
 * Helpers that prepare the cells of a printed sheet for drawing and measuring. Cell text can carry
 * a two-character value separator; the text functions find it, put the column's own separator in
 * its place and trim the result to what has to be measured. Others work on rows: they split a
 * line's further pages into earlier, present and later ones, and tell how many lines a nest value
 * takes. processCell fills special columns of two report types and hands values from column to
 * column through ProcessRowValues, so a row's columns have to be taken in order.
 */
#include "reportlib/printform/layout/SheetText.h"

#include "platform/text/StringTable.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/MessModuleValues.h"
#include "common/SymbolFonts.h"
#include "reportlib/foundation/MessModuleMarkers.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QHash>
#include <QStringList>

#include <array>

#include <utility>

namespace zarp::printform {

namespace {

const std::pair<const char*, const char*> kExchangedFields[] = {
    {"l_ben", "a_ben"},     {"l_sach_nr", "a_sach_nr"}, {"l_sach_ver", "a_sach_ver"},           {"l_zeichnr", "a_zeichnr"},
    {"l_stand", "a_stand"}, {"l_datum", "a_datum"},     {"l_stand+l_datum", "a_stand+a_datum"},
};
}  // namespace

int markerNumber(const QString& inner) { return foundation::MessModule::SymbolNummer(inner); }

char16_t specialCharacterOf(int number)
{
    return number >= 2266 && number <= 2278 ? char16_t(common::SymbolFonts::markerSign(number)) : 0;
}

QString markersAsCharacters(const QString& text) { return common::SymbolFonts::markersAsSigns(text, markerNumber); }

// Works in both directions: l_ben gives a_ben and a_ben gives l_ben. A symbol without a partner
// comes back unchanged.
QString exchangePartner(const QString& sym)
{
    for (const auto& [l, a] : kExchangedFields) {
        if (sym == QLatin1String(l))
            return QString::fromLatin1(a);
        if (sym == QLatin1String(a))
            return QString::fromLatin1(l);
    }
    return sym;
}

// Compares with the first and last character of kValueSeparator, which is right only while that is
// exactly two characters long. A negative from counts from the end: -2 in ten characters starts at
// 8.
qsizetype separatorIndex(QStringView text, qsizetype from)
{
    // A plain loop over the pair: cell texts are short, and the library's
    // search takes longer to set up than to read one.
    if (from < 0)
        from = std::max<qsizetype>(from + text.size(), 0);
    const QChar* const d = text.data();
    const QChar first = kValueSeparator.front(), second = kValueSeparator.back();
    for (qsizetype at = from; at + 1 < text.size(); ++at) {
        if (d[at] == first && d[at + 1] == second)
            return at;
    }
    return -1;
}

// The name has to start with "stp" or hold "ist1" or "ist2" anywhere, in lower case: "ist1+bem1"
// counts, "ist3" does not.
bool measuredColumn(QStringView sym)
{
    if (sym.size() >= 3 && sym[0] == u's' && sym[1] == u't' && sym[2] == u'p')
        return true;
    for (qsizetype at = 0; at + 3 < sym.size(); ++at) {
        if (sym[at] == u'i' && sym[at + 1] == u's' && sym[at + 2] == u't' && (sym[at + 3] == u'1' || sym[at + 3] == u'2'))
            return true;
    }
    return false;
}

// Completes the brackets of a piece that holds just one end of a pair: "[1.2" becomes "[1.2]" and
// "1.3]" becomes "[1.3]". "[1.2] 1.3" stays as it is, because its bracket is closed.
void balanceValueBrackets(QString& line)
{
    // Most pieces hold no bracket at all, and dropping separators adds none.
    if (!holds(line, u'[') && !holds(line, u']'))
        return;
    // The line's ends as they read without its separators: separators
    // cannot overlap, so only those at either end can stand before an end.
    QStringView probe(line);
    while (probe.startsWith(kValueSeparator))
        probe = probe.sliced(kValueSeparator.size());
    while (probe.endsWith(kValueSeparator))
        probe.chop(kValueSeparator.size());
    // probe is a view into line, so the tests on it have to be finished before line is changed.
    const bool opens = probe.startsWith(u'['), closes = probe.endsWith(u']');
    if (opens && !closes && !holds(probe, u']'))
        line += u']';
    else if (closes && !opens && !holds(probe, u'['))
        line.prepend(u'[');
}

QString lowerType() { return foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower(); }

bool continuationField(const QString& sym)
{
    static const QStringList fields{QStringLiteral("l_zch"),      QStringLiteral("l_ansprech"),     QStringLiteral("l_abt_tel"),
                                    QStringLiteral("l_dat_unter"), QStringLiteral("aktb"),          QStringLiteral("anzb"),
                                    QStringLiteral("l_b_nr"),     QStringLiteral("a_name2_zusatz"), QStringLiteral("l_zeich_nr_zusatz"),
                                    QStringLiteral("a_name1_zusatz")};
    return fields.contains(sym);
}

bool isNumeric(const QString& s) { return !s.trimmed().isEmpty() && vb::parseLocaleNumber(s.trimmed()).has_value(); }

QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

QString withSeparator(const QString& text, const QString& sep)
{
    qsizetype at = separatorIndex(text);
    if (at < 0)
        return text;
    // Most cells hold one value and the separator at its end.
    QString out;
    out.reserve(text.size() + sep.size());
    if (at + kValueSeparator.size() == text.size())
        return out.append(QStringView(text).first(at)).append(sep);
    qsizetype from = 0;
    for (; at >= 0; at = separatorIndex(text, from)) {
        out += QStringView(text).sliced(from, at - from);
        out += sep;
        from = at + kValueSeparator.size();
    }
    out += QStringView(text).sliced(from);
    return out;
}

// Sorts the lines on further pages by their place relative to page. For a line that starts on page
// 2 with entries 20, 20 and 5, page 4 gives earlier 20, here 20, later 5 and further 45. The
// line's m_iStartRowIndex is moved and stays on the last entry.
RowPageLines rowPageLines(model::ZarpPosi* posi, int16_t page)
{
    RowPageLines r;
    r.total = posi ? posi->Lines() : 0;
    const int16_t pageAd = posi ? posi->PageAd() : 0;
    if (!posi || pageAd <= 0)
        return r;
    // The start-row list holds one entry per further page and nothing after
    // the last: every entry counts towards the further-page lines.
    for (int16_t k = 1; k <= pageAd; ++k) {
        posi->m_iStartRowIndex = int16_t(k - 1);
        const int16_t rows = posi->PageAdStartRow();
        if (posi->Page() + k == page) {
            r.here = rows;
            r.onFurtherPage = true;
        } else if (posi->Page() + k > page) {
            r.later += rows;
        } else {
            r.earlier += rows;
        }
        r.further += rows;
    }
    return r;
}

// Reads the number between a slash in third place and the next asterisk: "xx/12*" gives 12. Text
// rows and texts of another form give 0.
int16_t rowValueCount(const QString& ist1, bool textRow)
{
    if (textRow || !ist1.contains(u'*') || ist1.size() < 3 || ist1.at(2) != u'/')
        return 0;
    const qsizetype end = ist1.indexOf(u'*', 3);
    return int16_t(vb::Val(ist1.mid(3, end < 0 ? -1 : end - 3)));
}

// Rounds up like NestColumn, so both must change together: 9 nests take 3 lines in vda25pnest, 17
// take 2 elsewhere. type has to be in lower case.
int16_t nestLinesPerValue(int16_t values, const QString& type)
{
    const int n = values;
    if (type == QLatin1StringView("vda25pnest"))
        return n >= 1 && n <= 32 ? int16_t((n + 3) / 4) : 1;
    return n >= 1 && n <= 80 ? int16_t((n + 15) / 16) : 1;
}

// sep carries the rule: "#ja" prints an x for a yes, "#ja:Text" prints Text. The 4 and 6 below are
// the lengths of "#ja:" and "#nein:".
QString crossMarkText(const QString& sep, const QString& value)
{
    if ((sep == u"#ja" && common::MessModule::IstJa(value)) || (sep == u"#nein" && common::MessModule::IstNein(value)))
        return QStringLiteral("x");
    if (sep.startsWith(QStringLiteral("#ja:")) && common::MessModule::IstJa(value))
        return sep.mid(4);
    if (sep.startsWith(QStringLiteral("#nein:")) && common::MessModule::IstNein(value))
        return sep.mid(6);
    return QString();
}

QString cellMeasureText(const QString& text, const QString& sep)
{
    QString measure = withoutTrailingBlanks(withSeparator(text, sep));
    // Takes off the separator that closes the last value. With sep ", " two values become "1, 2,
    // ", then "1, 2," without the blank, and "1, 2" here.
    if (!measure.isEmpty() && !sep.isEmpty() && separatorIndex(text) >= 0)
        measure = withoutTrailingBlanks(measure.left(measure.size() - 1));
    return measure;
}

// Gives the same result as cellMeasureText but avoids building a string where a part of text will
// do. The view points into text or into scratch, so both have to outlive it and stay unchanged
// while it is in use.
QStringView cellMeasureView(const QString& text, const QString& sep, QString& scratch)
{
    if (sep.isEmpty()) {
        const qsizetype at = separatorIndex(text);
        if (at < 0 || at + kValueSeparator.size() == text.size()) {
            QStringView measure = QStringView(text).first(at < 0 ? text.size() : at);
            while (measure.endsWith(u' '))
                measure.chop(1);
            return measure;
        }
    }
    scratch = cellMeasureText(text, sep);
    return scratch;
}

// Fills a cell whose content is worked out here and marks it as handled, even when it stays empty;
// other cells come back unhandled. values has to be the same object for all columns of a row,
// since the range columns rely on what earlier columns stored. A failed read counts as empty.
ProcessCell processCell(const model::TeilBericht& tb, int16_t row, const QString& sym, const QString& type, ProcessRowValues& values,
                        bool stepPictures, bool wholePercent)
{
    ProcessCell cell;
    auto raw = [&](const QString& s) {
        try {
            return tb.GetSymString(row, s);
        } catch (const std::exception&) {
            return QString();
        }
    };
    if (type == QLatin1StringView("vda24range")) {
        if (sym == u"tol_min" || sym == u"tol_max") {
            const bool lower = sym == u"tol_min";
            values.soll = raw(QStringLiteral("sollwert"));
            const QString limit = raw(lower ? QStringLiteral("ut") : QStringLiteral("ot"));
            (lower ? values.ut : values.ot) = limit;
            // The limit is a signed distance from the nominal value: 10 with a lower limit of -0.2
            // gives 9.8.
            if (!values.soll.isEmpty() && !limit.isEmpty())
                cell.text = vb::formatNumber(vb::Val(values.soll) + vb::Val(limit));
            cell.handled = true;
        } else if (sym == u"ist1" || sym == u"ist2") {
            cell.text = raw(sym);
            (sym == u"ist1" ? values.ist1 : values.ist2) = cell.text;
            cell.handled = true;
        } else if (sym == u"ist1_range" || sym == u"ist2_range") {
            // Only what earlier columns of the row read: a range column
            // before its value's column shows nothing.
            cell.handled = true;
            const QString& value = sym == u"ist1_range" ? values.ist1 : values.ist2;
            if (values.soll.isEmpty() || value.isEmpty() || (values.ot.isEmpty() && values.ut.isEmpty()))
                return cell;
            const int16_t kind = !values.ot.isEmpty() && !values.ut.isEmpty() ? 0 : (!values.ot.isEmpty() ? 1 : 2);
            double deviation =
                common::MessModule::AbweichungProzent(vb::Val(values.soll), vb::Val(values.ot), vb::Val(values.ut), vb::Val(value));
            if (wholePercent)
                deviation = vb::roundHalfEven(deviation);
            // An index of 0 or -1 means there is no bar, so the cell stays without a picture.
            const int16_t index = PrintForm::ToleranceBarIndex(common::MessModule::Runden(deviation, 5), kind, 1);
            if (index > 0) {
                cell.picture = index;
                cell.width = 1550;
                cell.height = 230;
            }
        }
        return cell;
    }
    if (stepPictures && type == QLatin1StringView("vda24prenth")) {
        int picture = 0;
        if (sym == u"vorgang")
            picture = stepPicture::kVorgang;
        else if (sym == u"trans")
            picture = stepPicture::kTrans;
        else if (sym == u"lager")
            picture = stepPicture::kLager;
        else if (sym == u"pruef")
            picture = stepPicture::kPruef;
        if (picture == 0)
            return cell;
        cell.handled = true;
        // An empty value still gets a picture, the one for an empty step.
        cell.picture = raw(sym).isEmpty() ? stepPicture::kLeer : picture;
        cell.dx = 300;
        cell.dy = -150;
        cell.width = 400;
        cell.height = 350;
    }
    return cell;
}

}  // namespace zarp::printform
