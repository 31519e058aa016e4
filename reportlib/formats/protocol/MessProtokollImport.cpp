#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "common/CommonState.h"
#include "reportlib/formats/ImportFrame.h"

#include "common/csvSep.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/formats/protocol/clsMessProtokollImpCLP.h"
#include "reportlib/formats/protocol/clsMessProtokollImpDFQ.h"
#include "reportlib/formats/protocol/clsMessProtokollImpSTA.h"
#include "reportlib/model/MessProtokollDefinitionen.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"


#include <algorithm>
#include <cmath>

namespace zarp::protocol {

// The frame every import into a part report shares.
using import::Busy;
using import::kTextImportError;
using import::kTextNoSemantics;
using import::kTextPartMissing;
using import::teilberichtNr;

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextBadImportFile = 2079; // "Error in import file."
constexpr int kTextReplaceValues = 2322; // "Replace actual values?"
constexpr int kTextOtherNominal = 2888;  // "... differ from those of the line with the same number ... %1 ... Merge ...?"
constexpr int kTextFirstPartOnly = 2894; // "The file holds more than one part: only the first part was read ..."

/// What ".wrt" puts after each nest value: seven empty rating fields and
/// the nest's ":".
const QString kNestTrenner = QString(7, QChar(0x00B0)) + u':';

/// The line of a ".3dz", ".prn" or ".clp" protocol row that held no value.
bool leereZehnerZeile(const QString& z) { return z.size() == 10 && z.count(u'^') == 10; }

}  // namespace

ReaderZeilen LeseMitProtokollReader(MachineFormat f, const QString& sPfad, const model::Bericht& bericht, int16_t nTeil,
                                    const QString& sSymbole, const model::MessProtokollDefinitionen* definitionen, Prompter& prompter)
{
    ReaderZeilen r;
    auto take = [&](const auto& reader) {
        for (int16_t i = 0; i < reader.UboundMerkmalArray(); ++i)
            if (const QString z = reader.GetMerkmal(i); !z.isEmpty())
                r.zeilen << z;
    };
    if (f == MachineFormat::Clp) {
        const model::MessProtokollDefinitionen keine;
        protocol::clsMessProtokollImpCLP clp(definitionen ? *definitionen : keine);
        const bool ok = clp.Import(sPfad, sSymbole);
        if (clp.m_iAktProtokoll == -1)
            return r;  // no "*.clp" type: nothing is imported
        if (!ok) {
            r.gelesen = false;
            return r;
        }
        const auto typ = definitionen->Typ(clp.m_iAktProtokoll);
        r.suchSpalten = typ->m_sSearchCols;
        r.modus = typ->m_sWriteMode;
        if (r.modus == u"5" || r.modus == u"6") {
            const bool ersetzen = prompter.message(ResText(kTextReplaceValues), common::commonState().AppTitle, Prompter::Buttons::YesNo,
                                                   Prompter::Icon::Question)
                                  == Prompter::Yes;
            r.modus = r.modus == u"5" ? (ersetzen ? QStringLiteral("1") : QStringLiteral("2"))
                                      : (ersetzen ? QStringLiteral("3") : QStringLiteral("4"));
        }
        take(clp);
        return r;
    }
    // ".dfq" and ".sta": merged by position, write mode "2".
    auto lies = [&](auto& reader) {
        reader.m_iTeilberichtsNr = nTeil;
        reader.setBericht(&bericht);
        r.gelesen = reader.Import(sPfad);
        take(reader);
    };
    if (f == MachineFormat::Dfq) {
        protocol::clsMessProtokollImpDFQ dfq;
        lies(dfq);
        r.furtherPartsLeftOut = r.gelesen && dfq.furtherPartsLeftOut();
    } else {
        protocol::clsMessProtokollImpSTA sta;
        lies(sta);
    }
    return r;
}

namespace {

/// A nominal value or tolerance as a number: "." or a lone "," as decimal
/// sign, a leading sign allowed; an empty one is 0.
std::optional<double> sollZahl(QString s)
{
    s = s.trimmed();
    if (s.isEmpty())
        return 0.0;
    if (!s.contains(u'.') && s.count(u',') == 1)
        s.replace(u',', u'.');
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

bool gleicherSollwert(const QString& a, const QString& b)
{
    const auto x = sollZahl(a), y = sollZahl(b);
    if (x && y)
        return std::abs(*x - *y) <= 1e-9 * std::max({1.0, std::abs(*x), std::abs(*y)});
    return a.trimmed() == b.trimmed();
}

}  // namespace

QString AbweichungVonZeile(const model::TeilBericht& tb, const QString& datei, const QString& gehalten)
{
    const QStringList neu = datei.split(u'^'), alt = gehalten.split(u'^');
    auto feld = [&tb](const QStringList& z, const char* sym) {
        const int16_t p = tb.SymPosi(QString::fromLatin1(sym));
        return p >= 0 ? z.value(p).trimmed() : QString();
    };
    bool anders = false;
    for (const char* sym : {"sollwert", "ot", "ut"}) {
        // A reader writes 0 or nothing for what its file does not give (a
        // DFQ file without nominal value or limits): that says nothing of
        // the line.
        const QString n = feld(neu, sym);
        if (sollZahl(n) != 0.0 && !gleicherSollwert(n, feld(alt, sym)))
            anders = true;
    }
    if (!anders)
        return {};
    // The file's values as the import writes them (a side it leaves open
    // stays empty); the line's as they are compared, an empty one as 0.
    auto werte = [&](const QStringList& z, bool leerAls0) {
        auto wert = [leerAls0](const QString& v) { return v.isEmpty() && leerAls0 ? QStringLiteral("0") : v; };
        return QStringLiteral("%1 (%2 / %3)").arg(wert(feld(z, "sollwert")), wert(feld(z, "ot")), wert(feld(z, "ut")));
    };
    auto name = [&](const QStringList& z) {
        const QString m = feld(z, "merkbez");
        return m.isEmpty() ? QString() : m + u' ';
    };
    return QStringLiteral("%1: %2%3 \u2260 %4%5").arg(feld(neu, "pos"), name(neu), werte(neu, false), name(alt), werte(alt, true));
}

QStringList MergeReaderZeilen(model::ReportFileImport& imp, QStringList& gehalten, const ReaderZeilen& r, MachineFormat f, int16_t nTeil,
                              const model::TeilBericht* tb)
{
    model::IstWerteMerge merge(imp, gehalten, r.suchSpalten, nTeil);
    // A characteristic of a measuring file finds its line by its number
    // alone; the nominal value and tolerances tell whether it is the same
    // characteristic.
    if (f != MachineFormat::Dfq && f != MachineFormat::Sta)
        tb = nullptr;
    QStringList abweichend;
    for (const QString& z : r.zeilen) {
        if (z.isEmpty())
            continue;
        if (tb)
            if (const auto i = merge.ziel(z))
                if (const QString a = AbweichungVonZeile(*tb, z, gehalten.at(*i)); !a.isEmpty())
                    abweichend << a;
        if (merge.merge(z, r.modus))
            continue;
        if (f == MachineFormat::Clp && (leereZehnerZeile(z) || r.modus == u"1" || r.modus == u"3"))
            continue;
        merge.append(z);
    }
    return abweichend;
}

void MessProtokollImport::tell(const QString& text, int icon) const
{
    m_file.prompter().message(text, common::commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon(icon));
}

QString MessProtokollImport::zeile(const model::TeilBericht& tb, const ProtocolRecord& r)
{
    common::csvSep liste;
    for (const auto& [sym, wert] : r.values)
        if (const int16_t p = tb.SymPosi(sym); p >= 0)
            liste.setVaris(p, wert);
    return liste.quellstring();
}

void MessProtokollImport::ImportMessProtokoll(const QString& sPfad, const QString& sTeilbericht, const ImportOptionen& optionen)
{
    foundation::callLog().AddLog(QStringLiteral(".ImportMessProtokoll \"") + sPfad + QStringLiteral("\", \"") + sTeilbericht + u'"');
    const int info = int(Prompter::Icon::Information);
    const int fehler = int(Prompter::Icon::Critical);
    model::Bericht* bericht = m_typ.bericht();
    if (!bericht)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    const auto& zarp = bericht->zrpZarp();
    const int16_t n = teilberichtNr(*zarp, sTeilbericht);
    auto& reader = m_file.reader();
    if (!n) {
        reader.setPosition(0, 1);
        tell(u'\'' + sTeilbericht + QStringLiteral("' ") + ResText(kTextPartMissing), info);
        tell(ResText(kTextImportError), fehler);
        return;
    }
    model::TeilBericht& tb = *zarp->teilBericht(n);
    const QString symbole = tb.Symbols();
    const MachineFormat format = FormatVonPfad(sPfad);
    auto& imp = m_file.import();
    int geschrieben = 0;
    bool furtherPartsLeftOut = false;
    {
        Busy busy(m_host);
        reader.setPosition(n, int16_t(tb.anzmerk() + 1));
        if (format == MachineFormat::Keins) {
            imp.ZeigeImport(n, false);
            return;
        }

        // The file is read, and its lines merged, before the part report
        // changes: a file that cannot be read leaves it as it was.
        ReaderZeilen vonReader;
        ProtocolReadResult gelesen;
        if (format == MachineFormat::Clp || format == MachineFormat::Dfq || format == MachineFormat::Sta) {
            vonReader = LeseMitProtokollReader(format, sPfad, *bericht, n, symbole, optionen.definitionen, m_file.prompter());
            if (!vonReader.gelesen) {
                tell(ResText(kTextImportError), fehler);
                return;
            }
            furtherPartsLeftOut = vonReader.furtherPartsLeftOut;
        } else {
            const auto text = platform::TextFile::read(sPfad);
            if (!text) {
                tell(ResText(kTextImportError), fehler);
                return;
            }
            ProtocolOptions o;
            o.formatVorgabe = optionen.formatVorgabe;
            o.berichtstyp = bericht->BerTyp();
            gelesen = ReadMachineProtocol(format, *text, o);
            if (gelesen.formatFehler) {
                if (format != MachineFormat::Myc) {
                    tell(ResText(kTextImportError), fehler);
                    return;
                }
                tell(ResText(kTextBadImportFile), fehler);
            }
        }

        if (!IstMischFormat(format)) {
            QStringList zeilen;
            for (const ProtocolRecord& r : std::as_const(gelesen.records)) {
                if (symbole.isEmpty() && format != MachineFormat::Erg) {
                    tell(ResText(kTextNoSemantics), fehler);
                    continue;
                }
                zeilen << zeile(tb, r);
            }
            geschrieben = imp.SchreibeZeilen(n, zeilen, false);
        } else {
            QStringList gehalten;
            for (int16_t i = 1; i <= tb.anzmerk(); ++i)
                gehalten << tb.MerkStr(i);
            const bool hatteZeilen = !gehalten.isEmpty();
            const QStringList vorher = gehalten;
            if (format == MachineFormat::Clp || format == MachineFormat::Dfq || format == MachineFormat::Sta) {
                const QStringList abweichend = MergeReaderZeilen(imp, gehalten, vonReader, format, n, &tb);
                // Values of another characteristic under the same number
                // would be judged against the wrong limits: the user sees
                // which before anything is written, and Cancel keeps the
                // part report as it was.
                if (!abweichend.isEmpty() &&
                    m_file.prompter().message(ResText(kTextOtherNominal).arg(abweichend.join(u'\n')),
                                              common::commonState().AppTitle, Prompter::Buttons::OkCancel, Prompter::Icon::Warning,
                                              2) != Prompter::Ok)
                    return;
            } else {
                QString suche = QStringLiteral("pos");
                if (format == MachineFormat::Dz3 || (format == MachineFormat::Wer && foundation::lib<foundation::HostModes>().GridModeAlle == 1))
                    suche = QStringLiteral("pos,merkbez");
                const QString modus = QStringLiteral("2");
                model::IstWerteMerge merge(imp, gehalten, suche, n);
                for (const ProtocolRecord& r : std::as_const(gelesen.records)) {
                    if (format == MachineFormat::Wrt) {
                        ProtocolRecord mitWerten;
                        QString werte;
                        // Each nest value carries its empty rating fields, so
                        // the cavity analysis finds a value in every item.
                        for (const QString& w : r.nestWerte)
                            werte += w + kNestTrenner;
                        mitWerten.set(QStringLiteral("pos"), r.value(QStringLiteral("pos")));
                        mitWerten.set(QStringLiteral("ist1"), u'*' + werte);
                        if (merge.merge(zeile(tb, mitWerten), modus))
                            continue;
                        // A new line gets as many nests as the held lines have
                        // (in an empty part report its own), under a header that
                        // keeps its values in their nests.
                        const qsizetype k = r.nestWerte.size();
                        const qsizetype nester = hatteZeilen ? std::max<qsizetype>(k, imp.m_iNestAnzahl) : k;
                        werte += QString(nester - k, u':');
                        if (nester > 0 || !hatteZeilen)
                            werte = QStringLiteral("*3/%1*").arg(nester) + werte;
                        ProtocolRecord neueZeile;
                        neueZeile.set(QStringLiteral("pos"), r.value(QStringLiteral("pos")));
                        neueZeile.set(QStringLiteral("ist1"), werte);
                        merge.append(zeile(tb, neueZeile));
                        continue;
                    }
                    const QString z = zeile(tb, r);
                    if (merge.merge(z, modus))
                        continue;
                    if ((format == MachineFormat::Dz3 || format == MachineFormat::Prn) && leereZehnerZeile(z))
                        continue;
                    merge.append(z);
                }
            }
            // Nothing merged and nothing added (a file without a value this
            // reader can read): the part report stays as it was, and the
            // user is told that no data was found.
            if (gehalten == vorher) {
                geschrieben = 0;
            } else if (symbole.isEmpty()) {
                // The part report keeps its lines: without a symbol line
                // none could be written back.
                const qsizetype mal = format == MachineFormat::Wrt || format == MachineFormat::Wer ? 1 : gehalten.size();
                for (qsizetype i = 0; i < mal; ++i)
                    tell(ResText(kTextNoSemantics), fehler);
            } else {
                if (optionen.formatVorgabe &&
                    (format == MachineFormat::Wer || format == MachineFormat::Dz3 || format == MachineFormat::Prn)) {
                    if (const int16_t f = tb.SymPosi(QStringLiteral("format")); f >= 0)
                        for (QString& z : gehalten) {
                            common::csvSep liste;
                            liste.setQuellstring(z);
                            if (liste.varis(f).isEmpty()) {
                                liste.setVaris(f, DefaultWerteFormat());
                                z = liste.quellstring();
                            }
                        }
                }
                geschrieben = imp.SchreibeZeilen(n, gehalten, true);
            }
        }
    }
    // Only part of the file read is no plain success.
    imp.ZeigeImport(n, geschrieben > 0, furtherPartsLeftOut ? kTextFirstPartOnly : 0);
}

}  // namespace zarp::protocol
