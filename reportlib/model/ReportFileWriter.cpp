#include "reportlib/model/ReportFileEngine.h"

#include "platform/registry/Installation.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/foundation/modTextFile.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QHash>

#include <exception>
#include <memory>
#include <vector>

namespace zarp::model {

using platform::ResourceModule::ResText;
using platform::Prompter;

namespace {

constexpr int kTextSpeichern = 1326;       // "Save..."
constexpr int kTextSchreibFehler = 2478;   // "Cannot write the file %s"
constexpr int kTextAnhangFrage = 2286;     // "Also copy attached Doc Links?"
constexpr qsizetype kStueck = 4096;        // longest cover line towards the host
constexpr int16_t kDateiNummer = 1;        // ErzeugeStr's number of the file being written

// Characters of a file name built from a type key or an identifier; the
// rest becomes "_" so the name stays inside its folder.
QString dateiNamensTeil(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_' || c == u'-' || c == u'.';
        if (!ok)
            c = u'_';
    }
    return out;
}

// Host position of each column of a part report (-1: not in the host list).
struct HostOrdnung {
    int anzahl = 0;
    std::vector<int> ziel;

    HostOrdnung(const QString& sSymbols)
    {
        const auto& host = foundation::lib().MessModule.MerkSym;
        anzahl = host.Count();
        if (anzahl <= 0)
            return;
        QHash<QString, int> pos;
        const QStringList& items = host.items();
        for (int i = anzahl - 1; i >= 0; --i)
            pos.insert(items.at(i), i);  // the first equal symbol wins
        const QStringList syms = sSymbols.split(u'^');
        ziel.reserve(size_t(syms.size()));
        for (const QString& s : syms)
            ziel.push_back(s.isEmpty() ? -1 : pos.value(s, -1));
    }
    bool aktiv() const { return anzahl > 0; }

    QString ordne(const QString& sValues) const
    {
        if (!aktiv())
            return sValues;
        std::vector<QStringView> spalten(static_cast<size_t>(anzahl));
        qsizetype start = 0;
        for (size_t i = 0; i < ziel.size(); ++i) {
            const qsizetype ende = sValues.indexOf(u'^', start);
            const qsizetype bis = ende < 0 ? sValues.size() : ende;
            if (ziel[i] >= 0)
                spalten[size_t(ziel[i])] = QStringView(sValues).mid(start, bis - start);
            if (ende < 0)
                break;
            start = ende + 1;
        }
        QString out;
        out.reserve(sValues.size() + anzahl);
        for (const QStringView& v : spalten) {
            out += v;
            out += u'^';
        }
        return out;
    }
};

}  // namespace

struct ReportFileEngine::Schreiber {
    std::unique_ptr<foundation::TextStream> datei;  // null: the host
    QString puffer;  // the lines, encoded once when the file is closed
};

bool ReportFileEngine::direkt() const { return !m_bXmlMode && m_schreiber && m_schreiber->datei; }

QString ReportFileEngine::MapSymOrder(const QString& sValues, const QString& sSymbols)
{
    return HostOrdnung(sSymbols).ordne(sValues);
}

void ReportFileEngine::SetMerkSym(const QString& sSym)
{
    foundation::callLog().LongArg(QStringLiteral(".SetMerkSym ="), sSym, false);
    foundation::lib().MessModule.MerkSym.setQuellstring(sSym);
}

int16_t ReportFileEngine::MerkSymPosi(const QString& sSym) const
{
    const auto& host = foundation::lib().MessModule.MerkSym;
    for (int16_t i = 0; i < host.Count(); ++i)
        if (host.varis(i) == sSym)
            return i;
    return -1;
}

QString ReportFileEngine::BackupPfad() const
{
    QString ordner = foundation::lib().MessModule.LogPfad;
    if (ordner.isEmpty())
        ordner = platform::Installation::userDir() + u'/';
    const QString id = m_typ.bericht() ? m_typ.bericht()->Id() : QString();
    QString name = dateiNamensTeil(m_typ.berichtstyp()) + u'_' + dateiNamensTeil(id) + QStringLiteral("_backup");
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return foundation::modTextFile::nativePath(ordner) + name;
}

int16_t ReportFileEngine::ErzeugeStr(int16_t nFile, const QString& sStr)
{
    foundation::callLog().Func(u"ErzeugeStr", {nFile, sStr}, foundation::ClsLogging::Paren::Spaced);
    return EmitLine(nFile, sStr);
}

int16_t ReportFileEngine::EmitLine(int16_t nFile, QStringView sKey, QStringView sWert)
{
    if (nFile != kDateiNummer || !direkt())
        return EmitLine(nFile, sKey.toString().append(sWert));
    // The common case of a file: straight into the buffer, no line copies.
    QString& puffer = m_schreiber->puffer;
    puffer.append(sKey);
    ReportFileFormat::AppendMasked(puffer, sWert);
    puffer.append(QStringLiteral("\r\n"));
    return 0;
}

int16_t ReportFileEngine::EmitLine(int16_t nFile, const QString& sStr)
{
    try {
        const QString zeile = ReportFileFormat::MaskLineBreaks(sStr);
        if (nFile == -1) {
            m_host.SendData(zeile);
            return 0;
        }
        if (nFile != kDateiNummer || !m_schreiber || !m_schreiber->datei)
            return -1;
        if (m_bXmlMode) {
            if (!m_xmlSave)
                return -1;
            m_xmlSave(sStr);
            return 0;
        }
        m_schreiber->puffer += zeile;
        m_schreiber->puffer += QStringLiteral("\r\n");
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

bool ReportFileEngine::SendMessWerte(const QString& sFile)
{
    foundation::callLog().Sub(u"SendMessWerte", {sFile});
    const bool kopie = sFile == u"33";
    const bool zumHost = sFile.isEmpty() || kopie;
    const QString ziel = zumHost ? QString() : (sFile == u"tmp" ? BackupPfad() : sFile);
    const QString titel = foundation::lib().MessModule.AppTitle;
    auto fehlerMeldung = [&] {
        Prompter::current().message(ResText(kTextSchreibFehler).replace(QStringLiteral("%s"), ziel), titel);
    };
    auto aufraeumen = [&] {
        m_schreiber = nullptr;
        m_host.showProgress(false);
        m_host.setAction(QString());
    };

    int fortschritt = 1;
    m_host.setProgress(0, 1000, fortschritt);
    m_host.showProgress(true);
    m_host.setAction(ResText(kTextSpeichern));
    auto schritt = [&] {
        if (fortschritt == 999)
            fortschritt = 1;
        ++fortschritt;
        m_host.setProgress(0, 1000, fortschritt);
    };

    Schreiber schreiber;
    bool fehler = false;
    // Towards the host a failing step is skipped; for a file every failure
    // ends the writing, and the file is only replaced once complete.
    auto tue = [&](auto&& fn) {
        if (zumHost) {
            try {
                fn();
            } catch (const std::exception&) {
                fehler = true;
            }
        } else {
            fn();
        }
    };
    try {
        if (!zumHost) {
            schreiber.datei = foundation::modTextFile::CreateTextFile(ziel);
            m_schreiber = &schreiber;
        }
        const int16_t nummer = zumHost ? int16_t(-1) : kDateiNummer;
        auto gib = [&](const QString& s) {
            if (EmitLine(nummer, s) != 0)
                fehler = true;
        };
        auto stueckweise = [&](const QString& key, const QString& wert, bool stuecke) {
            if (!zumHost || !stuecke) {
                gib(key + wert);
                return;
            }
            qsizetype start = 0;
            while (wert.size() - start > kStueck) {
                gib(key + wert.mid(start, kStueck));
                start += kStueck;
            }
            gib(key + wert.mid(start));
        };

        Bericht* b = m_typ.bericht();
        if (!b)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        const auto zarp = b->zrpZarp();
        tue([&] { gib(QStringLiteral("TYP=") + b->BerTyp()); });
        tue([&] {
            QString id = b->Id();
            if (!zumHost)
                id.remove(QStringLiteral("_import"));
            gib(QStringLiteral("ID=") + id);
        });
        tue([&] { gib(QStringLiteral("VERSION=2.2")); });
        tue([&] { gib(QStringLiteral("SEP=") + foundation::lib().MessModule.WertTrenner[0]); });
        tue([&] { gib(QStringLiteral("ANL=") + QString::number(b->Anlagen())); });
        tue([&] { gib(QStringLiteral("PROPS=") + b->Props()); });
        tue([&] { gib(QStringLiteral("SPERRE=") + b->Sperre()); });
        schritt();
        tue([&] { stueckweise(QStringLiteral("KOPFSYM="), zarp->SymString(), m_bKopfSymStueckweise); });
        tue([&] { stueckweise(QStringLiteral("KOPFDATA="), zarp->DataString(), m_bKopfDataStueckweise); });
        for (int16_t t = 1; t <= zarp->m_nAnzTeilberichte; ++t) {
            schritt();
            TeilBericht* tb = nullptr;
            tue([&] { tb = zarp->teilBericht(t); });
            if (!tb) {
                // A numbered part report the type never filled cannot be written.
                tue([&] { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); });
                continue;
            }
            tue([&] { gib(QStringLiteral("BERICHT=") + tb->Name()); });
            const QString syms = tb->Symbols();
            tue([&] { gib(QStringLiteral("TBSYM=") + syms); });
            const int16_t art = tb->SymPosi(QStringLiteral("art"));
            const HostOrdnung ordnung(syms);
            for (int16_t j = 1; j <= tb->anzmerk(); ++j) {
                schritt();
                tue([&] {
                    const ZarpPosi* p = tb->Posi(j);
                    QString d = p ? p->DatenStr() : QString();
                    const auto feld = art >= 0 ? ReportFileFormat::SucheArtFeld(d, art, false) : ReportFileFormat::ArtFeld{};
                    if (feld.neu && !ordnung.aktiv() && direkt()) {
                        // The common case of a file, without a copy of the line.
                        const QStringView v(d);
                        QString& puffer = schreiber.puffer;
                        puffer.append(u"MERK=");
                        ReportFileFormat::AppendMasked(puffer, v.left(feld.start));
                        puffer.append(*feld.neu);
                        ReportFileFormat::AppendMasked(puffer, v.mid(feld.ende));
                        puffer.append(QStringLiteral("\r\n"));
                        return;
                    }
                    if (feld.neu)
                        d = ReportFileFormat::ArtFeldErsetzt(d, art, false);
                    if (ordnung.aktiv())
                        d = ordnung.ordne(d);
                    if (EmitLine(nummer, u"MERK=", d) != 0)
                        fehler = true;
                });
            }
        }
        for (int i = 1; i <= b->hist().Count(); ++i) {
            schritt();
            tue([&] { gib(QStringLiteral("HIST=") + b->hist().HistItem(i)); });
        }
        bool anhaenge = true;
        if (kopie && b->ole().Count() > 0) {
            const auto antwort = Prompter::current().message(ResText(kTextAnhangFrage), titel, Prompter::Buttons::YesNo,
                                                             Prompter::Icon::Question);
            if (antwort == Prompter::No) {
                anhaenge = false;
                m_host.clearAttachmentMenu();
                b->ole().Clear();
                m_host.setAttachmentLabel(QString());
                m_nAnhaenge = 0;
            }
        }
        if (anhaenge)
            for (int i = 1; i <= b->ole().Count(); ++i)
                tue([&] { gib(QStringLiteral("OLE=") + b->ole().OLEItem(i)); });
        tue([&] { gib(QStringLiteral("END")); });
        if (schreiber.datei) {
            // A file that lost a line is not put in place: the old one stays.
            if (fehler)
                throw vb::VbError(57, QStringLiteral("Device I/O error"));
            schreiber.datei->Write(schreiber.puffer);
            schreiber.datei->Close();
            m_bXmlMode = false;
        }
    } catch (const std::exception&) {
        // Nothing reached the target file: the stream writes it only on Close.
        fehlerMeldung();
        aufraeumen();
        return false;
    }
    if (fehler)
        fehlerMeldung();
    aufraeumen();
    return !fehler;
}

}  // namespace zarp::model
