#include "reportlib/model/BerichtstypEngine.h"

#include "common/CommonState.h"
#include "platform/text/FilePass.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/PageSwitches.h"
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
    // The type file, the mask, the sheets, their calibrations and pictures
    // are each checked against the file system several times a switch: once
    // is enough (a load has its pass open already and this one joins it).
    const platform::FilePass pass;
    auto& state = foundation::lib<foundation::PageSwitches>();
    state.g_bFolgeblatt = false;
    state.g_bSeiteJeMerkmalTeil1 = false;
    state.g_bSeiteJeMerkmalTeil2 = false;
    m_bAusfertigung = false;
    m_bTeilell = false;
    m_host.clearFormGeometrien();
    // The caption of every message: a key megabytes long shows its beginning.
    common::commonState().AppTitle = platform::ResourceModule::ResText(kTextAppTitel) + QStringLiteral(" (") + Bericht::TypSchluesselAnfang(key) + u')';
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

    // The mask control adds every definition to those it holds: a type set
    // again without the host clearing the mask in between (a host that sets
    // the type and then opens a file of it) would otherwise carry each field,
    // and so each cover symbol, twice. Cleared here, once per type, so that
    // the masks of all DIALOG= lines of the type file stand side by side.
    if (m_pMask)
        m_pMask->ClearMask();
    m_bericht->setBerTyp(key);
    if (m_bericht->InitState() > 0)
        return;

    if (m_pMask) {
        m_pMask->set_m_sBerichtstyp(key);
        m_pMask->set_m_sF2pfad(foundation::lib<foundation::LibraryPaths>().DatenPfad);
        m_pMask->SetF2Feld();
    }

    const QString typ = m_bericht->BerTyp().toLower();
    const int16_t gridMode = (typ == u"tulvor" || typ == u"tulvor_neu" || typ == u"hxvda") ? 1 : 0;
    foundation::lib<foundation::HostModes>().GridModeAlle = gridMode;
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
        foundation::lib<foundation::HostModes>().TypVolvo1 = true;
    } else if (typ == u"volvo7131") {
        foundation::lib<foundation::HostModes>().TypVolvo7131 = true;
    } else if (typ == u"vda24range") {
        state.g_bKeinIstwertTausch = true;
    }
    if (typ == u"dvi" || typ == u"dvis" || typ == u"fai")
        state.g_bOhneSeitenumbruch = true;

    m_bGrafik = m_bericht->m_bGrafik;
    m_nLogik = m_bericht->Logik();
    m_bLaden = false;
    m_zrpZarp = m_bericht->zrpZarp();
}

QString BerichtstypEngine::berichtstyp() const { return m_bericht ? m_bericht->BerTyp() : QString(); }

int16_t BerichtstypEngine::InitState() const { return m_bericht ? m_bericht->InitState() : int16_t(0); }

bool TypVersionStand::aktuell(int16_t nModus) const
{
    const auto client = std::tie(clientNummer, clientBuchstabe);
    const auto server = std::tie(serverNummer, serverBuchstabe);
    if (nModus == 0)
        return client >= server;
    if (nModus == 5)
        return false;
    return client == server;
}

std::optional<TypVersionStand> TypVersionStand::lesen(const QString& sBerTyp, const QString& sVersion, const QString& pathName)
{
    TypVersionStand stand;
    stand.server = sVersion;
    if (stand.server.endsWith(u'\n'))
        stand.server.chop(1);
    if (!Bericht::IstTypSchluessel(sBerTyp))
        return std::nullopt;
    const auto path = Bericht::TypOrdnerDatei(sBerTyp + QStringLiteral(".zrp"), pathName);
    if (!path)
        return std::nullopt;
    const auto stream = common::modTextFile::OpenTextFileForReading(*path);
    if (!stream)
        return std::nullopt;
    bool found = false;
    while (!stream->AtEndOfStream()) {
        const QString line = stream->ReadLine();
        if (line.startsWith(u"INDEX=")) {
            stand.client = line.mid(6);
            found = true;
            break;
        }
    }
    stream->Close();
    const auto vServer = leseVersion(stand.server);
    const auto vClient = leseVersion(stand.client);
    if (!found || !vServer || !vClient)
        return std::nullopt;
    stand.clientNummer = vClient->nummer;
    stand.clientBuchstabe = vClient->buchstabe;
    stand.serverNummer = vServer->nummer;
    stand.serverBuchstabe = vServer->buchstabe;
    return stand;
}

bool BerichtstypEngine::CheckBerTyp(const QString& sBerTyp, const QString& sVersion)
{
    auto& log = foundation::callLog();
    log.Func(u"CheckBerTyp", {sBerTyp, sVersion}, foundation::ClsLogging::Paren::Spaced);
    if (m_nFormularUpdateMode == 2)
        return true;
    try {
        const auto stand = TypVersionStand::lesen(sBerTyp, sVersion, m_host.pathName());
        if (!stand)
            return false;
        log.AddLog(QStringLiteral("ServerFormularVer:") + QString::number(stand->serverWert()) +
                   QStringLiteral(" ClientFormularVer:") + QString::number(stand->clientWert()));
        if (stand->aktuell(m_nFormularUpdateMode))
            return true;
        if (!m_host.showUpdateNotice(sBerTyp, stand->client, stand->server))
            return true;
        m_sUpdateNote = stand->client + u' ' + platform::ResourceModule::ResText(kTextUpdateAuf).replace(QStringLiteral("%s"), stand->server);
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
