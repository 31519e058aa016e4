#pragma once

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/MaskEventTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace zarp::model {
class TeilBericht;
}

namespace zarp::control {

class ControlCommands;
class Evaluation;
class FormView;
class Sketch;
namespace exchange {
class CadExchange;
}

/// The mask's data events into the open report, a part of the report
/// control: field and cell changes, deleted rows, the column questions,
/// field rights and the lock areas of the mask, and the host's feeds of
/// grid rows (SetGridValue_Event) and field values (SetSymValue_Event).
class MaskData {
public:
    MaskData(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, FormViewRole& view, Sketch& sketch, FormView& formView,
             Evaluation& evaluation, ControlCommands& commands, exchange::CadExchange& cad)
        : m_report(report), m_steps(steps), m_maskRole(maskRole), m_host(host), m_view(view), m_sketch(sketch), m_formView(formView),
          m_evaluation(evaluation), m_commands(commands), m_cadExchange(cad)
    {
    }

    /// The mask events of the report's data, rights and lock areas.
    static MaskEventRows<MaskData> maskEventRows();

    /// The mask's whole data string (HXMENUE_ENDE ends the transfer).
    void onSendData(const QString& sStr);
    /// Runs `edit` on line nRow of part report nPart (tb), then lets a
    /// passing evaluation that the edit left over a value now outside the
    /// tolerance fail, in the line and in the mask's grid.
    void editJudgedLine(model::TeilBericht& tb, int16_t nPart, int16_t nRow, const std::function<void()>& edit);
    /// The lock-menu re-check after a field changed its content.
    void onCheckFeld(const QString& sInhalt, const QString& sSym, int16_t nTyp);
    /// One line of the host's grid feed ("START", rows, "END").
    void feedGridRow(const QString& wert);
    /// One line of the host's field-value feed ("START", "sym^value", "END", "sym^value^SET").
    void feedSymValue(const QString& wert);

    /// The mask's last area is locked: set by locking it and by a displayed report.
    bool lastAreaLocked() const { return m_bLastAreaLocked; }
    void setLastAreaLocked(bool bLocked) { m_bLastAreaLocked = bLocked; }

private:
    void onSendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr);
    void MessmittelZeileAnlegen(const QString& sArtNr);
    void onChangeFeld(const QString& sStr, const QString& sSym);
    void onDeleteRow(int16_t nRow, bool nMode, const QString& strPosNr);
    void onGridSpalteSym(int16_t col, int16_t aktgrid, const QString& sym, int16_t Mode);
    void SetBereichsMenue(int16_t iIndex, bool bGesperrt);
    void onBlock(int16_t iIndex, int16_t iMode);
    void stampAreaFields(int16_t iIndex);
    void Volet14Ergaenzen();

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    FormViewRole& m_view;
    Sketch& m_sketch;
    FormView& m_formView;
    Evaluation& m_evaluation;
    ControlCommands& m_commands;
    exchange::CadExchange& m_cadExchange;
    int m_nBar = 0;
    bool m_bBarVisible = false;
    bool m_bLastAreaLocked = false;
    int16_t m_nZeilenNr = 0;
    std::optional<QStringList> m_sGridZeilen;
    std::optional<QStringList> m_sSymPuffer, m_sWertPuffer;
};

}  // namespace zarp::control
