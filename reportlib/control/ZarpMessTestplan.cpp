// The test-plan exchange with the host's other modules: the exchange dialog,
// the data origin announced to the host, then the import request, the export
// of the part report or the way back to the wizard.

#include "reportlib/control/ZarpMess.h"
#include "reportlib/dialogs/frmMerk.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileKopie.h"
#include "reportlib/model/Zarp.h"

namespace zarp::control {

namespace {

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

void ZarpMess::vmsDialog_GetMerkMal(const QString&)
{
    foundation::callLog().AddLog(QStringLiteral(".vmsDialog_GetMerkMal"));
    const model::Zarp* zarp = bericht() ? bericht()->zrpZarp().get() : nullptr;
    // The cover values are read again on every call: the report may have changed.
    auto cover = [zarp](const char* sym) { return zarp ? zarp->VariSym(QString::fromLatin1(sym)) : QString(); };

    dialogs::frmMerk frm;
    frm.m_nHerkunft = m_nHerkunft;
    frm.m_berBericht = bericht();
    frm.Load();
    frm.txtArtBez.text = cover("l_ben");
    frm.txtArtNr.text = cover("l_sach_nr");
    frm.txtVersion.text = cover("l_sach_ver");
    frm.chkOver.value = m_testplan.bOver;
    frm.chkPPNeu.value = m_testplan.bPPNeu;
    frm.chkNew.value = m_testplan.bNew;
    frm.m_nMode = m_testplan.nMode;
    frm.CheckMode();
    // The catalog button asks the host for a test plan; its answers for the
    // three symbols land in the open dialog's boxes.
    frm.ArtikelKat = [this, &frm](int32_t& nHerkunft, const QString& artNr, const QString& artBez, const QString& version) {
        ArtikelDialog antwort{artNr, artBez, version};
        setArtikelKatalog(&antwort);
        struct Reset {
            ZarpMess& c;
            ~Reset() { c.setArtikelKatalog(nullptr); }
        } reset{*this};
        ArtikelKat(int16_t(nHerkunft), artNr, artBez, version);
        frm.txtArtNr.text = antwort.txtArtNr;
        frm.txtArtBez.text = antwort.txtArtBez;
        frm.txtVersion.text = antwort.txtVersion;
    };
    frm.Show();

    m_nHerkunft = int16_t(frm.m_nHerkunft);
    if (frm.m_bHerkunft)
        announceHerkunft(m_nHerkunft);
    m_testplan.nMode = frm.m_nMode;
    m_testplan.sArtNr = frm.txtArtNr.text;
    m_testplan.sArtBez = frm.txtArtBez.text;
    m_testplan.sVersion = frm.txtVersion.text;
    m_testplan.sSachNrPid = cover("l_sach_nr_pid");
    m_testplan.bOver = frm.chkOver.value;
    m_testplan.bPPNeu = frm.chkPPNeu.value;
    m_testplan.bNew = frm.chkNew.value;
    m_testplan.sKopf = QString::number(m_nHerkunft) + u'^' + m_testplan.sArtNr + u'^' + m_testplan.sArtBez + u'^' + m_testplan.sSachNrPid
                       + u'^' + flag(m_testplan.bOver) + u'^' + flag(m_testplan.bPPNeu) + u'^' + flag(m_testplan.bNew) + u'^';
    m_file->kopie().m_nKopieTeil = frm.m_nKopieTeil;
    m_testplan.nModeKopie = frm.m_nMode;

    switch (m_testplan.nModeKopie) {
    case 1: {
        // The host answers with AddMerkTb, once per row and then empty.
        m_file->kopie().m_sTestplanZeilen.clear();
        com::Args args{vb::Variant(m_testplan.sArtNr + u'^' + m_testplan.sVersion)};
        raise(events::GetMerkmal, args);
        break;
    }
    case 2:
        MerkmalUebernahme(m_testplan.sKopf);
        break;
    case 3:
        vmsDialog_Assistent();
        break;
    default:
        break;
    }
}

// The wizard's choice 2 and the Back of the test-plan lists run the same exchange.
void ZarpMess::AssistentTestplaene(const QString& sDaten) { vmsDialog_GetMerkMal(sDaten); }

}  // namespace zarp::control
