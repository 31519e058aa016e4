#include "reportlib/model/ReportFileEngine.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Int16.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MD5.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/foundation/modTextFile.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/model/ReportXml.h"
#include "reportlib/model/ReportModelState.h"

#include <QEventLoop>

#include <algorithm>
#include <exception>

namespace zarp::model {

using platform::ResourceModule::ResText;
using platform::Prompter;

namespace {

constexpr int kTextKeineZarpDatei = 2001;  // "File is not a correct ZARP data file"
constexpr int kTextLadeFehler = 2002;      // "Cannot load the file"
constexpr int kTextTypFehlt = 2323;        // "Report type not installed."
constexpr int kTextPruefsumme = 2457;      // "Checksums not identical. ..."
constexpr int kTextTypFrage = 2492;        // "Import form type'%s1' into form type '%s2' ?"

vb::VbError keinObjekt() { return {91, QStringLiteral("Object variable or With block variable not set")}; }

bool istAbteilung(const QString& sym) { return sym.contains(u"abteilung") || sym.contains(u"l_abt_name"); }

QString verwaltung(const QString& v)
{
    if (v == u"Abnehmer" || v == u"1208")
        return ResText(1208);
    if (v == u"Lieferant" || v == u"1209")
        return ResText(1209);
    return v;
}

QString fehlerText(const std::exception& e)
{
    if (const auto* vbe = dynamic_cast<const vb::VbError*>(&e))
        return vbe->description();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

ReportFileEngine::ReportFileEngine(BerichtstypEngine& typ, IReportFileHost& host) : m_typ(typ), m_host(host) {}

ReportFileEngine::~ReportFileEngine()
{
    if (m_warte)
        m_warte->quit();
}

Bericht& ReportFileEngine::bericht() const
{
    Bericht* b = m_typ.bericht();
    if (!b)
        throw keinObjekt();
    return *b;
}

IMaskControl* ReportFileEngine::maske() const { return m_typ.m_pMask; }

void ReportFileEngine::meldung(int nText, const QString& sZusatz, int icon)
{
    Prompter::current().message(ResText(nText) + sZusatz, foundation::lib().MessModule.AppTitle, Prompter::Buttons::OkOnly,
                                static_cast<Prompter::Icon>(icon));
}

void ReportFileEngine::schliesseBericht()
{
    if (!m_typ.bericht())
        return;
    m_host.CloseBericht();
    m_typ.releaseBericht();
}

int16_t ReportFileEngine::LoadMessWerte(const QString& sFile)
{
    foundation::callLog().AddLog(QStringLiteral("x = .LoadMessWerte(\"") + sFile + QStringLiteral("\")"));
    m_nAktTeilbericht = 0;
    m_bGeaendert = false;
    m_bEndGelesen = false;
    m_bGeschlossen = false;
    m_sDateiTyp.clear();
    // A failure after this load changed the open report closes it: a half
    // report must never be saved over the file it came from.
    auto fehlschlag = [this](int nText, const QString& sZusatz, Prompter::Icon icon) -> int16_t {
        if (nText)
            meldung(nText, sZusatz, int(icon));
        if (m_bGeaendert)
            schliesseBericht();
        return 0;
    };
    try {
        if (auto* m = maske())
            m->setToolmode(4);
        auto stream = foundation::modTextFile::OpenTextFileForReading(sFile);
        if (!stream)
            throw vb::VbError(53, QStringLiteral("File not found"));
        m_bTypOk = m_bTypVorbestaetigt;
        bool vorzeitig = false;
        while (!stream->AtEndOfStream()) {
            QString line = stream->ReadLine();
            if (TransData(line) != 0) {
                vorzeitig = true;
                break;
            }
            if (m_bGeschlossen)
                return 0;  // a checksum mismatch closed the report after its message
            if (m_typ.InitState() > 0) {
                stream->Close();
                return fehlschlag(kTextLadeFehler, QStringLiteral(" = "), Prompter::Icon::Critical);
            }
        }
        stream->Close();
        if (m_bAbbruch) {
            m_bAbbruch = false;
            return 0;
        }
        const QString typFehlt = QStringLiteral(" '") + m_sDateiTyp + u'\'';
        if (vorzeitig) {
            if (m_bTypOk)
                return fehlschlag(kTextKeineZarpDatei, QString(), Prompter::Icon::Critical);
            return fehlschlag(kTextTypFehlt, typFehlt, Prompter::Icon::Critical);
        }
        if (!m_bTypOk)
            return fehlschlag(kTextTypFehlt, typFehlt, Prompter::Icon::Critical);
        // Every report ends with END: without it the file was cut short.
        if (!m_bEndGelesen)
            return fehlschlag(kTextKeineZarpDatei, QString(), Prompter::Icon::Critical);
        return -1;
    } catch (const std::exception& e) {
        return fehlschlag(kTextLadeFehler, QStringLiteral(" = ") + fehlerText(e), Prompter::Icon::Critical);
    }
}

int16_t ReportFileEngine::TransData(QString& sStr)
{
    foundation::callLog().LongArg(QStringLiteral("x = .TransData"), sStr, false);
    // Cover chunks keep their masked breaks until they are joined: a break
    // may be split between two chunks.
    const bool stueck = sStr.startsWith(u"KOPFDATA_NEW=");
    if (m_bPruefsumme) {
        if (!stueck && !sStr.startsWith(u"CHECK_SUMME=") && !sStr.startsWith(u"KOPFDATA=")) {
            ReportFileFormat::RestoreLineBreaks(sStr);
            m_sPruefText += sStr;
            m_sPruefText += QStringLiteral("\r\n");
        }
    } else if (!stueck) {
        ReportFileFormat::RestoreLineBreaks(sStr);
    }
    auto wert = [&](qsizetype n) { return sStr.mid(n); };
    auto& mm = foundation::lib().MessModule;

    if (sStr.startsWith(u"MERK=")) {
        m_bGeaendert = true;
        zeileMerk(QStringView(sStr).mid(5));
    } else if (sStr.startsWith(u"KOPFSYM=")) {
        m_sDateiKopfSym = wert(8);
    } else if (sStr.startsWith(u"KOPFDATA_NEW=")) {
        m_sKopfStuecke += wert(13);
    } else if (sStr.startsWith(u"KOPFDATA=")) {
        m_bGeaendert = true;
        zeileKopfData(wert(9));
    } else if (sStr.startsWith(u"SEP=")) {
        mm.WertTrenner[1] = wert(4);
    } else if (sStr.startsWith(u"GRA=")) {
        m_bGrafikPanel = vb::Val(wert(4)) == 1;
        m_host.setGrafikPanel(m_bGrafikPanel);
    } else if (sStr.startsWith(u"LOGIK=")) {
        const QString v = wert(6);
        if (v == u"VDA23")
            m_nLogik = 1;
        else if (v == u"VDA22")
            m_nLogik = 2;
    } else if (sStr.startsWith(u"ANL=")) {
        m_bGeaendert = true;
        bericht().setAnlagen(vb::CInt(vb::Val(wert(4))));
        m_host.setAnlagenText(wert(4));
    } else if (sStr.startsWith(u"TYP=")) {
        return zeileTyp(wert(4));
    } else if (sStr.startsWith(u"SPERRE=")) {
        m_bGeaendert = true;
        const QString v = wert(7);
        Bericht& b = bericht();
        if (!v.isEmpty())
            b.setSperre(v);
        ApplySecurityMode(!v.isEmpty());
    } else if (sStr.startsWith(u"ID=")) {
        QString id = wert(3);
        if (m_bDateiImport && !m_bImportKennung)
            return 0;
        if (m_bDateiImport)
            id += QStringLiteral("_import");
        m_bGeaendert = true;
        bericht().setId(id);
        mm.BerichtId = id;
        if (auto* m = maske())
            m->SetID(id);
    } else if (sStr.startsWith(u"HIST=")) {
        m_bGeaendert = true;
        zeileHist(wert(5));
    } else if (sStr.startsWith(u"OLE=")) {
        m_bGeaendert = true;
        zeileOle(wert(4));
    } else if (sStr.startsWith(u"PROPS=")) {
        m_bGeaendert = true;
        bericht().setProps(wert(6));
    } else if (sStr.startsWith(u"BERICHT=")) {
        m_bGeaendert = true;
        zeileBericht(wert(8));
    } else if (sStr.startsWith(u"END")) {
        zeileEnd();
    } else if (m_bPruefsumme && sStr.startsWith(u"CHECK_SUMME")) {
        zeilePruefsumme(wert(12));
    }
    return 0;
}

void ReportFileEngine::zeileMerk(QStringView sWert)
{
    Bericht& b = bericht();
    TeilBericht* tb = m_nAktTeilbericht > 0 && m_nAktTeilbericht <= b.zrpZarp()->m_nAnzTeilberichte
                          ? b.zrpZarp()->teilBericht(m_nAktTeilbericht)
                          : nullptr;
    if (!tb)
        throw keinObjekt();  // no BERICHT= yet, or more part reports than the type has
    const int16_t art = tb->SymPosi(QStringLiteral("art"));
    QString v;
    if (foundation::lib().MessModule.MerkSym.Count() > 0) {
        // The symbol line is joined anew on every call: only under a host list.
        v = foundation::MessModule::DatenUmsetzen(sWert.toString(), tb->Symbols());
        if (art >= 0)
            v = ReportFileFormat::ArtFeldErsetzt(v, art, true);
    } else {
        v = art >= 0 ? ReportFileFormat::ArtFeldErsetzt(sWert, art, true) : sWert.toString();
    }
    if (v.contains(u'~'))
        v = ReportFileFormat::MarkerIdForm(v);
    tb->AddMerkStr(m_nAktZeile, v);
    if (tb->anzmerk() < m_nAktZeile)
        throw vb::VbError::subscript();  // more lines than a part report holds: refuse rather than drop
    if (m_bCadSaetze && !m_bCadImport) {
        auto satz = std::make_shared<clsMerkmalData>();
        satz->XCadKoordinate = tb->GetSymValue(m_nAktZeile, QStringLiteral("wert_1"), QString());
        satz->YCadKoordinate = tb->GetSymValue(m_nAktZeile, QStringLiteral("wert_2"), QString());
        const QString view = tb->GetSymValue(m_nAktZeile, QStringLiteral("wert_3"), QString());
        if (vb::IsNumeric(view, QLocale::c()))
            satz->ViewObjectID = vb::CLng(vb::Val(view));
        satz->m_strZeichnung = tb->GetSymValue(m_nAktZeile, QStringLiteral("wert_4"), QString());
        satz->TeilberichtNr = m_nAktTeilbericht;
        modelState().MerkmalDaten << satz;
    }
    if (auto* m = maske())
        m->AddScroll(m_nAktTeilbericht, v);
    m_nAktZeile = vb::addInteger(m_nAktZeile, 1);
}

void ReportFileEngine::zeileKopfData(const QString& sWert)
{
    if (m_bPruefsumme)
        m_sPruefText += QStringLiteral("KOPFDATA=") + m_sKopfStuecke + QStringLiteral("\r\n");
    QString daten = m_sKopfStuecke.isEmpty() ? sWert : m_sKopfStuecke;
    ReportFileFormat::RestoreLineBreaks(daten);
    m_sKopfStuecke.clear();
    const QString werte = MapKopfData(daten);
    bericht().zrpZarp()->setDataString(werte);
    m_nAktTeilbericht = 0;
    foundation::lib().g_nAktTeilNr = 0;
    if (auto* m = maske()) {
        m->AddData(werte);
        m_host.DoEvents();
        if (auto* m2 = maske())
            m2->set_m_bBerichtOpen(true);
    }
    // The host may have cleared the report while messages ran.
    const auto& zarp = bericht().zrpZarp();
    m_sBerichtNr = zarp->VariSym(QStringLiteral("l_b_nr"));
    m_bUngueltig = zarp->VariSym(QStringLiteral("ungueltig")) == u"ja";
    m_bGrZiZi = zarp->VariSym(QStringLiteral("gr_zizi")) == u"ja";
    const QString modus = zarp->VariSym(QStringLiteral("arbeitsweise"));
    auto& mm = foundation::lib().MessModule;
    if (modus == u"lieferant")
        mm.ArbeitsModus = 0;
    else if (modus == u"abnehmer")
        mm.ArbeitsModus = 1;
    else if (modus == u"intern")
        mm.ArbeitsModus = 2;
    const QString sprache = zarp->VariSym(QStringLiteral("viewlanguage"));
    if (!sprache.isEmpty() && !mm.StandAlone && !m_bKatalogFuellt)
        m_host.selectPrintLanguage(foundation::MessModule::SpracheName(sprache));
}

QString ReportFileEngine::MapKopfData(const QString& sDaten) const
{
    foundation::csvSep typSym;
    typSym.setQuellstring(bericht().zrpZarp()->SymString());
    const QStringList werte = sDaten.split(u'^');
    const QStringList& syms = typSym.items();
    const int anzahl = typSym.Count();
    QString out;
    out.reserve(sDaten.size() + anzahl);
    if (!m_sDateiKopfSym.isEmpty()) {
        const QStringList dateiSym = m_sDateiKopfSym.split(u'^');
        for (int i = 0; i < anzahl; ++i) {
            const QString& sym = syms.at(i);
            QString v;
            for (qsizetype j = 0; j + 1 < dateiSym.size(); ++j) {
                if (dateiSym.at(j) == sym && j < werte.size()) {
                    v = werte.at(j);
                    break;
                }
            }
            if (istAbteilung(sym) && v.startsWith(u"##"))
                v = v.mid(2);
            if (sym == u"zrp_verw")
                v = verwaltung(v);
            out += v;
            out += u'^';
        }
        return out;
    }
    QStringList teile = werte;
    for (int i = 0; i < anzahl; ++i) {
        const QString& sym = syms.at(i);
        if (istAbteilung(sym)) {
            if (i + 1 >= teile.size())
                break;  // the first department without a value ends the mapping
            if (teile.at(i).startsWith(u"##"))
                teile[i] = teile.at(i).mid(2);
        }
        if (sym == u"zrp_verw" && i + 1 < teile.size())
            teile[i] = verwaltung(teile.at(i));
    }
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        out += teile.at(i);
        out += u'^';
    }
    return out;
}

int16_t ReportFileEngine::zeileTyp(const QString& sWert)
{
    m_sDateiTyp = ReportFileFormat::NormalisiereTyp(sWert);
    const QString aktuell = m_typ.berichtstyp();
    const QString vorher = m_sVorigerTyp.isEmpty() ? aktuell : m_sVorigerTyp;
    auto setzeTyp = [this](const QString& typ) {
        m_bGeaendert = true;
        m_typ.setBerichtstyp(typ);
    };
    if (!foundation::lib().MessModule.StandAlone && m_sDateiTyp.compare(aktuell, Qt::CaseInsensitive) != 0) {
        const QString frage = ResText(kTextTypFrage).replace(QStringLiteral("%s1"), m_sDateiTyp).replace(QStringLiteral("%s2"), aktuell);
        const auto antwort = Prompter::current().message(frage, foundation::lib().MessModule.AppTitle,
                                                         Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
        if (antwort == Prompter::No) {
            if (m_bImportModus) {
                raiseAndWait(713, m_sDateiTyp);
                if (!m_bTypOk)
                    return -1;
                setzeTyp(m_sDateiTyp);
                m_host.VarCommand(714, QString());
            } else {
                setzeTyp(m_sDateiTyp);
            }
        } else if (antwort == Prompter::Yes) {
            setzeTyp(vorher);
            m_bTypOk = true;
        } else {
            setzeTyp(vorher);
            m_bTypOk = true;
            m_bAbbruch = true;
            return -1;
        }
    } else {
        setzeTyp(m_sDateiTyp);
        m_bTypOk = true;
    }
    if (m_typ.InitState() > 0)
        Prompter::current().message(u'\'' + m_sDateiTyp + QStringLiteral("' ") + ResText(kTextTypFehlt),
                                    foundation::lib().MessModule.AppTitle, Prompter::Buttons::OkOnly,
                                    Prompter::Icon::Information);
    return 0;
}

void ReportFileEngine::raiseAndWait(int16_t nNr, const QString& sStr)
{
    m_bFertig = false;
    m_host.VarCommand(nNr, sStr);
    // A host that answered inside the event needs no wait.
    if (!m_bSyncModus || m_bFertig)
        return;
    m_bSync = true;
    QEventLoop loop;
    m_warte = &loop;
    loop.exec();
    m_warte = nullptr;
    m_bSync = false;
}

void ReportFileEngine::ServerFinish_Event()
{
    m_bFertig = true;
    m_bSync = false;
    if (m_warte)
        m_warte->quit();
}

void ReportFileEngine::zeileHist(const QString& sWert)
{
    Bericht& b = bericht();
    IMaskControl* m = maske();
    if (m && m->m_bRightsFlag()) {
        const QStringList teile = sWert.split(u'^');
        if (teile.size() > 5) {
            const int art = int(vb::Val(teile.at(0)));
            const QString& bemerkung = teile.at(4);
            const qsizetype u = bemerkung.indexOf(u'_');
            if ((art == 5 || art == 7) && u >= 0) {
                const double n = vb::Val(bemerkung.left(u));
                const int16_t anzahl = b.GetBereichsArrayUbound();
                if (n >= 1 && n <= anzahl) {
                    const auto k = int16_t(n);
                    if (auto bereich = b.GetBereichsArray(int16_t(k - 1)))
                        bereich->m_bGesperrt = art == 5;
                    if (k == anzahl)
                        m_host.setDokumentMenusEnabled(art != 5);
                }
            }
        }
    }
    b.hist().AddHist(sWert);
}

void ReportFileEngine::zeileOle(const QString& sWert)
{
    Bericht& b = bericht();
    const QStringList felder = sWert.split(u';');
    QString anzeige = sWert;
    if (felder.size() >= 5) {
        const QString& name = felder.at(2);
        anzeige = QStringLiteral("(HTTP) ") + name;
        int gleiche = 0;
        for (int k = 1; k <= m_host.attachmentMenuCount(); ++k) {
            const QStringList schluessel = m_host.attachmentMenuKey(k).split(u';');
            if (m_host.attachmentMenuText(k).contains(u") ") && schluessel.size() >= 3 && schluessel.at(2) == name)
                ++gleiche;
        }
        if (gleiche > 0)
            anzeige += QStringLiteral(" (") + QString::number(gleiche + 1) + u')';
    }
    b.ole().AddOLE(sWert, anzeige);
    const int16_t n = vb::addInteger(m_nAnhaenge, 1);
    m_host.addAttachmentMenu(n, QStringLiteral("OLELINK_") + QString::number(n) + u'_' + sWert,
                             QString::number(n) + QStringLiteral(") ") + anzeige);
    m_nAnhaenge = n;
    m_host.setAttachmentLabel(ResText(2168) + QStringLiteral(": ") + QString::number(n) + QStringLiteral("  ") +
                              ResText(n == 1 ? 2190 : 2188));
}

void ReportFileEngine::zeileBericht(const QString& sWert)
{
    Bericht& b = bericht();
    auto& zaehler = foundation::lib().g_nAktTeilNr;
    int16_t gefunden = 0;
    if (foundation::lib().MessModule.BizLayerModus) {
        const auto& zarp = b.zrpZarp();
        const bool zahl = vb::IsNumeric(sWert, QLocale::c());
        for (int16_t k = 1; k <= zarp->m_nAnzTeilberichte && !gefunden; ++k) {
            const TeilBericht* tb = zarp->teilBericht(k);
            if (!tb)
                continue;
            if (zahl) {
                if (vb::Fix(vb::Val(sWert)) == k)
                    gefunden = k;
            } else if (tb->Name() == sWert || (sWert == u"Maßprüfung" && tb->Name() == u"Messblatt") ||
                       (sWert == u"Messblatt" && tb->Name() == u"Maßprüfung")) {
                gefunden = k;
            }
        }
    }
    if (gefunden) {
        m_nAktTeilbericht = gefunden;
    } else {
        zaehler = vb::addInteger(zaehler, 1);
        m_nAktTeilbericht = zaehler;
    }
    m_nAktZeile = 1;
    if (auto* m = maske())
        m->GridEnable(m_nAktTeilbericht, false);
}

void ReportFileEngine::zeileEnd()
{
    m_bEndGelesen = true;
    foundation::lib().g_nAktTeilNr = 0;
    Bericht& b = bericht();
    const auto& zarp = b.zrpZarp();
    IMaskControl* m = maske();
    if (m)
        for (int16_t k = 1; k <= zarp->m_nAnzTeilberichte; ++k)
            m->GridEnable(k, true);
    m_host.DisplayForm();
    zarp->DisKopf();
    m_sDateiKopfSym.clear();
    if (m && m->m_bRightsFlag()) {
        const int16_t anzahl = b.GetBereichsArrayUbound();
        for (int16_t k = 1; k <= anzahl; ++k) {
            const auto bereich = b.GetBereichsArray(int16_t(k - 1));
            if (!bereich || !bereich->m_bGesperrt)
                continue;
            m->TeilSperrung(k);
            m_nLetzterBereich = k;
            if (k == anzahl) {
                m_bAlleGesperrt = true;
                m->setToolbarSperr(true);
            }
        }
        m_host.CheckFeld(QString(), QString(), 0);
    }
    if (m_typ.m_bSeitenAnzahl)
        seitenUeberDenBericht(b);
    if (m && b.BerTyp().toLower() == u"dvi_new") {
        for (int16_t k = 1; k <= zarp->m_nAnzTeilberichte; ++k) {
            TeilBericht* tb = zarp->teilBericht(k);
            if (!tb || tb->Name().toLower() != u"volet1")
                continue;
            for (int16_t j = 1; j <= tb->anzmerk(); ++j)
                m->CheckOtherGridAutoValue(tb->GetSymValue(j, QStringLiteral("v22b"), QString()), QStringLiteral("v22b_cpy"), j, j);
            break;
        }
    }
}

void ReportFileEngine::seitenUeberDenBericht(Bericht& b)
{
    const int16_t sprachen = m_typ.m_pLanguage ? m_typ.m_pLanguage->ListCount() : foundation::lib().g_nAnzDruckSprachen;
    const int16_t letzte = vb::CInt(double(b.m_nAnzForms) / double(sprachen > 0 ? sprachen : 1) - 1);
    for (int16_t k = 0; k <= letzte; ++k) {
        if (const auto f = b.DruckForm(k)) {
            const bool laden = f->m_bFormLoad();
            f->set_m_bFormLoad(true);
            f->set_m_dblZoom(1);
            f->LocFormular(1);
            f->set_m_bFormLoad(laden);
        }
    }
    for (int16_t k = 0; k <= letzte; ++k) {
        if (const auto f = b.DruckForm(k)) {
            f->setGesamtSeiten(b.GetMaxPages());
            f->setRelPage(false);
            if (k >= 1)
                f->setOffsetSeite(CountPagesBefore(int16_t(k - 1)));
        }
    }
}

int16_t ReportFileEngine::CountPagesBefore(int16_t n) const
{
    int16_t seiten = 0;
    const Bericht* b = m_typ.bericht();
    for (int16_t k = 0; b && k <= n; ++k)
        if (const auto f = b->DruckForm(k))
            seiten = vb::addInteger(seiten, std::max<int16_t>(f->AnzPages(), 1));
    return seiten;
}

bool ReportFileEngine::MergeIstWerte(QStringList& gehalten, const QString& sLine, const QString& sKeys, int16_t nTeil,
                                     const QString& sMode) const
{
    const TeilBericht* tb = bericht().zrpZarp()->teilBericht(nTeil);
    if (!tb)
        throw keinObjekt();
    QList<int16_t> schluessel;
    for (const QString& k : sKeys.split(u','))
        if (const int16_t p = tb->SymPosi(k); p >= 0)
            schluessel << p;
    const QStringList neu = sLine.split(u'^');
    for (QString& zeile : gehalten) {
        QStringList alt = zeile.split(u'^');
        bool gleich = true;
        for (int16_t p : schluessel)
            gleich = gleich && alt.value(p) == neu.value(p);
        if (!gleich)
            continue;
        const int16_t ist = tb->SymPosi(QStringLiteral("ist1"));
        // Nothing to merge without an "ist1" column, or with it first.
        if (sMode == u"1" && ist > 0 && !neu.value(ist).isEmpty()) {
            while (alt.size() <= ist)
                alt << QString();
            alt[ist] = neu.at(ist);
            zeile = alt.join(u'^');
        }
        return true;
    }
    return false;
}

void ReportFileEngine::zeilePruefsumme(const QString& sWert)
{
    // The digest of the text as the ANSI file "MD5_TMP" would hold it (with
    // one more CR LF), computed in memory: no fixed file name to collide on.
    foundation::MD5 md5;
    const QString digest = md5.DigestStrToHexStr(m_sPruefText + QStringLiteral("\r\n"));
    m_sPruefText.clear();
    if (sWert != digest) {
        meldung(kTextPruefsumme, QString(), int(Prompter::Icon::Critical));
        m_bGeschlossen = true;
        schliesseBericht();
        return;
    }
    m_host.ende();
}

void ReportFileEngine::ApplySecurityMode(bool bGesperrt)
{
    try {
        IMaskControl* m = maske();
        if (m)
            m->ToolEnable(QStringLiteral("SECURITY"), false);
        const QStringList rechte = m_sUser.split(u'^');
        auto recht = [&](int i) { return i < rechte.size() && rechte.at(i) == u"1"; };
        m_bBerichtGesperrt = bGesperrt;
        if (m)
            m->setGesperrt(bGesperrt);
        m_host.setAnlagenEnabled(!bGesperrt);
        m_host.setDokumentMenusEnabled(!bGesperrt);
        if (m && recht(bGesperrt ? 2 : 1))
            m->ToolEnable(QStringLiteral("SECURITY"), true);
        if (m)
            m->ArrangeFields();
    } catch (const std::exception& e) {
        Prompter::current().message(fehlerText(e), foundation::lib().MessModule.AppTitle);
    }
}

}  // namespace zarp::model
