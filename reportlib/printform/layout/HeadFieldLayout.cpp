// The head fields of a form page, decided once for screen, printer and PDF.
#include "reportlib/printform/layout/HeadFieldLayout.h"

#include "platform/text/StringTable.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/layout/SheetText.h"

#include <algorithm>
#include <functional>

namespace zarp::printform {

namespace {

using FieldText = std::function<QString(const QString&)>;

/// Below this size a text that still does not fit is shown as it is.
constexpr double kMinimumFontSize = 3;
/// Form units a shrunk text moves down per point it loses, so that it keeps
/// its line.
constexpr int32_t kShiftPerPoint = 7;
/// The stamps' own sizes, in points.
constexpr double kInvalidStampSize = 50;
constexpr double kQs9000teStampSize = 10;

/// The head fields whose text is not their own value: the tolerance notes,
/// the continuation sheet's copies of three fields and the invalid stamp.
bool fixedText(const PrintForm& s, const QString& sym, const FieldText& field, QString& text)
{
    const auto& texts = platform::ownStringTable();
    if (sym == QLatin1StringView("tol_verl") && s.pagination().m_bNurToleranzFail)
        text = texts.ResText(2257);
    else if (sym == QLatin1StringView("tol_verl") && s.pagination().m_bDruckMerkmalAuswahl)
        text = texts.ResText(2330);
    else if (sym == QLatin1StringView("a_name2_zusatz"))
        text = field(QStringLiteral("a_name2"));
    else if (sym == QLatin1StringView("a_name1_zusatz"))
        text = field(QStringLiteral("a_name1"));
    else if (sym == QLatin1StringView("l_zeich_nr_zusatz"))
        text = field(QStringLiteral("l_zeich_nr"));
    else if (sym == QLatin1StringView("ungueltig"))
        text = model::session().Ungueltig ? texts.ResText(2256) : QString();
    else
        return false;
    return true;
}

QString coverValue(const PrintForm& s, const char* sym)
{
    return s.pagination().m_zrpAktZarp ? s.pagination().m_zrpAktZarp->VariSym(QString::fromLatin1(sym)) : QString();
}

/// The "qs9000te" stamps: rejection and interim releases stamped in the
/// upper part of the cover (a field lower down shows the plain value), an
/// empty field for a "nein".
QString qs9000teText(const PrintForm& s, const FrmPosi& pos, const FieldText& field)
{
    const auto& texts = platform::ownStringTable();
    const QString& sym = pos.sSym;
    const bool upper = pos.lngYp <= 999;
    struct Stamp {
        const char* sym;
        int text;
    };
    for (const Stamp stamp : {Stamp{"a_nok", 2295}, Stamp{"frei5", 2298}, Stamp{"frei6", 2296}}) {
        if (sym != QLatin1String(stamp.sym))
            continue;
        const QString v = coverValue(s, stamp.sym);
        if (v == QLatin1StringView("ja") && upper)
            return texts.ResText(stamp.text);
        if (v == QLatin1StringView("nein"))
            return QString();
        return field(sym);
    }
    if (sym == QLatin1StringView("frei7") && (coverValue(s, "frei5") == QLatin1StringView("ja") || coverValue(s, "frei6") == QLatin1StringView("ja")))
        return texts.ResText(2297);
    return field(sym);
}

/// The "qs9000te" fields printed bold at their own size when their cover
/// value is "ja".
bool qs9000teStamp(const PrintForm& s, const QString& sym)
{
    return (sym == QLatin1StringView("a_nok") || sym == QLatin1StringView("frei5") || sym == QLatin1StringView("frei6")) &&
           s.pagination().m_zrpAktZarp && s.pagination().m_zrpAktZarp->VariSym(sym) == QLatin1StringView("ja");
}

bool signatureField(const QString& sym) { return sym == QLatin1StringView("l_name_unter") || sym.startsWith(QStringLiteral("l_datum_")); }

}  // namespace

std::vector<HeadFieldItem> HeadFieldLayout::layout(PrintForm& s, bool buyer, const Options& options)
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    const QString type = lowerType();
    const bool qs9000te = type == QLatin1StringView("qs9000te") && model::session().SonderQS9000te;
    // The buyer copy moves addresses to their counterparts, except on
    // continuation sheets and where the host asked to keep them.
    const bool exchangeAddresses = buyer && !lib.g_bFolgeblatt && !model::session().KeinIstwertTauschHost;
    std::vector<HeadFieldItem> items;
    items.reserve(size_t(std::max<int16_t>(s.definition().m_nAnzPos, 0)));  // about one item a field, on every page
    // A second l_name1 or a_name1 entry on a "vda24" form keeps its own
    // place after the first one went to the partner's.
    bool lName1Pending = false, aName1Pending = false;
    for (int16_t k = 0; k < s.definition().m_nAnzPos; ++k) {
        const auto& posPtr = s.definition().m_aPos.at(size_t(k));
        if (!posPtr || !s.PosInMode(k, 2))
            continue;
        const FrmPosi& pos = *posPtr;
        const QString& sym = pos.sSym;
        auto fieldText = [&](const QString& symbol) { return s.GetFieldText(symbol, pos.sDel); };
        QString text;
        if (fixedText(s, sym, fieldText, text)) {
        } else if (qs9000te) {
            text = qs9000teText(s, pos, fieldText);
        } else {
            // The signer's picture stands beside the field even when the
            // field itself is empty.
            if (signatureField(sym)) {
                HeadFieldItem signature;
                signature.kind = HeadFieldItem::Kind::Signature;
                signature.field = &pos;
                signature.x = pos.lngPos;
                signature.y = pos.lngYp;
                items.push_back(signature);
            }
            text = fieldText(sym);
        }
        // The user's setting exchanges supplier and customer part data. Every
        // field is then taken anew: the partner's value for the exchanged
        // pairs, its own plain value for all others, so that notes, stamps
        // and copied fields give way to what their symbols hold.
        if (lib.g_bAdressTausch)
            text = fieldText(exchangePartner(sym));
        if (!s.headFieldOnThisSheet(sym))
            continue;
        if (lib.g_bFolgeblatt && sym == QLatin1StringView("anzb") && !text.isEmpty())
            text = vb::formatNumber(vb::Val(text) - options.pageCountShift);
        if (type == QLatin1StringView("dvi_new") && text.isEmpty())
            text = s.GetVolet5Value(sym);
        if (text.isEmpty())
            continue;
        text = markersAsCharacters(text);

        // A field's own font only while the user font setting is on.
        const bool ownFont = lib.g_bUserFont;
        HeadFieldItem item;
        item.field = &pos;
        item.text = text;
        item.x = pos.lngPos;
        item.y = pos.lngYp;
        item.fontName = ownFont && !pos.font.isEmpty() ? pos.font : s.view().m_sFont;
        item.fontSize = ownFont && pos.FontSize >= 1 ? double(pos.FontSize) : s.definition().m_dblScreenSize;
        item.bold = ownFont && pos.FontBold;
        if (PrintForm::fittedHeadField(pos)) {
            item.kind = HeadFieldItem::Kind::Fitted;
            items.push_back(item);
            continue;
        }

        // A plain field loses a point at a time until it fits its width.
        int32_t shift = 0;
        double available = pos.lngWidth;
        s.setBoxFont(item.fontName, item.fontSize, item.bold);
        while (s.TextWidth(text) > available) {
            item.fontSize -= 1;
            shift += kShiftPerPoint;
            s.setBoxFont(item.fontName, item.fontSize, item.bold);
            if (item.fontSize < kMinimumFontSize)
                available = s.TextWidth(text) + 10;
        }
        if (options.printSizes)
            item.fontSize -= s.definition().m_dblScreenSize - s.definition().m_dblFontSize;
        item.y += shift;

        if (exchangeAddresses) {
            if (type == QLatin1StringView("vda24") && sym == QLatin1StringView("l_name1") && lName1Pending) {
                lName1Pending = false;
            } else if (type == QLatin1StringView("vda24") && sym == QLatin1StringView("a_name1") && aName1Pending) {
                aName1Pending = false;
            } else {
                const int16_t n = s.AddressText(sym, 1, [&](const QString& line, const FrmPosi& at) {
                    HeadFieldItem moved = item;
                    moved.field = &at;
                    moved.text = markersAsCharacters(line);
                    moved.x = at.lngPos;
                    moved.y = at.lngYp;
                    if (!moved.text.isEmpty())
                        items.push_back(moved);
                });
                if (!s.view().m_sAdressText.isEmpty())
                    item.text = markersAsCharacters(s.view().m_sAdressText);
                if (sym == QLatin1StringView("l_name1"))
                    lName1Pending = true;
                if (sym == QLatin1StringView("a_name1"))
                    aName1Pending = true;
                if (n == PrintForm::kAddressSuppressed)
                    continue;
                if (n >= 0 && n < s.definition().m_nAnzPos && s.definition().m_aPos.at(size_t(n))) {
                    item.x = s.definition().m_aPos.at(size_t(n))->lngPos;
                    item.y = double(s.definition().m_aPos.at(size_t(n))->lngYp) + shift;
                }
            }
        }

        if (item.text == s.definition().m_sKreuz) {
            item.bold = true;
        } else if (sym == QLatin1StringView("ungueltig") && model::session().Ungueltig) {
            item.fontSize = kInvalidStampSize;
            item.bold = true;
            item.red = true;
            item.stamp = true;
        } else if (qs9000te && qs9000teStamp(s, sym)) {
            item.fontSize = kQs9000teStampSize;
            item.bold = true;
            item.stamp = true;
        }
        items.push_back(item);
    }
    return items;
}

}  // namespace zarp::printform
