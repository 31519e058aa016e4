// Exclusive yes/no groups, case twins and the supplier address copied into
// the material data sheet, for the report types with an evaluation logic.
#include "reportlib/control/values/Evaluation.h"

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostVersion.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/values/AutoSave.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/control/formview/FullPageView.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "common/CommonState.h"
#include "reportlib/model/Zarp.h"

#include <array>
#include <utility>

namespace zarp::control {

namespace {

// Both texts form one question, joined by a line break in SetFeldPaar.
constexpr int kTextSheetFilled = 2260;   // "Data available in the material data sheet."
constexpr int kTextSheetReplace = 2261;  // "Replace them by data from the Supplier tab?"

/// Supplier symbols and their material-sheet symbols; the first 12 are compared.
constexpr std::array<std::pair<const char*, const char*>, 14> kSheetPairs{{
    {"l_name1", "l_name1_in"}, {"l_nr", "l_nr_in"}, {"l_strasse", "l_strasse_in"}, {"l_adr1", "l_adr1_in"},
    {"l_adr2", "l_adr2_in"}, {"l_adr3", "l_adr3_in"}, {"l_ansprech", "l_ansprech_in"}, {"l_abt_tel", "l_abt_tel_in"},
    {"l_abt_fax", "l_abt_fax_in"}, {"l_stand", "aend_in"}, {"l_datum", "dat_in"}, {"l_sach_nr", "art_nr_in"},
    {"best_nr", "best_nr_in"}, {"ls_nr", "ls_nr_in"},
}};
// The comparison covers a prefix of the table, so the order there matters: best_nr and ls_nr stand
// behind the limit, are copied with the rest and do not trigger the question. A new pair put among
// the first 12 pushes the last compared one out unless this number grows too.
constexpr int kComparedPairs = 12;

// Matches whole names, case included: "l_nr" is a supplier symbol, "L_nr" is not.
bool isSupplierSymbol(const QString& s)
{
    for (const auto& p : kSheetPairs)
        if (s == QLatin1String(p.first))
            return true;
    return false;
}

/// The symbol with its first character in the other case.
QString caseTwin(const QString& s)
{
    if (s.isEmpty())
        return s;
    QString t = s;
    // Anything up to 'Z' is lowered, anything above is raised: "ok" gives "Ok" and "Mass_ok" gives
    // "mass_ok". A first character without case, such as a digit, yields the symbol itself.
    t[0] = s[0].unicode() <= u'Z' ? s[0].toLower() : s[0].toUpper();
    return t;
}

// The user's setting as the last AddInst read it.
bool autoSheetFill() { return controlState().AutoMaterialBlatt; }

}  // namespace

// Writes a value to a field and its case twin, or to the twin alone when the field already holds
// it. A supplier symbol with the automatic fill on takes another path: the field is written, then
// the whole material sheet instead of the twin.
void Evaluation::SetFeldPaar(const QString& sSym, const QString& sWert, bool bNurZwilling)
{
    // The mask is written only when a menu control is present; the report gets the value either
    // way.
    auto put = [this](const QString& sym, const QString& value) {
        if (m_maskRole.menue())
            m_maskRole.menue()->SetFeldNoFocus(sym, value);
        m_report.openZarp()->SetVariSym(value, sym, 0);
    };
    if (bNurZwilling) {
        put(caseTwin(sSym), sWert);
        return;
    }
    put(sSym, sWert);
    // The field is stored before this point, so the comparison and the copy below work with the
    // new supplier value. Answering no therefore keeps the new value and leaves the sheet as it
    // was.
    if (isSupplierSymbol(sSym) && autoSheetFill()) {
        if (!MaterialblattFrei() &&
            !m_prompter.question(platform::ResourceModule::ResText(kTextSheetFilled) + u'\n' +
                                     platform::ResourceModule::ResText(kTextSheetReplace),
                                     common::commonState().AppTitle))
            return;
        // Copies all 14 pairs, not just the changed one, so the sheet ends up matching the
        // supplier data as a whole.
        for (const auto& p : kSheetPairs)
            put(QLatin1String(p.second), m_report.openZarp()->VariSym(QLatin1String(p.first)));
        return;
    }
    put(caseTwin(sSym), sWert);
}

// The sheet counts as free when each compared field is empty or equals its supplier field. If l_nr
// changes from "17" to "18" while l_nr_in still holds "17", the result is false and the user is
// asked.
bool Evaluation::MaterialblattFrei()
{
    model::Zarp* z = m_report.openZarp();
    for (int i = 0; i < kComparedPairs; ++i) {
        const QString sheet = z->VariSym(QLatin1String(kSheetPairs[size_t(i)].second));
        if (!sheet.isEmpty() && sheet != z->VariSym(QLatin1String(kSheetPairs[size_t(i)].first)))
            return false;
    }
    return true;
}

// Handles three cases in order: yes/no ratings, supplier fields, then three special pairs. The
// names cleared here are no supplier symbols, so clearing cannot start the sheet copy or its
// question.
void Evaluation::BewertungsFelderVDA23(const QString& sWert, const QString& sSym)
{
    auto empty = [this](const QString& s) { SetFeldPaar(s, QString(), false); };
    if ((sWert == u"ja" || sWert == u"nein" || sWert.isEmpty()) && sSym.contains(u"ok")) {
        SetFeldPaar(sSym, sWert, true);
        if (sWert != u"ja")
            return;
        const struct {
            const char* suffix;
            const char* others[2];
        } groups[] = {{"_ok", {"_bok", "_nok"}}, {"_nok", {"_bok", "_ok"}}, {"_bok", {"_ok", "_nok"}}};
        // The underscore keeps the suffixes apart, since "_ok" does not occur in "mass_bok". With
        // "mass_ok" set to "ja", mass_bok and mass_nok are emptied together with Mass_bok and
        // Mass_nok.
        for (const auto& g : groups) {
            const qsizetype at = sSym.indexOf(QLatin1String(g.suffix));
            if (at < 0)
                continue;
            const QString prefix = sSym.left(at);
            for (const char* other : g.others)
                empty(prefix + QLatin1String(other));
        }
        // The bare names carry no underscore, so the suffix loop passes them by; "nok" set to "ja"
        // empties ok and bok here.
        const QStringList whole{QStringLiteral("ok"), QStringLiteral("bok"), QStringLiteral("nok")};
        if (whole.contains(sSym))
            for (const QString& other : whole)
                if (other != sSym)
                    empty(other);
        return;
    }
    if (isSupplierSymbol(sSym) && autoSheetFill()) {
        SetFeldPaar(sSym, sWert, false);
        return;
    }
    // A yes, no or empty value has already returned above, so this serves other entries: "0.5" in
    // wasser_ok empties wasser_nok.
    for (const char* partner : {"wasser", "biozide", "eak"}) {
        if (sSym == QLatin1String(partner) + QStringLiteral("_ok") && !sWert.isEmpty())
            empty(QLatin1String(partner) + QStringLiteral("_nok"));
    }
}

// Acts on "ja" alone; any other value leaves the twin and the rest of the group untouched.
void Evaluation::BewertungsFelderVDA22(const QString& sWert, const QString& sSym)
{
    if (sWert != u"ja")
        return;
    auto empty = [this](const QString& s) { SetFeldPaar(s, QString(), false); };
    SetFeldPaar(sSym, QStringLiteral("ja"), true);
    const QStringList suffixes{QStringLiteral("_ok"), QStringLiteral("_nok"), QStringLiteral("_nnok"), QStringLiteral("_amv"), QStringLiteral("_anm")};
    // For "mass_nnok" only "_nnok" matches, because the underscore must stand directly before the
    // rating; the four other mass_ fields and their twins are emptied.
    for (const QString& suffix : suffixes) {
        const qsizetype at = sSym.indexOf(suffix);
        if (at < 0)
            continue;
        const QString prefix = sSym.left(at);
        for (const QString& other : suffixes)
            if (other != suffix)
                empty(prefix + other);
    }
    // These names share no suffix to strip, so they are compared whole: "pro_vorl" set to "ja"
    // empties pro_vora and pro_serie.
    for (const QStringList& group : {QStringList{QStringLiteral("pro_vora"), QStringLiteral("pro_vorl"), QStringLiteral("pro_serie")},
                                     QStringList{QStringLiteral("ok"), QStringLiteral("nok"), QStringLiteral("nnok"), QStringLiteral("amv"),
                                                 QStringLiteral("anm")}})
        if (group.contains(sSym))
            for (const QString& other : group)
                if (other != sSym)
                    empty(other);
}

}  // namespace zarp::control
