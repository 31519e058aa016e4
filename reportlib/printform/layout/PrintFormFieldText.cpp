// The text printed in a head field: page numbers, the copy designation,
// format codes, joined symbols, and the buyer copy's exchanged addresses.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/vb/VbError.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <charconv>

namespace zarp::printform {

namespace {

/// A page number as printed: a leading blank for a number not below 0.
QString pageNumberText(long long n)
{
    // Written once, blank and digits together: every page prints two.
    char text[24] = {' '};
    // Digits go in from the second place on, so the blank in front stays free: 7 gives " 7", while
    // -3 starts one place later and gives "-3". The longest value needs 20 places after the blank,
    // which 24 hold. to_chars writes no terminating zero, so the length comes from end.ptr.
    const std::to_chars_result end = std::to_chars(text + 1, text + sizeof text, n);
    const char* from = n >= 0 ? text : text + 1;
    return QString::fromLatin1(from, end.ptr - from);
}

const QString kCross = QStringLiteral("x");

}  // namespace

// Drawing code can call this without guarding each field: an error raised in fieldTextChecked,
// such as a page number out of range or no current report, leaves that one field empty and the
// page goes on.
QString PrintForm::GetFieldText(const QString& sSym, const QString& sDel)
{
    try {
        return fieldTextChecked(sSym, sDel);
    } catch (const std::exception&) {
        return QString();
    }
}

// The order of the cases matters: page numbers and the copy designation are answered before the
// current report is asked for, so they print without one. After that a '#' in sDel makes it a
// format code, and only then does a '+' in sSym join several symbols.
QString PrintForm::fieldTextChecked(const QString& sSym, const QString& sDel)
{
    if (sSym == u"aktb" || sSym == u"anzb") {
        // A page number counted over the report needs every sheet numbered.
        if (!m_pag.m_bRelPage && m_pag.m_reportPages)
            m_pag.m_reportPages->numberPages();
        else
            numberedByReport();
    }
    if (sSym == u"aktb") {
        // Summed in long long so that the range check sees the true sum: 32767 plus an offset of 1
        // is 32768 and raises Overflow rather than wrapping to a negative page.
        long long page = (long long)m_pag.m_nAktPage + m_pag.m_nOffsetSeite;
        if (m_pag.m_bRelPage)
            page += m_pag.m_nFirstOffsetPages;
        if (page < INT16_MIN || page > INT16_MAX)
            throw vb::VbError(6, QStringLiteral("Overflow"));
        return pageNumberText(page);
    }
    if (sSym == u"anzb")
        return pageNumberText(m_pag.m_bRelPage ? m_pag.m_nAnzPage : m_pag.m_nGesamtSeiten);
    if (sSym == u"ausfertigung")
        return ausfertigungproperty();
    if (!m_pag.m_zrpAktZarp)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    const model::Zarp& zarp = *m_pag.m_zrpAktZarp;
    // With a format code sSym is looked up as one symbol, even if it holds a '+'. A code that fits
    // none of the cases below, or whose condition fails, prints nothing.
    if (!sDel.isEmpty() && sDel.contains(u'#')) {
        const QString v = zarp.VariSym(sSym);
        // The text after the colon is printed instead of the value: "#ja:present" prints "present"
        // for a yes. The plain "#ja" further down prints a cross.
        if (sDel.startsWith(QStringLiteral("#ja:")) && common::MessModule::IstJa(v))
            return sDel.mid(4);
        if (sDel.startsWith(QStringLiteral("#nein:")) && common::MessModule::IstNein(v))
            return sDel.mid(6);
        if (sDel == u"#ja" && common::MessModule::IstJa(v))
            return kCross;
        if (sDel == u"#nein" && common::MessModule::IstNein(v))
            return kCross;
        // The code alone picks the wording here; the value only has to be filled.
        if (sDel == u"#io" || sDel == u"#nio" || sDel == u"#nnio") {
            if (v.isEmpty())
                return QString();
            return sDel == u"#io" ? QStringLiteral("i.O.") : sDel == u"#nio" ? QStringLiteral("n.i.O.") : QStringLiteral("b.i.O.");
        }
        if (sDel == u"#voll" && !v.isEmpty())
            return kCross;
        // The comparison is exact, including case: "#=3" crosses the field for "3" but not for
        // "3.0". A bare "#=" crosses it when the value is empty.
        if (sDel.startsWith(QStringLiteral("#=")) && v == sDel.mid(2))
            return kCross;
        return QString();
    }
    if (!sSym.contains(u'+'))
        return zarp.VariSym(sSym);
    // The delimiter serves as separator as it stands; without one the parts are set apart by a
    // blank.
    const QString sep = sDel.isEmpty() ? QStringLiteral(" ") : sDel;
    QString joined;
    bool any = false;
    for (const QString& part : sSym.split(u'+')) {
        const QString v = zarp.VariSym(part);
        if (!v.isEmpty()) {
            // Each filled part brings its separator along, and empty parts bring none, so no gaps
            // arise: "A", "" and "C" with ";" become "A;C;", and the last separator is cut at the
            // end.
            joined += v + sep;
            any = true;
        }
    }
    if (!any)
        return QString();
    // Checked before the trailing delimiter is cut: after the cut a single
    // filled part would have nothing before it and the field would print
    // nothing although it has a value.
    if (!sDel.isEmpty()) {
        // A single part "A" with ";" is "A;" here and splits into "A" and "", so it passes. Values
        // made up of nothing but delimiters, such as ";" giving ";;", split into empty pieces only
        // and leave the field empty.
        const QStringList parts = joined.split(sDel);
        bool filledBeforeLast = false;
        for (qsizetype k = 0; k + 1 < parts.size(); ++k)
            if (!parts.at(k).isEmpty())
                filledBeforeLast = true;
        if (!filledBeforeLast)
            return QString();
    }
    joined.chop(sep.size());
    return joined;
}

// Returns the index in m_aPos of the field that sSym changes places with, kAddressNone when there
// is no exchange or no such field, and kAddressSuppressed when sSym is not to be printed by
// itself. m_sAdressText is filled only where the text is put together here; for plain one-to-one
// exchanges it stays empty.
int16_t PrintForm::AddressText(const QString& sSym, int16_t nWhich,
                               const std::function<void(const QString&, const FrmPosi&)>& line)
{
    m_view.m_sAdressText.clear();
    auto firstPositionOf = [this](const QString& sym, int16_t which) -> const FrmPosi* {
        int16_t seen = 0;
        for (int16_t k = 0; k < m_def.m_nAnzPos; ++k) {
            const auto& p = m_def.m_aPos.at(size_t(k));
            if (p && p->sSym == sym && ++seen == which)
                return p.get();
        }
        return nullptr;
    };
    // Only nWhich 2 asks for the second occurrence; any other number takes the first. With a
    // single occurrence, 2 therefore finds nothing and gives kAddressNone.
    auto indexOf = [this](const QString& sym, int16_t which) -> int16_t {
        int16_t seen = 0;
        for (int16_t k = 0; k < m_def.m_nAnzPos; ++k) {
            const auto& p = m_def.m_aPos.at(size_t(k));
            if (p && p->sSym == sym && ++seen == (which == 2 ? 2 : 1))
                return k;
        }
        return kAddressNone;
    };
    auto text = [this](const char* sym) { return GetFieldText(QString::fromLatin1(sym), QString()); };

    for (const char* base : {"name1", "werkbez", "werkzahl", "strasse"}) {
        const QString b = QString::fromLatin1(base);
        if (sSym == QStringLiteral("l_") + b)
            return indexOf(QStringLiteral("a_") + b, nWhich);
        if (sSym == QStringLiteral("a_") + b)
            return indexOf(QStringLiteral("l_") + b, nWhich);
    }
    if (sSym == u"l_abteilung+l_ansprech") {
        m_view.m_sAdressText = GetFieldText(sSym, QString());
        return indexOf(QStringLiteral("a_abteilung"), nWhich);
    }
    if (sSym == u"l_ansprech+l_abteilung") {
        m_view.m_sAdressText = GetFieldText(sSym, QString());
        return indexOf(QStringLiteral("a_ansprech+a_abteilung"), nWhich);
    }
    if (sSym == u"l_adr1+l_adr2+l_adr3")
        return indexOf(QStringLiteral("a_adr1+a_adr2+a_adr3"), nWhich);
    // One field is spread over three here: each l_adr part goes through the callback to the first
    // a_adr position of the same number. A form without one of these positions skips that part.
    if (sSym == u"l_adr1+l_adr3+l_adr2") {
        for (int i = 1; i <= 3; ++i) {
            const FrmPosi* target = firstPositionOf(QStringLiteral("a_adr") + QString::number(i), 1);
            if (target)
                line(GetFieldText(QStringLiteral("l_adr") + QString::number(i), QString()), *target);
        }
        m_view.m_sAdressText.clear();
        return kAddressSuppressed;
    }
    // Joined by hand, so the blank between the two stays even if one of them is empty, unlike the
    // joining in fieldTextChecked.
    if (sSym == u"a_abteilung") {
        m_view.m_sAdressText = text("a_abteilung") + u' ' + text("a_ansprech");
        return indexOf(QStringLiteral("l_abteilung+l_ansprech"), nWhich);
    }
    // The order 1, 3, 2 follows the symbol of the target field, l_adr1+l_adr3+l_adr2.
    if (sSym == u"a_adr1") {
        m_view.m_sAdressText = text("a_adr1") + u' ' + text("a_adr3") + u' ' + text("a_adr2");
        return indexOf(QStringLiteral("l_adr1+l_adr3+l_adr2"), nWhich);
    }
    if (sSym == u"a_ansprech+a_abteilung") {
        m_view.m_sAdressText = GetFieldText(sSym, QString());
        return indexOf(QStringLiteral("l_ansprech+l_abteilung"), nWhich);
    }
    if (sSym == u"a_adr1+a_adr2+a_adr3")
        return indexOf(QStringLiteral("l_adr1+l_adr2+l_adr3"), nWhich);
    // Apart from a_name2, these texts are already carried along by the a_adr1 and a_abteilung
    // cases above and would otherwise appear twice.
    if (sSym == u"a_adr2" || sSym == u"a_adr3" || sSym == u"a_ansprech" || sSym == u"a_name2")
        return kAddressSuppressed;
    return kAddressNone;
}

// Searches the part reports named volet5, in any case, for the first entry whose v14a is "T" or
// "t" and returns its sSym value, even if that is empty. A volet5 without such an entry does not
// end the search. Part reports and entries both count from 1. Errors reach the caller here, unlike
// in GetFieldText.
QString PrintForm::GetVolet5Value(const QString& sSym)
{
    if (sSym.isEmpty())
        return QString();
    if (!m_pag.m_zrpAktZarp)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    for (int16_t n = 1; n <= m_pag.m_zrpAktZarp->m_nAnzTeilberichte; ++n) {
        model::TeilBericht* tb = m_pag.m_zrpAktZarp->teilBericht(n);
        if (!tb)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        if (tb->Name().toLower() != u"volet5")
            continue;
        for (int16_t i = 1; i <= tb->anzmerk(); ++i)
            if (tb->GetSymValue(i, QStringLiteral("v14a"), QString()).toUpper() == u"T")
                return tb->GetSymValue(i, sSym, QString());
    }
    return QString();
}

}  // namespace zarp::printform
