#include "reportlib/model/EmMerkmal.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/ModelErrors.h"
#include "reportlib/model/PrintNumbers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarp::model {

namespace {

constexpr double kOutsideTolerance = 1e-12;
constexpr double kZeroSpread = 1e-8;

// A tolerance as the runtime's Str writes it: leading blank for values
// >= 0 and no zero before the point (" .2", "-.1").
QString strNumber(double v)
{
    QString s = vb::Str(v);
    if (s.startsWith(QStringLiteral(" 0.")))
        s.remove(1, 1);
    else if (s.startsWith(QStringLiteral("-0.")))
        s.remove(1, 1);
    return s;
}

struct Spread {
    double mean = 0;
    double squares = 0;  // sum of squared deviations from the mean
};

Spread spreadOf(const std::vector<double>& values)
{
    Spread s;
    if (values.empty())
        return s;
    for (double v : values)
        s.mean += v;
    s.mean /= double(values.size());
    for (double v : values)
        s.squares += (v - s.mean) * (v - s.mean);
    return s;
}

}  // namespace

EmMerkmal::EmMerkmal() : m_daten(std::make_shared<common::csvSep>()) {}

void EmMerkmal::setAnzNachKomma(int16_t n) { m_format = QStringLiteral("0.") + QString(std::max<int16_t>(n, 0), u'0'); }

int EmMerkmal::findIn(const common::csvSep& list, const QString& sym) const
{
    // Up to and including the upper index: the empty item behind a final
    // "^" is found too.
    const QStringList& items = list.items();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i) == sym)
            return int(i);
    return -1;
}

QString EmMerkmal::GetSymString(const QString& sSym) const
{
    if (!m_symbols)
        throw objectNotSet();
    const int i = findIn(*m_symbols, sSym);
    return i < 0 ? QString() : m_daten->varis(static_cast<int16_t>(i));
}

void EmMerkmal::SetSymString(const QString& sSym, const QString& sText)
{
    if (!m_symbols)
        throw objectNotSet();
    const int i = findIn(*m_symbols, sSym);
    if (i >= 0)
        m_daten->setVaris(static_cast<int16_t>(i), sText);
}

QString EmMerkmal::GetGridSymString(const QString& sSym) const
{
    if (!m_gridSymbols)
        throw objectNotSet();
    const int i = findIn(*m_gridSymbols, sSym);
    return i < 0 ? QString() : m_gridDaten.varis(static_cast<int16_t>(i));
}

QString EmMerkmal::DatenString() const
{
    if (!m_gridSymbols)
        throw objectNotSet();
    QString out;
    for (const QString& sym : m_gridSymbols->items())
        out += GetSymString(sym) + u'^';
    return out;
}

void EmMerkmal::setDatenString(const QString& sVarStr)
{
    if (!m_symbols)
        throw objectNotSet();
    m_gridDaten.setQuellstring(sVarStr);
    QString norm;
    const QStringList& symbols = m_symbols->items();
    for (qsizetype i = 0; i + 1 < symbols.size(); ++i)
        norm += GetGridSymString(symbols.at(i)) + u'^';
    m_daten->setQuellstring(norm);
    nummer = m_daten->varis(0);
}

QString EmMerkmal::NormString() const
{
    if (!m_symbols)
        throw objectNotSet();
    QString out;
    for (const QString& sym : m_symbols->items())
        out += GetSymString(sym) + u'^';
    return out;
}

QString EmMerkmal::GetSymValue(const QString& sSym) const
{
    if (sSym == u"nr")
        return nummer;
    if (sSym == u"ist1" || sSym == u"ist2")
        return formatValues(GetSymString(sSym));
    if (sSym == u"tol") {
        const bool lowOpen = utoffen();
        const bool highOpen = otoffen();
        if (lowOpen && highOpen)
            return QString();
        return u'(' + (lowOpen ? QString() : strNumber(ut())) + u',' + (highOpen ? QString() : strNumber(ot())) + u')';
    }
    return GetSymString(sSym);
}

QString EmMerkmal::GetSymStr(const QString& sStr, const QString& sSep) const
{
    QString out;
    bool first = true;
    for (const QString& sym : sStr.split(u'+')) {
        const QString text = GetSymValue(sym);
        if (!first && !out.isEmpty())
            out += sSep;
        out += text;
        first = false;
    }
    return out;
}

void EmMerkmal::Clear()
{
    m_urwerte.clear();
    Fehler = 0;
}

int32_t EmMerkmal::anzwerte()
{
    m_anzwerte = int32_t(m_urwerte.size());
    return m_anzwerte;
}

void EmMerkmal::setNachkomma(double v)
{
    const double r = vb::roundHalfEven(v);
    if (!(r >= 0 && r <= 255))
        throw vb::VbError::overflow();
    m_nachkomma = static_cast<uint8_t>(r);
}

double EmMerkmal::symbolNumber(const QString& sym) const
{
    const QString text = GetSymString(sym);
    return PrintNumbers::isNumber(text) ? PrintNumbers::numberValue(text) : 0.0;
}

double EmMerkmal::ut() const { return symbolNumber(QStringLiteral("ut")); }
double EmMerkmal::ot() const { return symbolNumber(QStringLiteral("ot")); }
double EmMerkmal::soll() const { return symbolNumber(QStringLiteral("sollwert")); }

void EmMerkmal::setStatus(const QString& status)
{
    const std::optional<double> v = vb::parseLocaleNumber(status);
    if (!v)
        throw vb::VbError::typeMismatch();
    m_status = vb::CLng(*v);
}

QString EmMerkmal::GetUrwert(int32_t nr) const
{
    for (const auto& u : m_urwerte)
        if (u->nr == nr)
            return u->wert;
    return QString();
}

void EmMerkmal::RemoveUrwert(int32_t m_lngStip)
{
    for (qsizetype i = 0; i < m_urwerte.size(); ++i) {
        if (m_urwerte.at(i)->nr == m_lngStip) {
            Ergebnis = kKeinErgebnis;
            m_status = kInArbeit;
            m_urwerte.removeAt(i);
            evaluate();
            return;
        }
    }
}

int16_t EmMerkmal::UrErg(int32_t m_lngStip) const
{
    for (const auto& u : m_urwerte)
        if (u->nr == m_lngStip)
            return u->erg;
    return 0;
}

void EmMerkmal::AddUrwert(const std::shared_ptr<PrMesswert>& mesUrwert, int32_t& probenr)
{
    if (!mesUrwert)
        throw objectNotSet();
    if (mesUrwert->erg != 4) {
        const int16_t erg = CheckUrwert(*mesUrwert);
        mesUrwert->erg = erg == 5 ? 1 : erg;
    }
    if (probenr != 0) {
        mesUrwert->nr = probenr;
    } else {
        // Samples are numbered from 1, as Skip and GetUrwert address them.
        int32_t highest = 0;
        for (const auto& u : m_urwerte)
            highest = std::max(highest, u->nr);
        mesUrwert->nr = highest + 1;
        probenr = mesUrwert->nr;
    }
    for (qsizetype i = 0; i < m_urwerte.size(); ++i) {
        if (m_urwerte.at(i)->nr == mesUrwert->nr) {
            m_urwerte.removeAt(i);
            break;
        }
    }
    m_urwerte << mesUrwert;
    evaluate();
}

void EmMerkmal::Skip()
{
    for (int32_t nr = 1; nr <= stip_n; ++nr) {
        if (!GetUrwert(nr).isEmpty())
            continue;
        auto skipped = std::make_shared<PrMesswert>();
        skipped->wert = QStringLiteral("Skip");
        skipped->erg = 4;
        int32_t n = nr;
        AddUrwert(skipped, n);
    }
}

void EmMerkmal::UnSetSkip()
{
    m_urwerte.removeIf([](const std::shared_ptr<PrMesswert>& u) { return u->erg == 4; });
    evaluate();
}

int16_t EmMerkmal::CheckUrwert(const PrMesswert& mesUrwert) const
{
    // Single values are checked attributively: "1" is a good unit.
    return mesUrwert.wert == u"1" ? 0 : 1;
}

void EmMerkmal::evaluate()
{
    Ergebnis = kNichtAbgelehnt;
    int32_t defects = 0;
    for (const auto& u : m_urwerte) {
        if (u->erg == 1)
            defects += u->anzahl;
        else if (u->erg == 4)
            m_status = kUebersprungen;
    }
    Fehler = defects;
    const qsizetype count = m_urwerte.size();
    if (stip_k > 0) {
        if (count < stip_n) {
            m_status = kInArbeit;
            Ergebnis = kKeinErgebnis;
            m_isoloc = false;
        } else {
            m_status = kKomplett;
            Ergebnis = variableEvaluation();
        }
    } else if (Fehler >= stip_d) {
        m_status = kKomplett;
        Ergebnis = kAbgelehnt;
    }
    if (count == 0) {
        Ergebnis = kKeinErgebnis;
        m_status = kKeineWerte;
        m_isoloc = false;
    }
    if (count > 0 && m_status == kKeineWerte)
        m_status = kInArbeit;
    if (count == stip_n && m_status != kUebersprungen)
        m_status = kKomplett;
}

uint8_t EmMerkmal::variableEvaluation()
{
    std::vector<double> values;
    for (const auto& u : m_urwerte)
        if (u->erg != 4)  // skipped samples carry no value
            values.push_back(common::MessModule::ZahlWert(u->wert));
    if (values.empty())
        return kKeinErgebnis;
    m_isoloc = true;
    const Spread spread = spreadOf(values);
    const double c = spread.squares / double(values.size());
    const double s = c > 0 ? std::sqrt(c) : 0.0;
    if (s + 1e-12 < kZeroSpread && s - 1e-12 > -kZeroSpread) {
        m_qOben = 100;
        m_qUnten = 100;
        return kNichtAbgelehnt;
    }
    // The limits come from the record's own nominal value and tolerances.
    double nominal = 0, upperTol = 0, lowerTol = 0;
    if (m_symbols) {
        nominal = soll();
        upperTol = ot();
        lowerTol = ut();
    }
    m_qOben = (nominal + upperTol - spread.mean) / s;
    m_qUnten = (spread.mean - (nominal + lowerTol)) / s;
    return m_qUnten < stip_k ? kAbgelehnt : kNichtAbgelehnt;
}

QString EmMerkmal::number(double v) const { return common::MessModule::FormatWert(v, m_format); }

QString EmMerkmal::formatValues(const QString& valueText) const
{
    if (valueText.isEmpty())
        return QString();
    QString tmpl = GetSymString(QStringLiteral("format"));
    if (tmpl.isEmpty())
        tmpl = QStringLiteral("#wert");

    const QStringList items = valueText.split(u',');
    std::vector<double> values;
    for (const QString& item : items)
        if (!item.isEmpty())
            values.push_back(common::MessModule::ZahlWert(item));
    const bool upperOpen = otoffen();
    const bool lowerOpen = utoffen();
    const double nominal = soll();
    const double upper = nominal + ot();
    const double lower = nominal + ut();
    int outside = 0;
    for (double v : values)
        if ((!upperOpen && v > upper + kOutsideTolerance) || (!lowerOpen && v < lower - kOutsideTolerance))
            ++outside;
    const Spread spread = spreadOf(values);
    const bool none = values.empty();

    QStringList parts;
    for (const QString& word : tmpl.split(u' ')) {
        if (!word.startsWith(u'#')) {
            parts << word;
            continue;
        }
        QString r;
        if (word == u"#wert" || word == u"#pmws") {
            // Formed in floating point: any number of values outside prints.
            if (!none)
                r = number(outside * 100.0 / double(values.size()));
        } else if (word == u"#amws") {
            r = QString::number(outside);
        } else if (word == u"#xq") {
            if (!none)
                r = number(spread.mean);
        } else if (word == u"#xmin") {
            if (!none)
                r = number(*std::min_element(values.begin(), values.end()));
        } else if (word == u"#xmax") {
            if (!none)
                r = number(*std::max_element(values.begin(), values.end()));
        } else if (word == u"#anz") {
            r = QString::number(items.size());
        } else if (word == u"#cmk") {
            if (!none && !upperOpen && !lowerOpen) {
                double cmk = 0;
                if (values.size() >= 2 && spread.squares > 0) {
                    const double s = std::sqrt(spread.squares / double(values.size() - 1));
                    cmk = std::min(upper - spread.mean, spread.mean - lower) / (3 * s);
                }
                r = common::MessModule::FormatWert(cmk, QStringLiteral("0.0000"));
            }
        } else if (word == u"#einheit") {
            r = GetSymString(QStringLiteral("eh"));
        }
        parts << r;
    }
    QString out = parts.join(u' ');
    if (out.startsWith(u' '))
        out.remove(0, 1);
    return out;
}

}  // namespace zarp::model
