// Catalog and help requests of the mask and of the library's dialogs, and
// the evaluation buttons of the grids: answered by the control itself
// (sketch picture, origin pick list, built-in cell dialogs) or handed to
// the host.

#include "reportlib/control/maskdata/CatalogRequests.h"

#include "platform/text/ResourceModule.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostVersion.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/maskdata/Sketch.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/dialogs/frmExtraCharInput.h"
#include "reportlib/dialogs/frmFormat.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/HostModes.h"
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
constexpr int kPiece = 4096;
const QString kTcpip = QStringLiteral("Hx_KATADB_TCPIP");

}  // namespace

// Ties each mask event name to a handler and unpacks its arguments by position. The order of the
// arguments in a row is therefore part of the contract with whoever raises the event.
MaskEventRows<CatalogRequests> CatalogRequests::maskEventRows()
{
    using A = com::Args;
    using Z = CatalogRequests;
    // Two names each share a handler, the name gives the mode the host hears.
    struct Kata {
        static void aufruf(CatalogRequests& k, A& a, int16_t nMode)
        {
            // The category "skizze" is answered here by inserting the sketch. Other categories go
            // to the host, without opening a synchronous step.
            if (maskArgString(a, 0) == u"skizze")
                k.m_sketch.SkizzeEinfuegen(maskArgString(a, 1), maskArgString(a, 2));
            else
                k.raiseKatAufruf(maskArgString(a, 0), maskArgString(a, 1), maskArgString(a, 2), nMode);
        }
        static void fest(CatalogRequests& k, A& a, int16_t nMode)
        {
            // A request that arrives while a synchronous step is running is dropped without a
            // message.
            if (!k.guardSync())
                return;
            k.raiseKatAufruf(maskArgString(a, 0), maskArgString(a, 1), maskArgString(a, 2), nMode);
            k.releaseSyncForPlainHost();
        }
    };
    return {
        {"KataAufruf", [](Z& k, A& a) { Kata::aufruf(k, a, 0); }},
        {"KataAufrufMemo", [](Z& k, A& a) { Kata::aufruf(k, a, 6); }},
        {"KataFest", [](Z& k, A& a) { Kata::fest(k, a, 2); }},
        {"KataDBTeileSuch", [](Z& k, A& a) { Kata::fest(k, a, 3); }},
        {"KataDB", [](Z& k, A& a) { k.onKataDB(maskArgString(a, 0), maskArgString(a, 1), maskArgString(a, 2)); }},
        {"GetHelp", [](Z& k, A& a) { k.onGetHelp(maskArgString(a, 0), maskArgInt(a, 1)); }},
        {"SaveMerk", [](Z& k, A&) { k.onSaveMerk(); }},
        {"ButClick",
         [](Z& k, A& a) {
             k.onButClick(maskArgInt(a, 0), maskArgInt(a, 1), maskArgInt(a, 2), maskArgString(a, 3), maskArgString(a, 4),
                          maskArgString(a, 5));
         }},
    };
}

// --- the synchronous-step guard ----------------------------------------------------------

bool CatalogRequests::guardSync()
{
    return m_host.openSyncStep();
}

void CatalogRequests::releaseSyncForPlainHost()
{
    // A host that never switched the handshake on never calls Sync either:
    // its step ends when the request's event has returned.
    if (!m_host.hostWait().isOn())
        m_host.closeSyncStep();
}

void CatalogRequests::askArticleCatalog(int16_t nHerkunft, ArtikelDialog& answer)
{
    // The pointer refers to the caller's object and is valid only during this call. Reset clears
    // it on every way out, exceptions included, so artikelKatalog() never hands out a dialog that
    // is gone.
    m_artikelDialog = &answer;
    struct Reset {
        ArtikelDialog*& dialog;
        ~Reset() { dialog = nullptr; }
    } reset{m_artikelDialog};
    // ArtikelKat joins the three fields into the request text before the event is raised, so
    // answers that overwrite them while it waits do not alter the request.
    ArtikelKat(nHerkunft, answer.txtArtNr, answer.txtArtBez, answer.txtVersion);
}

void CatalogRequests::announceHerkunft(int16_t nHerkunft)
{
    // The origin is sent as a command number from 200 upwards: origin 3 gives 203. Origin 5 gives
    // 205, or 206 while FpartModus is on.
    const int16_t code = nHerkunft == 5 && lib<foundation::HostModes>().FpartModus ? int16_t(206) : int16_t(200 + nHerkunft);
    m_host.raiseCommand(code, QString());
}

void CatalogRequests::raiseKatAufruf(const QString& sKat, const QString& sSym, const QString& sStr, int16_t nMode, int16_t nNr, int16_t nRow, int16_t nCol)
{
    // The host receives these seven values by position. Requests that do not come from a grid cell
    // leave part number, row and column at 0.
    com::Args args{vb::Variant(sKat), vb::Variant(sSym), vb::Variant(sStr), vb::Variant(nMode),
                   vb::Variant(nNr),  vb::Variant(nRow), vb::Variant(nCol)};
    m_host.raise(events::KatAufruf, args);
}

// --- the requests -------------------------------------------------------------------------

void CatalogRequests::onKataDB(const QString& sKat, const QString& sSym, const QString& sStr)
{
    if (!guardSync())
        return;
    if (sSym != u"a_b_nr" && sSym != u"l_b_nr")
        m_bKataDBLaeuft = true;
    // For the article number fields, and only when the host settings ask for it, the user picks
    // the origin from a list first. Otherwise the stored origin is announced, once in the lifetime
    // of this object.
    if ((sSym == u"a_sach_nr" || sSym == u"l_sach_nr") && m_host.hostSettings().bArtikelSucheHost) {
        m_host.raiseCommand(705, QString());
        dialogs::frmKatalog origins;
        origins.FillKatalog(4, QString());
        origins.Show();
        const int chosen = origins.m_iResult;
        if (chosen < 0) {
            // A negative result means that nothing was chosen. The step opened by guardSync is
            // closed directly, because no request goes out that a host could finish, and
            // releaseSyncForPlainHost would leave the step open when the handshake is on.
            m_host.closeSyncStep();
            m_bKataDBLaeuft = false;
            return;
        }
        // The list position is added to 200, so the third entry, position 2, is sent as command
        // 202. m_nHerkunft is not changed by this choice.
        m_host.raiseCommand(int16_t(200 + chosen), QString());
    } else if (!m_bHerkunftGemeldet) {
        announceHerkunft(m_nHerkunft);
        m_bHerkunftGemeldet = true;
    }
    if (m_host.hostVersionGate().accepted) {
        QString rest = sStr;
        // Long texts travel ahead of the request in pieces, each with the same prefix. A text of
        // 10000 characters goes as 4096, 4096 and 1808; one of exactly 4096 skips the loop and is
        // sent once below. An empty text still sends one message.
        while (rest.size() > kPiece) {
            com::Args piece{vb::Variant(kTcpip + u'=' + rest.left(kPiece))};
            m_host.raise(events::SendData, piece);
            rest = rest.mid(kPiece);
        }
        com::Args last{vb::Variant(kTcpip + u'=' + rest)};
        m_host.raise(events::SendData, last);
        // The text has already gone out through SendData, so the request carries the marker name
        // in its place.
        raiseKatAufruf(sKat, sSym, kTcpip, 1);
    } else {
        raiseKatAufruf(sKat, sSym, sStr, 1);
    }
    // Editing is locked while the host's answer is awaited. Without the handshake there is no
    // wait, and the lock is lifted again at once.
    m_steps.SetEditLock(true);
    if (m_host.hostWait().isOn())
        m_host.hostWait().wait(WaitForm::Bare);
    m_steps.SetEditLock(false);
    m_bKataDBLaeuft = false;
    // Closes the step only for a host without the handshake; with it, closing is left to the
    // host's Sync.
    releaseSyncForPlainHost();
}

void CatalogRequests::onGetHelp(const QString& sSym, int16_t nGrid)
{
    if (!guardSync())
        return;
    com::Args args{vb::Variant(sSym), vb::Variant(nGrid)};
    m_host.raise(events::GetHelp, args);
    releaseSyncForPlainHost();
}

void CatalogRequests::onSaveMerk()
{
    // The copy is made and pending events are handled before the host hears command 500.
    m_report.fileEngine().NeueKopie();
    QCoreApplication::processEvents();
    m_host.raiseCommand(500, QString());
}

void CatalogRequests::ArtikelKat(int16_t nHerkunft, const QString& txtArtNr, const QString& txtArtBez, const QString& txtVersion)
{
    if (!guardSync())
        return;
    // The requested origin replaces the stored one only for the length of the request, so
    // herkunft() answers with it during the wait. With 1 stored and 3 requested, the host hears
    // 203, then the request, then 201. Leaving out the restoring half would let later requests run
    // under the wrong origin.
    const int16_t saved = m_nHerkunft;
    m_bArtikelKatLaeuft = true;
    m_nHerkunft = nHerkunft;
    vb::step([&] { announceHerkunft(m_nHerkunft); });
    // Number, name and version go in one text parted by carets, such as "A1^Cover^2", with mode 7
    // marking this kind of request.
    vb::step([&] { raiseKatAufruf(QStringLiteral("artsel"), QString(), txtArtNr + u'^' + txtArtBez + u'^' + txtVersion, 7); });
    if (m_host.hostWait().isOn())
        m_host.hostWait().wait(WaitForm::Bare);
    m_nHerkunft = saved;
    vb::step([&] { announceHerkunft(m_nHerkunft); });
    m_bArtikelKatLaeuft = false;
    releaseSyncForPlainHost();
}

void CatalogRequests::FUKata() { raiseKatAufruf(QStringLiteral("fehlerart"), QStringLiteral("FUKata"), QString(), 0); }

// --- the evaluation buttons --------------------------------------------------------------

QString CatalogRequests::FormatDialog(const QString& sText)
{
    dialogs::frmFormat form;
    // The mode and the text are set before Show, which returns when the dialog is done; the format
    // string is then read back from the form.
    form.m_bIqsModus = controlState().IQSAn;
    form.setFormStr(sText);
    form.Show();
    return form.FormStr();
}

void CatalogRequests::onButClick(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sText, const QString& sHxTyp, const QString& sKatName)
{
    // A click during a running synchronous step is ignored, for the built-in dialogs as well as
    // for the host's requests.
    if (m_host.syncing())
        return;
    // The built-in kinds are compared in lower case. The ".kat" test further down uses the name as
    // it came, so "LIST.KAT" is raised as a ButClick event.
    const QString kat = sKatName.toLower();
    // Puts a dialog's result into the clicked cell. It captures the cell's position by reference,
    // so it may only be used within this call.
    auto write = [&](const QString& value) {
        vb::step([&] {
            if (m_maskRole.menue())
                m_maskRole.menue()->SetScrollCell(nnr, nRow, nCol, value);
        });
    };
    if (kat == u"text") {
        // Stays 0 when there is no menu to ask. The length is asked with the column less one: a
        // click in column 3 asks for 2.
        int16_t maxLength = 0;
        vb::step([&] {
            if (m_maskRole.menue())
                maxLength = m_maskRole.menue()->GetColLenth(nnr, int16_t(nCol - 1));
        });
        vb::step([&] {
            dialogs::frmExtraCharInput dialog(m_prompter);
            dialog.m_nMaxLength = maxLength;
            dialog.m_strText = sText;
            dialog.Show();
            if (!dialog.m_bWasCancel)
                write(dialog.m_strText);
        });
    } else if (kat == u"form") {
        vb::step([&] { write(FormatDialog(sText)); });
    } else if (kat == u"mess") {
        vb::step([&] { write(m_measuredValues.ShowMeasuredValues(nnr, nRow, nCol, sText)); });
    } else if (kat == u"ergebnis" && model::session().StandAlone) {
        // Offers the two verdicts as a pick list. Position 0 writes the first text and position 1
        // the second; any other result leaves the cell as it was. When not in stand-alone mode,
        // "ergebnis" falls through to the host instead.
        vb::step([&] {
            const QString appr = ResText(kTextAppr);
            const QString rej = ResText(kTextRej);
            dialogs::frmKatalog verdicts;
            verdicts.FillKatalog(3, appr + u'^' + rej + u'^');
            verdicts.Show();
            const int chosen = verdicts.m_iResult;
            if (chosen == 0)
                write(appr);
            else if (chosen == 1)
                write(rej);
        });
    } else {
        m_host.openSyncStep();
        if (sKatName.right(4) == u".kat") {
            // Both stay empty when there is no report, part or menu, and the request is raised all
            // the same with mode 4 and the cell's position.
            QString symbols, row;
            vb::step([&] {
                if (model::Bericht* b = m_report.bericht(); b && b->zrpZarp())
                    if (model::TeilBericht* tb = b->zrpZarp()->teilBericht(nnr))
                        symbols = tb->Symbols();
            });
            vb::step([&] { row = m_maskRole.menue() ? m_maskRole.menue()->GetGridData(nnr, nRow) : QString(); });
            vb::step([&] { raiseKatAufruf(sKatName, symbols, row, 4, nnr, nRow, nCol); });
        } else {
            com::Args args{vb::Variant(nnr), vb::Variant(nRow), vb::Variant(nCol), vb::Variant(sText), vb::Variant(sHxTyp), vb::Variant(sKatName)};
            vb::step([&] { m_host.raise(events::ButClick, args); });
        }
        releaseSyncForPlainHost();
    }
}

}  // namespace zarp::control
