/*
 * Runs one round of the test-plan exchange: the dialog opens with the choices kept in m_wahl and
 * the cover values of the open report, and what the user leaves in it is stored back. The stored
 * mode then decides between asking the host for characteristics, handing the export header to the
 * take-over and returning to the wizard. The data origin is not kept here but in the catalog
 * requests, which also serve the dialog's catalog button while it is open.
 */
#include "reportlib/control/exchange/TestplanExchange.h"
#include "reportlib/control/maskdata/CatalogRequests.h"

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/control/exchange/CharacteristicTakeOver.h"
#include "reportlib/control/exchange/Wizard.h"
#include "reportlib/dialogs/frmMerk.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileKopie.h"
#include "reportlib/model/Zarp.h"

namespace zarp::control::exchange {

namespace {

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

void TestplanExchange::run(const QString&)
{
    foundation::callLog().AddLog(QStringLiteral(".vmsDialog_GetMerkMal"));
    const model::Zarp* zarp = m_report.bericht() ? m_report.bericht()->zrpZarp().get() : nullptr;
    // The cover values are read again on every call: the report may have changed.
    auto cover = [zarp](const char* sym) { return zarp ? zarp->VariSym(QString::fromLatin1(sym)) : QString(); };

    dialogs::frmMerk frm(m_prompter);
    frm.m_nHerkunft = m_catalog.herkunft();
    frm.m_berBericht = m_report.bericht();
    frm.Load();
    frm.txtArtBez.text = cover("l_ben");
    frm.txtArtNr.text = cover("l_sach_nr");
    frm.txtVersion.text = cover("l_sach_ver");
    frm.chkOver.value = m_wahl.bOver;
    frm.chkPPNeu.value = m_wahl.bPPNeu;
    frm.chkNew.value = m_wahl.bNew;
    frm.m_nMode = m_wahl.nMode;
    frm.CheckMode();
    // The catalog button asks the host for a test plan; its answers for the
    // three symbols land in the open dialog's boxes.
    frm.ArtikelKat = [this, &frm](int32_t& nHerkunft, const QString& artNr, const QString& artBez, const QString& version) {
        // Starts with the boxes' present texts; whatever it holds after the request is written
        // back to all three. The origin is passed by value, so the dialog's own stays as it is.
        ArtikelDialog antwort{artNr, artBez, version};
        m_catalog.askArticleCatalog(int16_t(nHerkunft), antwort);
        frm.txtArtNr.text = antwort.txtArtNr;
        frm.txtArtBez.text = antwort.txtArtBez;
        frm.txtVersion.text = antwort.txtVersion;
    };
    frm.Show();

    // Stored before it is announced, because the announcement and the header below both read it
    // back from the catalog requests.
    m_catalog.setHerkunft(int16_t(frm.m_nHerkunft));
    if (frm.m_bHerkunft)
        m_catalog.announceHerkunft(m_catalog.herkunft());
    // Taken over whatever the mode, so a cancelled dialog also leaves its entries for the next
    // call.
    m_wahl.nMode = frm.m_nMode;
    m_wahl.sArtNr = frm.txtArtNr.text;
    m_wahl.sArtBez = frm.txtArtBez.text;
    m_wahl.sVersion = frm.txtVersion.text;
    m_wahl.sSachNrPid = cover("l_sach_nr_pid");
    m_wahl.bOver = frm.chkOver.value;
    m_wahl.bPPNeu = frm.chkPPNeu.value;
    m_wahl.bNew = frm.chkNew.value;
    // Seven fields, each closed by "^": origin 2, article A1, name Bolt, pid P7 and the flags
    // true, false, true give "2^A1^Bolt^P7^1^0^1^". The version is not among them; only the import
    // request carries it.
    m_wahl.sKopf = QString::number(m_catalog.herkunft()) + u'^' + m_wahl.sArtNr + u'^' + m_wahl.sArtBez + u'^' + m_wahl.sSachNrPid
                       + u'^' + flag(m_wahl.bOver) + u'^' + flag(m_wahl.bPPNeu) + u'^' + flag(m_wahl.bNew) + u'^';
    m_report.fileEngine().kopie().m_nKopieTeil = frm.m_nKopieTeil;
    m_wahl.nModeKopie = frm.m_nMode;

    switch (m_wahl.nModeKopie) {
    case 1: {
        // The host answers with AddMerkTb, once per row and then empty.
        m_report.fileEngine().kopie().m_sTestplanZeilen.clear();
        // The old rows are cleared before this event goes out, otherwise rows added while the host
        // handles it would be lost.
        com::Args args{vb::Variant(m_wahl.sArtNr + u'^' + m_wahl.sVersion)};
        m_host.raise(events::GetMerkmal, args);
        break;
    }
    case 2:
        m_takeOver.MerkmalUebernahme(m_wahl.sKopf);
        break;
    case 3:
        m_wizard.run();
        break;
    default:
        break;
    }
}

}  // namespace zarp::control::exchange
