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
#include <map>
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
/// afresh at its K2001 line, so a characteristic never takes a value of the
/// one before.
struct Merkmal {
    int index = 0;  // the characteristic's index in the file; slot index-1 of a value line
    bool begonnen = false;  // its K2001 line was read
    QString nummer;
    QString bezeichnung;
    double soll = 0;  // rounded to 3 places
    // Deviations from the nominal, rounded to 5 places. A side the file
    // gives no limit or allowance for stays unset: it is an open side, not
    // a tolerance of 0.
    std::optional<double> ot, ut;
    bool otVonGrenze = false, utVonGrenze = false;  // the deviation came from a limit
    QString einheit;
    std::vector<QString> werte;  // samples of the first subgroup, by value line
    bool hatWerte = false;
};

/// The index a key field carries after a slash ("K2002/3"); 0 for a field
/// without one.
int feldIndex(QStringView zeile)
{
    if (zeile.size() < 7 || zeile[5] != u'/')
        return 0;
    qsizetype ende = 6;
    while (ende < zeile.size() && zeile[ende].isDigit())
        ++ende;
    bool ok = false;
    const int i = zeile.mid(6, ende - 6).toInt(&ok);
    return ok && i > 0 ? i : 0;
}

/// Attributes of a value that is no measurement: 255 not valid, 256
/// deleted in the measuring program. Such a value leaves its sample empty,
/// so that a deleted value neither counts nor fails its row.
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

    // A field with an index ("K2002/3") belongs to the characteristic of
    // that index, wherever it stands; one without belongs to the
    // characteristic begun by the last K2001 line. A characteristic's index
    // is the one its K2001 line gives, else its place in the file.
    std::vector<Merkmal> merkmale;  // in file order
    std::map<int, size_t> nachIndex;
    std::optional<size_t> offen;    // begun by the last K2001
    double stichprobe = 0;          // K8500: subgroup size
    QString zweitwert;              // K3301: values go to "ist2" in the VDA "P" types
    QStringList wertZeilen;
    const auto neuesMerkmal = [&](int index) {
        merkmale.emplace_back().index = index;
        nachIndex[index] = merkmale.size() - 1;
        return merkmale.size() - 1;
    };

    // A file may hold several parts one after the other, each with its own
    // part fields, characteristics and values. Only the first is read, so
    // that no value of another part becomes a sample of its
    // characteristics: it ends at the part fields (K0100, K1001) of the next
    // part once its own characteristics began, and after its value lines
    // at a part field or a new characteristic. Fields of its own
    // characteristics after the values still count.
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
        const bool teilFeld = key.startsWith(u"K0") || key.startsWith(u"K1");
        if ((!wertZeilen.isEmpty() && (teilFeld || key == u"K2001")) || (partStarted && (key == u"K0100" || key == u"K1001"))) {
            partEnd = i;
            break;
        }
        const qsizetype blank = zeile.indexOf(u' ');
        const QString text = blank >= 0 ? zeile.mid(blank + 1) : zeile;
        const int index = feldIndex(zeile);
        if (key == u"K2001") {
            const int eigener = index > 0 ? index : int(merkmale.size()) + 1;
            const auto da = nachIndex.find(eigener);
            // Fields given before their K2001 line already made it.
            if (da != nachIndex.end() && !merkmale[da->second].begonnen) {
                offen = da->second;
            } else {
                if (qsizetype(merkmale.size()) >= ProtocolFile::kMaxLines)
                    return beenden(ProtocolStatus::TooLarge, vorher);
                offen = neuesMerkmal(eigener);
            }
            merkmale[*offen].nummer = text;
            merkmale[*offen].begonnen = true;
            partStarted = true;
        } else if (key == u"K8500") {
            const auto n = dfqZahl(text);
            if (!n)
                return beenden(ProtocolStatus::BadValue, vorher);
            stichprobe = *n;
        } else if (key == u"K3301") {
            zweitwert = zeile.mid(6);
        } else if (key.startsWith(u"K2")) {
            std::optional<size_t> ziel = offen;
            if (index > 0) {
                if (const auto da = nachIndex.find(index); da != nachIndex.end()) {
                    ziel = da->second;
                } else {
                    if (qsizetype(merkmale.size()) >= ProtocolFile::kMaxLines)
                        return beenden(ProtocolStatus::TooLarge, vorher);
                    ziel = neuesMerkmal(index);
                }
            }
            if (!ziel)
                continue;
            // The limits become deviations from the nominal given so far.
            Merkmal& m = merkmale[*ziel];
            if (key == u"K2002") {
                m.bezeichnung = QString(text).replace(u'^', u' ');
            } else if (key == u"K2101") {
                if (const auto v = dfqZahl(text))
                    m.soll = common::MessModule::Runden(*v, 3);
            } else if (key == u"K2110") {
                if (const auto v = dfqZahl(text)) {
                    m.ut = common::MessModule::Runden(*v - m.soll, 5);
                    m.utVonGrenze = true;
                }
            } else if (key == u"K2111") {
                if (const auto v = dfqZahl(text)) {
                    m.ot = common::MessModule::Runden(*v - m.soll, 5);
                    m.otVonGrenze = true;
                }
            } else if (key == u"K2112" || key == u"K2113") {
                // Many files give a side's tolerance only as its allowance,
                // the deviation itself; without it that side would be open.
                // A limit of the same side goes first.
                const bool unten = key == u"K2112";
                if (const auto v = dfqZahl(text); v && !(unten ? m.utVonGrenze : m.otVonGrenze))
                    (unten ? m.ut : m.ot) = common::MessModule::Runden(*v, 5);
            } else if (key == u"K2142") {
                m.einheit = text;
            }
        }
    }

    // Told only when a value was left out: a key field after the values
    // that no value follows loses nothing.
    m_furtherPartsLeftOut = std::any_of(zeilen.cbegin() + partEnd, zeilen.cend(),
                                        [](const QString& z) { return !z.startsWith(u'K') && !vb::Trim(z).isEmpty(); });

    // The values: one slot per characteristic in each value line; only the
    // first subgroup reaches the report. The slots run up to the highest
    // index, so a characteristic after one the file leaves out keeps its
    // values.
    const qsizetype anzahl = nachIndex.empty() ? 0 : qsizetype(nachIndex.rbegin()->first);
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
            // Slot b holds the values of the characteristic of index b + 1.
            const auto da = nachIndex.find(int(b) + 1);
            if (da == nachIndex.end())
                continue;
            Merkmal& m = merkmale[da->second];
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

    for (const Merkmal& m : merkmale) {
        if (!m.hatWerte)
            continue;
        common::csvSep line;
        const auto setze = [&](int16_t pos, const QString& wert) {
            if (pos >= 0)
                line.setVaris(pos, wert);
        };
        // The line's separator must not come from a field.
        setze(posPos, QString(m.nummer).replace(u'^', u'_'));
        setze(bezPos, m.bezeichnung);
        setze(sollPos, zahlText(m.soll));
        setze(otPos, m.ot ? zahlText(*m.ot) : QString());
        setze(utPos, m.ut ? zahlText(*m.ut) : QString());
        setze(massPos, vb::Trim(m.einheit).replace(u'^', u'_'));
        const QStringList werte(m.werte.begin(), m.werte.end());
        setze(istPos, werte.join(u';'));
        if (!m_lines.add(line.quellstring()))
            return beenden(ProtocolStatus::TooLarge, vorher);
    }
    return beenden(ProtocolStatus::Ok, vorher);
}

}  // namespace zarp::protocol
