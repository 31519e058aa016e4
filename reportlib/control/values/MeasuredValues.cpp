// The measured values of the current characteristic: the entry window
// opened for one characteristic row, or for all characteristics of a grid,
// and its events while it is shown.
#include "reportlib/control/values/MeasuredValues.h"

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostVersion.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/values/AutoSave.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/control/formview/FullPageView.h"
#include "reportlib/control/values/AutoSave.h"

#include "common/CommonState.h"
#include "platform/com/ComObject.h"
#include "platform/registry/UserSettings.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/values/IEntryWindow.h"
#include "reportlib/values/ZarpWerteModel.h"
#include "reportlib/model/ReportSession.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>

namespace zarp::control {

namespace {

const QChar kRatingMark(0x00B0);

/// The sample size of a prefix "*<mode>/<n>*" with a one-digit mode; 0
/// for a text without such a prefix.
int16_t werteSampleSize(const QString& s)
{
    if (!s.startsWith(u'*'))
        return 0;
    const qsizetype star = s.indexOf(u'*', 1);
    const qsizetype slash = s.indexOf(u'/', 1);
    if (star < 0 || slash < 0)
        return 0;
    return int16_t(vb::Val(s.mid(3, star - slash - 1)));
}

/// The eight rating items of a row: each takes the first non-empty part
/// found at its place behind a value.
std::array<QString, 8> werteRatingItems(const QString& row)
{
    std::array<QString, 8> items;
    for (const QString& value : row.split(u':')) {
        const QStringList parts = value.split(kRatingMark);
        if (parts.size() < 8)
            continue;
        for (int j = 1; j <= 7; ++j)
            if (items[size_t(j - 1)].isEmpty())
                items[size_t(j - 1)] = parts[j];
        if (parts.size() >= 9 && items[7].isEmpty())
            items[7] = parts[8];
    }
    return items;
}

}  // namespace

MaskEventRows<MeasuredValues> MeasuredValues::maskEventRows()
{
    using A = com::Args;
    return {
        {"CheckModeAlleArray", [](MeasuredValues& m, A& a) { m.addPruefText(maskArgString(a, 0)); }},
        {"MerkmalArray", [](MeasuredValues& m, A& a) { m.setMerkmalText(maskArgString(a, 0)); }},
        {"CheckModeAlle",
         [](MeasuredValues& m, A& a) {
             m.m_nPruefSpalte = maskArgInt(a, 2);
             m.ShowMeasuredValues(maskArgInt(a, 0), maskArgInt(a, 1), maskArgInt(a, 2), QString());
         }},
        // Whether a click in column col of a grid opens the value capture.
        {"Bewertung",
         [](MeasuredValues& m, A& a) {
             model::TeilBericht* tb = m.m_report.openZarp()->teilBericht(maskArgInt(a, 0));
             if (!tb)
                 throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
             const int16_t col = maskArgInt(a, 1);
             const bool answer = col == tb->SymPosi(QStringLiteral("ok")) + 1 || col == tb->SymPosi(QStringLiteral("ist1")) + 1;
             if (IMenueControl* menue = m.m_maskRole.menue())
                 menue->set_m_bMessWertErfassung(answer);
         }},
    };
}

void MeasuredValues::addPruefText(const QString& text)
{
    while (m_vPruefTexte.size() <= m_nPruefAnzahl)
        m_vPruefTexte.append(QString());
    m_vPruefTexte[m_nPruefAnzahl] = text;
    ++m_nPruefAnzahl;
}

void MeasuredValues::setMerkmalText(const QString& text)
{
    const int upper = std::max(0, int(m_nPruefAnzahl) - 1);
    while (m_vMerkmalTexte.size() <= upper)
        m_vMerkmalTexte.append(QString());
    m_vMerkmalTexte[upper] = text;
}

QString MeasuredValues::ShowMeasuredValues(int16_t nGrid, int16_t nRow, int16_t nCol, const QString& sText)
{
    QString result;
    model::Bericht* b = m_report.bericht();
    AutoSave& autoSave = m_autoSave;
    values::ZarpWerteModel::Options options;
    options.standAlone = model::session().StandAlone;
    options.okNokTexte = controlState().OKNOKTexte;
    options.ioButtons = controlState().QDXAn;
    options.berichtsTyp = b ? b->BerTyp() : QString();
    options.aktTeilBericht = nGrid;
    const bool alle = foundation::lib<foundation::HostModes>().GridModeAlle == 1;

    // The window exists before the inputs are set: the grid editor they
    // build has its place in it.
    auto werte = std::make_unique<values::ZarpWerteModel>(options, m_prompter);
    std::unique_ptr<values::IEntryWindow> frm = values::IEntryWindow::make(*werte);
    auto finish = [&] {
        frm.reset();
        werte.reset();
        m_werte = nullptr;
        m_vPruefTexte = QStringList{QString()};
        m_vMerkmalTexte = QStringList{QString()};
        m_nPruefAnzahl = 0;
    };
    if (!frm) {
        // No widget library installed a window: nothing to enter values in,
        // and no place for the grid editor. The cell keeps its value.
        finish();
        return sText;
    }
    m_werte = werte.get();
    controlState().AlleMerkmale = alle ? 1 : 0;
    QObject::connect(werte.get(), &values::ZarpWerteModel::InitMerk, werte.get(), [this](int16_t& row) { frmwert_InitMerk(row); });
    QObject::connect(werte.get(), &values::ZarpWerteModel::AutoSaveData, werte.get(), [&autoSave](QString& wert) { autoSave.setWerte(wert); });
    autoSave.setWerte(QString());

    // The lines of the part report as they were: the control's own auto-save
    // may write ticked values into them while the window is open.
    model::TeilBericht* tb = nullptr;
    QStringList before;
    try {
        tb = m_report.openZarp()->teilBericht(nGrid);
        if (tb)
            for (int16_t i = 1; i <= tb->anzmerk(); ++i)
                before << tb->MerkStr(i);
    } catch (...) {
    }

    try {
        m_nWerteTeil = nGrid;
        werte->setAktMerkNr(nRow);
        werte->setAutoSave(autoSave.on() ? 1 : 0);
        werte->setInterval(autoSave.minutes() * 300);
        const QString optNest = platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("OptNest"), QString());
        int16_t mode = b ? b->m_nNestMode : int16_t(1);
        if (optNest == u"1" || optNest == u"2" || optNest == u"3")
            mode = int16_t(optNest.toInt());
        werte->setGridMode(mode);
        int16_t maxStp = b ? b->m_nMaxStp : int16_t(0);
        werte->setMaxStp(maxStp);
        if (!alle) {
            if (com::ComObject* mask = m_maskRole.maskObject())
                werte->m_iMaxLength = mask->invoke(u"GetColLenth", com::MemberKind::Method, {vb::Variant(nGrid), vb::Variant(int16_t(nCol - 1))}).toInteger();
        }
        werte->setGridModeAlle(alle ? 1 : 0);
        if (!alle) {
            QString text = sText;
            werte->setWerteStr(text);
        } else {
            const qsizetype entries = std::min<qsizetype>(m_nPruefAnzahl, m_vPruefTexte.size());
            int16_t largest = 0;
            for (qsizetype i = 0; i < entries; ++i)
                largest = std::max(largest, werteSampleSize(m_vPruefTexte[i]));
            werte->setMaxStp(largest);
            for (qsizetype i = 0; i < entries; ++i) {
                werte->WerteStrAlleMerkmale(m_vPruefTexte[i], m_vMerkmalTexte.value(i), int16_t(i + 1));
                if (werte->m_bFehler) {
                    finish();
                    return QString();
                }
            }
        }
        if (tb)
            werte->InitMerkMal(*tb, nRow);
        werte->setOptionnav0(m_bNavKonstant);
        frm->showModal();
        result = werte->WerteStr();
        m_bNavKonstant = werte->optionnav0();

        if (!werte->accepted() && !alle) {
            // Cancelled, the cell keeps its text; so does the report, which
            // the control's own auto-save may have given the ticked values
            // meanwhile: a save must not write what the grid does not show.
            // (All characteristics: the ticked values come back through
            // setwerte into the grid and from there into the report.)
            if (tb && before.size() == tb->anzmerk())
                for (int16_t i = 1; i <= tb->anzmerk(); ++i)
                    if (tb->MerkStr(i) != before[i - 1])
                        tb->SetMerkStr(i, before[i - 1]);
        }

        IMenueControl* menue = m_maskRole.menue();
        if (alle && !werte->setwerte.isEmpty() && menue && m_maskRole.mask()) {
            QStringList items = werte->setwerte.split(u'^');
            items.removeLast();
            m_maskRole.mask()->GridEnable(nGrid, false);
            for (qsizetype i = 0; i < items.size(); ++i) {
                const int16_t row = int16_t(i + 1);
                const QString& t = items[i];
                if (!t.contains(u':')) {
                    if (menue->GetGridDataMatrix(nGrid, row, m_nPruefSpalte) != t)
                        menue->SetScrollCell(nGrid, row, m_nPruefSpalte, t);
                    continue;
                }
                menue->SetScrollCell(nGrid, row, m_nPruefSpalte, t);
                const auto ratings = werteRatingItems(t);
                for (int j = 0; j < 8; ++j)
                    menue->SetCellText(nGrid, row, int16_t(11 + j), ratings[size_t(j)], false);
            }
            m_maskRole.mask()->GridEnable(nGrid, true);
            if (com::ComObject* mask = m_maskRole.maskObject())
                mask->invoke(u"SetGridRow", com::MemberKind::Method, {vb::Variant(nGrid), vb::Variant(nRow)});
            m_maskRole.onReBind(nGrid);
        }
    } catch (const std::exception& e) {
        m_prompter.message(QString::fromUtf8(e.what()), common::commonState().AppTitle);
    } catch (...) {
        m_prompter.message(QStringLiteral("Error"), common::commonState().AppTitle);
    }
    finish();
    return result;
}

void MeasuredValues::frmwert_InitMerk(int16_t& nRow)
{
    if (!m_werte)
        return;
    if (model::TeilBericht* tb = m_report.openZarp()->teilBericht(m_nWerteTeil))
        m_werte->InitMerkMal(*tb, nRow);
}

}  // namespace zarp::control
