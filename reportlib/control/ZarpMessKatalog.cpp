// Catalog and help requests of the mask and of the library's dialogs, and
// the evaluation buttons of the grids: answered by the control itself
// (sketch picture, origin pick list, built-in cell dialogs) or handed to
// the host.

#include "platform/text/ResourceModule.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/dialogs/frmFormat.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/HostModes.h"
#include "common/CommonState.h"
#include "common/MessModuleDocuments.h"
#include "common/Registry.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ReportSession.h"

#include <QCoreApplication>

namespace zarp::control {

using foundation::lib;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextAppr = 1636;
constexpr int kTextRej = 1637;
// The limit counts characters of the catalog text alone; the name and the equals sign put before a
// piece come on top of it.
constexpr int kPiece = 4096;
constexpr int kTextInsertDraft = 2173;
constexpr int kTextGraphicsFiles = 2174;
const QString kTcpip = QStringLiteral("Hx_KATADB_TCPIP");

}  // namespace

// --- the synchronous-step guard ----------------------------------------------------------

bool ZarpMess::guardSync()
{
    // False means another request is still running and nothing was claimed, so the caller returns
    // at once and leaves the flag as it found it.
    if (m_bSync)
        return false;
    m_bSync = true;
    return true;
}

// With the handshake on, this leaves m_bSync set: the flag then outlives the handler that claimed
// it through guardSync, and requests arriving in between are dropped.
void ZarpMess::releaseSyncForPlainHost()
{
    // A host that never switched the handshake on never calls Sync either:
    // its step ends when the request's event has returned.
    if (!m_wait.isOn())
        m_bSync = false;
}

// The answer object stays the caller's. The control points at it while ArtikelKat runs, so that
// values arriving meanwhile can be put into its fields; the same fields go in as the search text.
void ZarpMess::askArticleCatalog(int16_t nHerkunft, ArtikelDialog& answer)
{
    m_artikelDialog = &answer;
    // The destructor clears the pointer on each way out, also when ArtikelKat returns early or
    // throws. Without it the control would keep pointing at an object that may be gone.
    struct Reset {
        ArtikelDialog*& dialog;
        ~Reset() { dialog = nullptr; }
    } reset{m_artikelDialog};
    ArtikelKat(nHerkunft, answer.txtArtNr, answer.txtArtBez, answer.txtVersion);
}

void ZarpMess::announceHerkunft(int16_t nHerkunft)
{
    // Origin 3 is announced as 203. Origin 5 becomes 206 in Fpart mode and 205 otherwise.
    const int16_t code = nHerkunft == 5 && lib<foundation::HostModes>().FpartModus ? int16_t(206) : int16_t(200 + nHerkunft);
    raiseCommand(code, QString());
}

void ZarpMess::raiseKatAufruf(const QString& sKat, const QString& sSym, const QString& sStr, int16_t nMode, int16_t nNr, int16_t nRow, int16_t nCol)
{
    com::Args args{vb::Variant(sKat), vb::Variant(sSym), vb::Variant(sStr), vb::Variant(nMode),
                   vb::Variant(nNr),  vb::Variant(nRow), vb::Variant(nCol)};
    raise(events::KatAufruf, args);
}

// --- the requests -------------------------------------------------------------------------

void ZarpMess::SkizzeEinfuegen(const QString& sSym, const QString& sStr)
{
    QString chosen;
    // A dialogs.skizze hook, when set, takes the place of the file dialog and gets the current
    // field text.
    if (dialogs.skizze) {
        chosen = dialogs.skizze(sStr);
    } else {
        foundation::ClsDialog dialog(m_prompter);
        dialog.setCancelError(false);
        dialog.setDialogTitle(ResText(kTextInsertDraft));
        dialog.setInitDir(foundation::Registry::suiteInstallFolder() + QStringLiteral("/pcx"));
        dialog.setFilter(ResText(kTextGraphicsFiles) + QStringLiteral(" | *.*"));
        dialog.setDefaultExt(QString());
        dialog.setFileName(sStr);
        dialog.ShowOpen();
        chosen = dialog.FileName();
    }
    QString result;
    // With no choice the picture and path shown so far stay, while the mask field below is still
    // set, to an empty text.
    if (!chosen.isEmpty()) {
        result = chosen;
        m_picSkizze = foundation::MessModule::BildLaden(chosen);
        m_sSkizzePfad = chosen;
        emit surfaceChanged();
    }
    if (m_menue)
        m_menue->SetFeld(sSym, result);
}

void ZarpMess::onKataDB(const QString& sKat, const QString& sSym, const QString& sStr)
{
    if (!guardSync())
        return;
    // Requests for these two symbols run without the catalog flag, though they hold m_bSync like
    // the others.
    if (sSym != u"a_b_nr" && sSym != u"l_b_nr")
        m_bKataDBLaeuft = true;
    // For an article number with the host's own search, the user picks the origin first. The pick
    // goes straight to the host, 2 as command 202, and changes neither m_nHerkunft nor
    // m_bHerkunftGemeldet.
    if ((sSym == u"a_sach_nr" || sSym == u"l_sach_nr") && m_host.bArtikelSucheHost) {
        raiseCommand(705, QString());
        dialogs::frmKatalog origins;
        origins.FillKatalog(4, QString());
        origins.Show();
        const int chosen = origins.m_iResult;
        // No origin was picked, so the request ends before the host is asked. Both flags must be
        // cleared here, since the normal end of the method is not reached and a set m_bSync would
        // block the next request.
        if (chosen < 0) {
            m_bSync = false;
            m_bKataDBLaeuft = false;
            return;
        }
        raiseCommand(int16_t(200 + chosen), QString());
    } else if (!m_bHerkunftGemeldet) {
        announceHerkunft(m_nHerkunft);
        m_bHerkunftGemeldet = true;
    }
    // A host with an accepted version gets the text beforehand through SendData, and KatAufruf
    // then carries the name instead of the text. 10000 characters go out as 4096, 4096 and 1808;
    // exactly 4096 go as one piece, and an empty text still sends the name with nothing after the
    // equals sign.
    if (m_version.accepted) {
        QString rest = sStr;
        while (rest.size() > kPiece) {
            com::Args piece{vb::Variant(kTcpip + u'=' + rest.left(kPiece))};
            raise(events::SendData, piece);
            rest = rest.mid(kPiece);
        }
        com::Args last{vb::Variant(kTcpip + u'=' + rest)};
        raise(events::SendData, last);
        raiseKatAufruf(sKat, sSym, kTcpip, 1);
    } else {
        raiseKatAufruf(sKat, sSym, sStr, 1);
    }
    // The edit lock spans the wait for the host. Without the handshake there is no wait, and the
    // lock is given back at once.
    SetEditLock(true);
    if (m_wait.isOn())
        m_wait.wait(WaitForm::Bare);
    SetEditLock(false);
    m_bKataDBLaeuft = false;
    releaseSyncForPlainHost();
}

// Help shares the guard with the catalogs, so it is dropped while a catalog request runs. It does
// not wait: with the handshake on, m_bSync is still set when this returns.
void ZarpMess::onGetHelp(const QString& sSym, int16_t nGrid)
{
    if (!guardSync())
        return;
    com::Args args{vb::Variant(sSym), vb::Variant(nGrid)};
    raise(events::GetHelp, args);
    releaseSyncForPlainHost();
}

void ZarpMess::onSaveMerk()
{
    // The copy is made before the host hears command 500. Pending Qt events are handled in
    // between, so other handlers may run in the middle of this method.
    m_file->NeueKopie();
    QCoreApplication::processEvents();
    raiseCommand(500, QString());
}

// Borrows m_nHerkunft for one article search: the host hears the search's origin, then the request
// in mode 7 with number, name and version joined by carets, and at the end the previous origin
// again.
void ZarpMess::ArtikelKat(int16_t nHerkunft, const QString& txtArtNr, const QString& txtArtBez, const QString& txtVersion)
{
    if (!guardSync())
        return;
    const int16_t saved = m_nHerkunft;
    m_bArtikelKatLaeuft = true;
    m_nHerkunft = nHerkunft;
    vb::step([&] { announceHerkunft(m_nHerkunft); });
    vb::step([&] { raiseKatAufruf(QStringLiteral("artsel"), QString(), txtArtNr + u'^' + txtArtBez + u'^' + txtVersion, 7); });
    if (m_wait.isOn())
        m_wait.wait(WaitForm::Bare);
    // Put back after the wait, so the article origin stays in force while the host works on the
    // request.
    m_nHerkunft = saved;
    vb::step([&] { announceHerkunft(m_nHerkunft); });
    m_bArtikelKatLaeuft = false;
    releaseSyncForPlainHost();
}

// SetFeld knows the answer by the symbol FUKata and passes it to the open analysis dialog. The
// synchronous guard is not taken here.
void ZarpMess::FUKata() { raiseKatAufruf(QStringLiteral("fehlerart"), QStringLiteral("FUKata"), QString(), 0); }

// --- the evaluation buttons --------------------------------------------------------------

QString ZarpMess::FormatDialog(const QString& sText)
{
    dialogs::frmFormat form;
    form.m_bIqsModus = controlState().IQSAn;
    form.setFormStr(sText);
    form.Show();
    return form.FormStr();
}

void ZarpMess::onButClick(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sText, const QString& sHxTyp, const QString& sKatName)
{
    // The flag is tested for all buttons but set further down for those the host answers; the
    // built-in dialogs run without it.
    if (m_bSync)
        return;
    const QString kat = sKatName.toLower();
    auto write = [&](const QString& value) {
        vb::step([&] {
            if (m_menue)
                m_menue->SetScrollCell(nnr, nRow, nCol, value);
        });
    };
    if (kat == u"text") {
        vb::step([&] {
            // The dialog is the mask library's: it opens over the mask.
            if (!m_menue)
                return;
            // The length is asked with a column one lower than the click's: column 3 is asked as
            // 2, while the write goes to 3.
            const int16_t maxLength = m_menue->GetColLenth(nnr, int16_t(nCol - 1));
            write(m_menue->TextEntryDialog(maxLength, sText));
        });
    } else if (kat == u"form") {
        vb::step([&] { write(FormatDialog(sText)); });
    } else if (kat == u"mess") {
        vb::step([&] { write(m_measuredValues.ShowMeasuredValues(nnr, nRow, nCol, sText)); });
    } else if (kat == u"ergebnis" && model::session().StandAlone) {
        vb::step([&] {
            // The words the cell takes, in the report's language.
            const QString appr = foundation::reportText(kTextAppr);
            const QString rej = foundation::reportText(kTextRej);
            dialogs::frmKatalog verdicts;
            verdicts.FillKatalog(3, appr + u'^' + rej + u'^');
            verdicts.Show();
            // Any result other than 0 or 1 leaves the cell as it was.
            const int chosen = verdicts.m_iResult;
            if (chosen == 0)
                write(appr);
            else if (chosen == 1)
                write(rej);
        });
    } else {
        m_bSync = true;
        // This test uses the name as given, not the lowered copy, so the ending must be in small
        // letters. Other names go out as ButClick.
        if (sKatName.right(4) == u".kat") {
            // Both texts stay empty when the report, its part or the mask is missing; the request
            // is raised all the same.
            QString symbols, row;
            vb::step([&] {
                if (model::Bericht* b = bericht(); b && b->zrpZarp())
                    if (model::TeilBericht* tb = b->zrpZarp()->teilBericht(nnr))
                        symbols = tb->Symbols();
            });
            vb::step([&] { row = m_menue ? m_menue->GetGridData(nnr, nRow) : QString(); });
            vb::step([&] { raiseKatAufruf(sKatName, symbols, row, 4, nnr, nRow, nCol); });
        } else {
            com::Args args{vb::Variant(nnr), vb::Variant(nRow), vb::Variant(nCol), vb::Variant(sText), vb::Variant(sHxTyp), vb::Variant(sKatName)};
            vb::step([&] { raise(events::ButClick, args); });
        }
        releaseSyncForPlainHost();
    }
}

}  // namespace zarp::control
