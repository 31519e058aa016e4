#pragma once

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/MaskEventTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::values {
class ZarpWerteModel;
}

namespace zarp::control {

class AutoSave;

/// The measured values of the current characteristic, a part of the report
/// control: the entry window opened for one characteristic row (the
/// evaluation button of a grid cell) or for all characteristics of a grid
/// (the check-all lists the mask hands over first), and its events while
/// it is shown.
class MeasuredValues {
public:
    /// The auto-save writes the open entry window's values too.
    MeasuredValues(OpenReport& report, MaskRole& maskRole, platform::Prompter& prompter, AutoSave& autoSave)
        : m_report(report), m_maskRole(maskRole), m_prompter(prompter), m_autoSave(autoSave)
    {
    }

    /// The mask events of the entry window and its check-all lists.
    static MaskEventRows<MeasuredValues> maskEventRows();

    /// Opens the entry window for row nRow of grid nGrid (cell column nCol,
    /// its value string sText; empty for the check-all request) and returns
    /// the value string to put into the cell.
    QString ShowMeasuredValues(int16_t nGrid, int16_t nRow, int16_t nCol, const QString& sText);
    /// The entry window is open (its values take part in an auto-save).
    bool entryWindowOpen() const { return m_werte != nullptr; }
    /// The part report the entry window shows.
    int16_t part() const { return m_nWerteTeil; }

    /// The check-all lists the evaluation buttons fill (one empty slot at the end).
    const QStringList& pruefTexte() const { return m_vPruefTexte; }
    const QStringList& merkmalTexte() const { return m_vMerkmalTexte; }
    int16_t pruefAnzahl() const { return m_nPruefAnzahl; }
    int16_t pruefSpalte() const { return m_nPruefSpalte; }

private:
    friend struct MeasuredValuesAccess;  // tests set the check-all lists directly

    void frmwert_InitMerk(int16_t& nRow);
    void addPruefText(const QString& text);
    void setMerkmalText(const QString& text);

    OpenReport& m_report;
    MaskRole& m_maskRole;
    platform::Prompter& m_prompter;
    AutoSave& m_autoSave;
    values::ZarpWerteModel* m_werte = nullptr;  // the open entry window's model
    int16_t m_nWerteTeil = 0;
    bool m_bNavKonstant = false;
    QStringList m_vPruefTexte{QString()};
    QStringList m_vMerkmalTexte{QString()};
    int16_t m_nPruefAnzahl = 0;
    int16_t m_nPruefSpalte = 0;
};

}  // namespace zarp::control
