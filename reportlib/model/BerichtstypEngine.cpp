#include "reportlib/model/BerichtstypEngine.h"

#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "platform/text/ResourceModule.h"
#include "common/modTextFile.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/model/IMaskControl.h"

#include <exception>
#include <optional>
#include <tuple>

namespace zarp::model {

namespace {

constexpr int kTextAppTitel = 2378;  // "ZARP. Report Edition."
constexpr int kTextUpdateAuf = 2477;  // "Update to %s"

// A report-type version: a number followed by one letter ("12a").
struct TypVersion {
    double nummer = 0;
    int buchstabe = 0;  // character code of the letter in upper case

    // The log keeps its single-number form.
    double summe() const { return nummer + buchstabe; }
    // Number first, then letter: "12z" is older than "13a".
    auto key() const { return std::tie(nummer, buchstabe); }
};

std::optional<TypVersion> leseVersion(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return TypVersion{vb::Val(text.left(text.size() - 1)), text.right(1).toUpper().at(0).unicode()};
}

}  // namespace

BerichtstypEngine::BerichtstypEngine(IBerichtHost& host) : m_host(host) {}

BerichtstypEngine::~BerichtstypEngine() = default;

void BerichtstypEngine::releaseBericht()
{
    m_bericht.reset();
    m_zrpZarp.reset();
}

void BerichtstypEngine::setBerichtstyp(const QString& key)
{
    foundation::callLog().Comment(QStringLiteral(".berichtstyp = \"") + key + u'"');
    auto& state = foundation::lib();
    state.g_bFolgeblatt = false;
    state.g_bSeiteJeMerkmalTeil1 = false;
    state.g_bSeiteJeMerkmalTeil2 = false;
    m_bAusfertigung = false;
    m_bTeilell = false;
    m_host.clearFormGeometrien();
    foundation::commonState().AppTitle = platform::ResourceModule::ResText(kTextAppTitel) + QStringLiteral(" (") + key + u')';
    if (!m_host.initialised())
        m_host.LoadSyntaxFiles();
    m_bGrafik = true;
    m_nLogik = 0;
    m_bLaden = true;

    auto bericht = std::make_unique<Bericht>(&m_host);
    bericht->setUser(m_host.userLogin());
    bericht->setProgramPath(m_host.pathName());
    bericht->setDisKopf(m_disKopf);
    bericht->m_controls = m_controls;
    bericht->setVmsDialog(m_pMask);
    bericht->ComboLanguage(m_pLanguage);
    bericht->m_sKopfSym = m_sKopfSym;
    m_bericht = std::move(bericht);

    m_bericht->setBerTyp(key);
    if (m_bericht->InitState() > 0)
        return;

    if (m_pMask) {
        m_pMask->set_m_sBerichtstyp(key);
        m_pMask->set_m_sF2pfad(state.MessModule.DatenPfad);
        m_pMask->SetF2Feld();
    }

    const QString typ = m_bericht->BerTyp().toLower();
    const int16_t gridMode = (typ == u"tulvor" || typ == u"tulvor_neu" || typ == u"hxvda") ? 1 : 0;
    state.MessModule.GridModeAlle = gridMode;
    if (m_pMask)
        m_pMask->setGridModeAlle(gridMode);

    if (typ == u"brisol" || typ == u"tavon") {
        state.g_bSeiteJeMerkmalTeil1 = true;
    } else if (typ == u"vda24nest" || typ == u"vda25nest" || typ == u"vda25pnest") {
        state.g_bSeiteJeMerkmalTeil2 = true;
    } else if (typ == u"teilell") {
        m_bTeilell = true;
        m_bSeitenAnzahl = false;
    } else if (typ == u"fiat") {
        state.g_bFolgeblatt = true;
    } else if (typ == u"vda2") {
        m_bAusfertigung = true;
    } else if (typ == u"volvo1") {
        state.MessModule.TypVolvo1 = true;
    } else if (typ == u"volvo7131") {
        state.MessModule.TypVolvo7131 = true;
    } else if (typ == u"vda24range") {
        state.g_bKeinIstwertTausch = true;
    }
    if (typ == u"dvi" || typ == u"dvis" || typ == u"fai")
        state.g_bOhneSeitenumbruch = true;

    m_nLogik = m_bericht->Logik();
    m_bGrafik = m_bericht->m_bGrafik;
    m_bLaden = false;
    m_zrpZarp = m_bericht->zrpZarp();
}

QString BerichtstypEngine::berichtstyp() const { return m_bericht ? m_bericht->BerTyp() : QString(); }

int16_t BerichtstypEngine::InitState() const { return m_bericht ? m_bericht->InitState() : int16_t(0); }

bool BerichtstypEngine::CheckBerTyp(const QString& sBerTyp, const QString& sVersion)
{
    auto& log = foundation::callLog();
    log.Func(u"CheckBerTyp", {sBerTyp, sVersion}, foundation::ClsLogging::Paren::Spaced);
    if (m_nFormularUpdateMode == 2)
        return true;
    try {
        QString server = sVersion;
        if (server.endsWith(u'\n'))
            server.chop(1);
        if (!Bericht::IstTypSchluessel(sBerTyp))
            return false;
        const auto path = Bericht::TypOrdnerDatei(sBerTyp + QStringLiteral(".zrp"), m_host.pathName());
        if (!path)
            return false;
        const auto stream = foundation::modTextFile::OpenTextFileForReading(*path);
        if (!stream)
            return false;
        QString client;
        bool found = false;
        while (!stream->AtEndOfStream()) {
            const QString line = stream->ReadLine();
            if (line.startsWith(u"INDEX=")) {
                client = line.mid(6);
                found = true;
                break;
            }
        }
        stream->Close();
        const auto vServer = leseVersion(server);
        const auto vClient = leseVersion(client);
        if (!found || !vServer || !vClient)
            return false;
        log.AddLog(QStringLiteral("ServerFormularVer:") + QString::number(vServer->summe()) +
                   QStringLiteral(" ClientFormularVer:") + QString::number(vClient->summe()));

        bool aktuell = false;
        if (m_nFormularUpdateMode == 0)
            aktuell = vClient->key() >= vServer->key();
        else if (m_nFormularUpdateMode != 5)
            aktuell = vClient->key() == vServer->key();
        if (aktuell)
            return true;
        if (!m_host.showUpdateNotice(sBerTyp, client, server))
            return true;
        m_sUpdateNote = client + u' ' + platform::ResourceModule::ResText(kTextUpdateAuf).replace(QStringLiteral("%s"), server);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void BerichtstypEngine::setZarpMode(int16_t nMode)
{
    foundation::callLog().Let(u"ZarpMode", nMode);
    if (nMode == 1) {
        m_nViewMode = 1;
        m_sMesswertSpalte = QStringLiteral("ist2");
    } else if (nMode == 2) {
        m_nViewMode = 2;
        m_sMesswertSpalte = QStringLiteral("ist1");
    }
}

}  // namespace zarp::model
