#include "reportlib/formats/protocol/clsMessProtokollImpDFQ.h"
#include "platform/vb/Conversions.h"

#include "common/MessModuleValues.h"
#include "common/csvSep.h"
#include "platform/com/MemberRows.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/TeilBericht.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace zarp::protocol {

namespace {

/// A number as the transfer format writes it: "." as decimal sign, no
/// group separators, blanks around it allowed; nothing for any other text.
std::optional<double> dfqZahl(QStringView text)
{
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
        return l;
    }();
    const QString t = vb::Trim(text.toString());
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

/// One characteristic as its key fields describe it. Every field starts
/// unset, so a characteristic never takes a value of the one before.
struct Merkmal {
    QString nummer;
    QString bezeichnung;
    std::optional<double> soll;  // rounded to 3 places
    std::optional<double> ugw;   // lower limit
    std::optional<double> ogw;   // upper limit
    std::optional<double> uab;   // lower allowance (deviation from the nominal)
    std::optional<double> oab;   // upper allowance
    QString einheit;
    std::vector<QString> werte;  // samples of the first subgroup, by value line
    qsizetype feldWerte = 0;     // samples given as K0001 fields
    bool hatWerte = false;
};

/// The key fields the reader evaluates.
enum class Feld { Nummer, Bezeichnung, Soll, Ugw, Ogw, Uab, Oab, Einheit, Andere };

Feld feldVon(QStringView key)
{
    if (key == u"K2001")
        return Feld::Nummer;
    if (key == u"K2002")
        return Feld::Bezeichnung;
    if (key == u"K2101")
        return Feld::Soll;
    if (key == u"K2110")
        return Feld::Ugw;
    if (key == u"K2111")
        return Feld::Ogw;
    if (key == u"K2112")
        return Feld::Uab;
    if (key == u"K2113")
        return Feld::Oab;
    if (key == u"K2142")
        return Feld::Einheit;
    return Feld::Andere;
}

/// Stores one key field in a characteristic (the limit texts that are no
/// number change nothing).
void setzen(Merkmal& m, Feld feld, const QString& text)
{
    switch (feld) {
    case Feld::Nummer:
        m.nummer = text;
        break;
    case Feld::Bezeichnung:
        m.bezeichnung = QString(text).replace(u'^', u' ');
        break;
    case Feld::Soll:
        if (const auto v = dfqZahl(text))
            m.soll = common::MessModule::Runden(*v, 3);
        break;
    case Feld::Ugw:
        if (const auto v = dfqZahl(text))
            m.ugw = *v;
        break;
    case Feld::Ogw:
        if (const auto v = dfqZahl(text))
            m.ogw = *v;
        break;
    case Feld::Uab:
        if (const auto v = dfqZahl(text))
            m.uab = *v;
        break;
    case Feld::Oab:
        if (const auto v = dfqZahl(text))
            m.oab = *v;
        break;
    case Feld::Einheit:
        m.einheit = text;
        break;
    case Feld::Andere:
        break;
    }
}

/// Deviation of a limit from the nominal, rounded to 5 places; without the
/// limit the allowance, which is that deviation already; 0 without either.
double abweichung(const std::optional<double>& grenze, const std::optional<double>& abmass, double soll)
{
    if (grenze)
        return common::MessModule::Runden(*grenze - soll, 5);
    return abmass ? common::MessModule::Runden(*abmass, 5) : 0.0;
}

/// Attributes of a value that is no measurement: 255 not valid, 256
/// deleted. Such a value leaves its sample empty.
bool keinMesswert(QStringView attribut)
{
    const QStringView a = attribut.trimmed();
    return a == u"255" || a == u"256";
}

}  // namespace

const com::ClassInfo& clsMessProtokollImpDFQ::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        using C = clsMessProtokollImpDFQ;
        com::RowList list = gemeinsameZeilen();
        list.push_back(rows.method<&C::Import>("Import", idImport, com::byRef("sFile", vb::VarType::String)));
        list.push_back(rows.method<&C::ImportSTA>("ImportSTA", idImportSTA, com::byRef("sFile", vb::VarType::String)));
        return com::MemberTable::fromRows(list);
    }();
    static const com::ClassInfo info{QStringLiteral("clsMessProtokollImpDFQ"),
                                     QStringLiteral("HxZarp.clsMessProtokollImpDFQ.1"),
                                     QStringLiteral("HxZarp.clsMessProtokollImpDFQ"),
                                     QStringLiteral("clsMessProtokollImpDFQ Class"),
                                     QUuid::fromString(u"{3E9B7A43-0C5D-4F27-8A63-D41B2E6C9F10}"),
                                     QUuid::fromString(u"{3E9B7A44-0C5D-4F27-8A63-D41B2E6C9F10}"),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<clsMessProtokollImpDFQ>()); }};
    return info;
}

bool clsMessProtokollImpDFQ::Import(const QString& sFile)
{
    const qsizetype vorher = m_lines.size();
    m_furtherPartsLeftOut = false;
    try {
        return leseDfq(sFile, vorher);
    } catch (const vb::VbError&) {
        // A number beyond what rounding can take.
        return beenden(ProtocolStatus::BadValue, vorher);
    }
}

bool clsMessProtokollImpDFQ::leseDfq(const QString& sFile, qsizetype vorher)
{
    const model::TeilBericht* tb = teilBericht();
    if (!tb)
        return beenden(ProtocolStatus::NoReport, vorher);
    QStringList zeilen;
    const ProtocolStatus gelesen = ProtocolFile::readLines(sFile, zeilen);
    if (gelesen != ProtocolStatus::Ok)
        return beenden(gelesen, vorher);

    std::vector<Merkmal> merkmale;
    Merkmal vorgabe;         // the fields given for all characteristics (index 0)
    qsizetype aktuell = -1;  // the characteristic of the last K2001
    double stichprobe = 0;   // K8500: subgroup size
    QString zweitwert;       // K3301: values go to "ist2" in the VDA "P" types
    QStringList wertZeilen;

    // A file may hold several parts one after the other, each with its own
    // part fields, characteristics and values. Only the first is read, so
    // that no value of another part becomes a sample of its
    // characteristics: it ends at a key field after its value lines, or at
    // the part fields (K0100, K1001) of the next part once its own
    // characteristics or values began.
    bool partStarted = false;
    qsizetype partEnd = zeilen.size();
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QString& zeile = zeilen[i];
        if (!zeile.startsWith(u'K')) {
            if (!vb::Trim(zeile).isEmpty())
                wertZeilen.append(zeile);
            continue;
        }
        const QStringView key = QStringView(zeile).left(5);
        if (!wertZeilen.isEmpty() || (partStarted && (key == u"K0100" || key == u"K1001"))) {
            partEnd = i;
            break;
        }
        partStarted = partStarted || key == u"K2001" || key == u"K0001";
        const qsizetype blank = zeile.indexOf(u' ');
        const QString text = blank >= 0 ? zeile.mid(blank + 1) : zeile;
        // "K2002/3": the field of characteristic 3; "K2142/0": of every
        // characteristic that does not give its own.
        std::optional<qsizetype> index;
        bool fuerAlle = false;
        if (zeile.size() > 5 && zeile[5] == u'/') {
            const QStringView nr = QStringView(zeile).mid(6, blank >= 0 ? blank - 6 : -1);
            bool ok = false;
            const qlonglong n = nr.toLongLong(&ok);
            if (ok && n > ProtocolFile::kMaxLines)
                return beenden(ProtocolStatus::TooLarge, vorher);
            if (ok && n >= 1)
                index = n - 1;
            fuerAlle = ok && n == 0;
        }

        if (key == u"K8500") {
            const auto n = dfqZahl(text);
            if (!n)
                return beenden(ProtocolStatus::BadValue, vorher);
            stichprobe = *n;
            continue;
        }
        if (key == u"K3301") {
            zweitwert = index || fuerAlle ? text : zeile.mid(6);
            continue;
        }
        // Values given as key fields: "K0001/3 12.345" is a sample of
        // characteristic 3 ("K0001" alone of the first), "K0002/3 255" marks
        // that sample as not to be counted; date, time and the like pass.
        if (key == u"K0001" || key == u"K0002") {
            if (fuerAlle)
                continue;
            const qsizetype b = index.value_or(0);
            if (qsizetype(merkmale.size()) <= b)
                merkmale.resize(size_t(b + 1));
            Merkmal& m = merkmale[size_t(b)];
            if (key == u"K0002") {
                if (keinMesswert(text) && m.feldWerte > 0 && m.feldWerte <= qsizetype(m.werte.size()))
                    m.werte[size_t(m.feldWerte - 1)].clear();
                continue;
            }
            ++m.feldWerte;
            if (stichprobe > 0 && double(m.feldWerte) > stichprobe)
                continue;
            QString probe;
            if (blank >= 0 && !vb::Trim(text).isEmpty()) {
                const auto v = dfqZahl(text);
                if (!v)
                    return beenden(ProtocolStatus::BadValue, vorher);
                probe = zahlText(common::MessModule::Runden(*v, 5));
            }
            m.werte.push_back(probe);
            m.hatWerte = true;
            continue;
        }
        const Feld feld = feldVon(key);
        if (feld == Feld::Andere)
            continue;
        if (fuerAlle) {
            if (feld != Feld::Nummer)
                setzen(vorgabe, feld, text);
            continue;
        }
        qsizetype ziel;
        if (index) {
            ziel = *index;
            if (qsizetype(merkmale.size()) <= ziel)
                merkmale.resize(size_t(ziel + 1));
        } else if (feld == Feld::Nummer) {
            if (qsizetype(merkmale.size()) >= ProtocolFile::kMaxLines)
                return beenden(ProtocolStatus::TooLarge, vorher);
            merkmale.emplace_back();
            ziel = qsizetype(merkmale.size()) - 1;
        } else {
            ziel = aktuell;
        }
        if (feld == Feld::Nummer)
            aktuell = ziel;
        if (ziel >= 0)
            setzen(merkmale[size_t(ziel)], feld, text);
    }

    // Told only when a value was left out: a key field after the values
    // that no value follows loses nothing.
    m_furtherPartsLeftOut = std::any_of(zeilen.cbegin() + partEnd, zeilen.cend(), [](const QString& z) {
        return z.startsWith(u"K0001") || (!z.startsWith(u'K') && !vb::Trim(z).isEmpty());
    });

    // The values: one slot per characteristic in each value line; only the
    // first subgroup reaches the report.
    const qsizetype anzahl = qsizetype(merkmale.size());
    for (qsizetype z = 0; z < wertZeilen.size(); ++z) {
        if (stichprobe > 0 && double(z) >= stichprobe)
            break;
        QStringList faecher = wertZeilen[z].split(kWertTrenner);
        if (wertZeilen[z].endsWith(kWertTrenner))
            faecher.removeLast();
        const bool zuViele = faecher.size() > anzahl;
        for (qsizetype b = 0; b < std::min(faecher.size(), anzahl); ++b) {
            const QStringList felder = vb::Trim(faecher[b]).split(kFeldTrenner);
            const QString& wert = felder[0];
            QString probe;
            if (!(felder.size() > 1 && keinMesswert(felder[1])) && !wert.isEmpty()) {
                const auto v = dfqZahl(wert);
                if (!v)
                    return beenden(ProtocolStatus::BadValue, vorher);
                probe = zahlText(common::MessModule::Runden(*v, 5));
            }
            Merkmal& m = merkmale[size_t(b)];
            if (m.werte.size() < size_t(z))
                m.werte.resize(size_t(z), QString());  // value lines that lacked its slot
            m.werte.push_back(probe);
            m.hatWerte = true;
        }
        // A line with more slots than characteristics ends the values.
        if (zuViele)
            break;
    }

    const QString typ = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower();
    const bool pTyp = typ == u"vda23p" || typ == u"vda24p" || typ == u"vda25p";
    const bool zweiteSpalte = pTyp && (!zweitwert.isEmpty() || foundation::lib<foundation::HostModes>().ArbeitsModus == 1);

    const int16_t posPos = tb->SymPosi(QStringLiteral("pos"));
    const int16_t bezPos = tb->SymPosi(QStringLiteral("merkbez"));
    const int16_t sollPos = tb->SymPosi(QStringLiteral("sollwert"));
    const int16_t otPos = tb->SymPosi(QStringLiteral("ot"));
    const int16_t utPos = tb->SymPosi(QStringLiteral("ut"));
    const int16_t massPos = tb->SymPosi(QStringLiteral("mass"));
    const int16_t istPos = tb->SymPosi(zweiteSpalte ? QStringLiteral("ist2") : QStringLiteral("ist1"));

    for (Merkmal m : merkmale) {
        if (!m.hatWerte)
            continue;
        if (m.bezeichnung.isEmpty())
            m.bezeichnung = vorgabe.bezeichnung;
        if (m.einheit.isEmpty())
            m.einheit = vorgabe.einheit;
        if (!m.soll)
            m.soll = vorgabe.soll;
        // A side of its own, by limit or allowance, goes before the one
        // given for all characteristics.
        if (!m.ugw && !m.uab) {
            m.ugw = vorgabe.ugw;
            m.uab = vorgabe.uab;
        }
        if (!m.ogw && !m.oab) {
            m.ogw = vorgabe.ogw;
            m.oab = vorgabe.oab;
        }
        const double soll = m.soll.value_or(0);
        common::csvSep line;
        const auto setze = [&](int16_t pos, const QString& wert) {
            if (pos >= 0)
                line.setVaris(pos, wert);
        };
        // The line's separator must not come from a field.
        setze(posPos, QString(m.nummer).replace(u'^', u'_'));
        setze(bezPos, m.bezeichnung);
        setze(sollPos, zahlText(soll));
        setze(otPos, zahlText(abweichung(m.ogw, m.oab, soll)));
        setze(utPos, zahlText(abweichung(m.ugw, m.uab, soll)));
        setze(massPos, vb::Trim(m.einheit).replace(u'^', u'_'));
        QStringList werte(m.werte.begin(), m.werte.end());
        setze(istPos, werte.join(u';'));
        if (!m_lines.add(line.quellstring()))
            return beenden(ProtocolStatus::TooLarge, vorher);
    }
    return beenden(ProtocolStatus::Ok, vorher);
}

}  // namespace zarp::protocol
