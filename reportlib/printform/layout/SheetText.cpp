#include "reportlib/printform/layout/SheetText.h"

#include "platform/vb/Conversions.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/ZarpPosi.h"

#include <QStringList>

#include <utility>

namespace zarp::printform {

namespace {
const std::pair<const char*, const char*> kExchangedFields[] = {
    {"l_ben", "a_ben"},     {"l_sach_nr", "a_sach_nr"}, {"l_sach_ver", "a_sach_ver"},           {"l_zeichnr", "a_zeichnr"},
    {"l_stand", "a_stand"}, {"l_datum", "a_datum"},     {"l_stand+l_datum", "a_stand+a_datum"},
};
}  // namespace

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

void balanceValueBrackets(QString& line)
{
    QString probe = line;
    probe.remove(kValueSeparator);
    if (probe.startsWith(u'[') && !probe.endsWith(u']') && !probe.contains(u']'))
        line += u']';
    else if (probe.endsWith(u']') && !probe.startsWith(u'[') && !probe.contains(u'['))
        line.prepend(u'[');
}

QString lowerType() { return foundation::lib().MessModule.AktBerTyp.toLower(); }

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

RowPageLines rowPageLines(model::ZarpPosi* posi, int16_t page)
{
    RowPageLines r;
    const int16_t pageAd = posi ? posi->PageAd() : 0;
    if (!posi || pageAd <= 0)
        return r;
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
    }
    const int16_t upper = posi->PageAdStartRowUbound();
    for (int16_t idx = 0; idx <= upper - 1; ++idx) {
        posi->m_iStartRowIndex = idx;
        r.further += posi->PageAdStartRow();
    }
    return r;
}

}  // namespace zarp::printform
