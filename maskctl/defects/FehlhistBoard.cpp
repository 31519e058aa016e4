// The defect history's board defect entry: the host's board protocol, the
// run of the board form and the corrective actions made from its defects.
#include "common/csvSep.h"
#include "maskctl/defects/Fehlhist.h"
#include "maskctl/defects/FehlhistIds.h"
#include "maskctl/defects/frmPlatine.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

namespace zarp::mask::defects {

using platform::Prompter;
using vb::Variant;

namespace {

// The component lines are counted in 16 bits.
constexpr qsizetype kMaxCadZeilen = 32767;

}  // namespace

void Fehlhist::SetCadGrafik(const QString& sStr, const QString& sPfad, const QString& sKenn)
{
    m_board.cadStr = sStr;
    m_board.cadPfad = sPfad;
    m_board.cadKenn = sKenn;
}

void Fehlhist::AddCadData(const QString& sStr)
{
    if (sStr.isEmpty()) {
        TransferCadFehler();
    } else if (sStr.startsWith(QLatin1String("<KAL>"))) {
        m_board.kalMenue = true;
    } else if (sStr.startsWith(QLatin1String("<KALDATA>"))) {
        m_board.kalDaten = sStr.mid(9);
    } else if (m_board.zeilen.size() < kMaxCadZeilen) {
        m_board.zeilen << sStr;
    }
}

void Fehlhist::TransferCadFehler()
{
    // A host's handler may ask again while the form is open.
    if (m_board.aktiv)
        return;
    m_board.aktiv = true;
    try {
        frmPlatine form(m_prompter);
        form.Clear();
        for (const QString& line : std::as_const(m_board.zeilen))
            form.AddPunkt(line);
        if (!m_board.kalDaten.isEmpty())
            form.setKalStr(m_board.kalDaten);
        form.setKalMenue(m_board.kalMenue);
        step([&] { form.setPreSelect(m_mask.GetFeld(QStringLiteral("erguser3"))); });
        form.LoadBild(m_board.cadPfad, m_board.cadStr, m_board.cadKenn);
        form.showModal();

        // Every entry of the list is looked at: one whose name matches no
        // component is left out and named afterwards, the others still count.
        int created = 0;
        QStringList skipped;
        for (int n = 0; n < form.lstFehler().size(); ++n) {
            const QString daten = form.GetFehlerDaten(n);
            if (daten.isEmpty()) {
                skipped << form.lstFehler().at(n).section(u'\t', 0, 0);
                continue;
            }
            common::csvSep items;
            items.setQuellstring(daten + u'^');
            AddCadMassnahme(items.varis(0), items.varis(1), items.varis(2), items.varis(3), items.varis(4));
            ++created;
        }
        m_prompter.message(created > 0 ? QStringLiteral("CAD Fehlercodes in Historie übernommen!")
                                       : QStringLiteral("Abbruch. Es wurden keine Daten in Historie übernommen!"),
                           QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
        if (!skipped.isEmpty())
            m_prompter.message(platform::ResourceModule::ResText(texts::CadNotTaken).arg(skipped.join(QStringLiteral(", "))), QString(),
                               Prompter::Buttons::OkOnly, Prompter::Icon::Information);
        const QString kal = form.KalStr();
        if (!kal.isEmpty())
            raise(hostevents::SendKalData, {Variant(kal)});
    } catch (const vb::VbError&) {
    } catch (const com::ComError&) {
    }
    m_board.zeilen.clear();
    m_board.aktiv = false;
}

void Fehlhist::AddCadMassnahme(const QString& d0, const QString& d1, const QString& d2, const QString& d3, const QString& d4)
{
    auto log = [](int n) { Module1::WriteStartLog(Variant(int16_t(n))); };
    try {
        log(1);
        m_iAktDatensatz = -1;
        m_iAktSpalte = -1;
        log(2);
        m_mask.Clear_ev(false);
        log(3);
        // A highest action number of 32767 ends the action with the overflow.
        numberAndDefaults([](const std::function<void()>& f) { f(); });
        log(4);
        m_mask.SetFeld(QStringLiteral("fehl_fo"), d4);
        m_mask.SetFeld(QStringLiteral("erguser3"), d0);
        m_mask.SetFeld(QStringLiteral("erguser4"), d1);
        m_mask.SetFeld(QStringLiteral("erguser1"), d2);
        m_mask.SetFeld(QStringLiteral("erguser2"), d3);
        log(5);
        takeShared(m_iPrfLfdNr);
        log(6);
        m_records.fillGrid();
        log(7);
        // A refused store has shown its message; the action is still spread.
        storeMassnahme();
        log(8);
        spreadShared();
        log(9);
        m_records.fillGrid();
        log(10);
        m_iAktSpalte = m_records.findCol(m_iAktDatensatz);
        log(11);
        markHistCol(m_iAktSpalte);
        log(12);
    } catch (const vb::VbError& e) {
        showError(e.description());
    } catch (const com::ComError& e) {
        showError(e.description());
    }
}

}  // namespace zarp::mask::defects
