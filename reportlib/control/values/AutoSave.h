#pragma once

#include "platform/com/MemberRows.h"
#include "reportlib/control/ControlRoles.h"

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <cstdint>

namespace zarp::control {

class MeasuredValues;

/// The auto-save of the open report, a part of the report control: its
/// settings, its timer (Timer1) and the label that shows it, the file it
/// writes with the entry window's last values merged in, and the restore
/// offer at the start of work.
class AutoSave {
public:
    /// The entry window's values are part of the auto-save file.
    AutoSave(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, platform::Prompter& prompter,
             MeasuredValues& measuredValues);
    /// An auto-save file is being restored: the report objects stay while the control clears.
    bool restoring() const { return m_bLaden; }

    void AutoSave_Freigabe_Event();

    /// The settings the host's settings string gives: an auto-save once
    /// switched on stays on; minutes between two saves.
    void switchOn() { m_bAutoSave = true; }
    void setMinutes(int32_t minutes) { m_nAutoSaveMinuten = minutes; }
    /// A part list is never saved automatically.
    void switchOff() { m_bAutoSave = false; }
    bool on() const { return m_bAutoSave; }
    int32_t minutes() const { return m_nAutoSaveMinuten; }

    /// Shows the label and starts the timer (at the start of work).
    void start();
    /// Stops the timer (the report closes).
    void stop() { m_timer.stop(); }
    /// Deletes the auto-save file (the report closed normally), but only
    /// while it still holds what this control wrote: another program on a
    /// report of the same type writes the same file, and its recovery must
    /// outlive this report's close.
    void removeFiles();

    /// Interval of the auto-save timer in ms; 0 while it is off.
    int interval() const { return m_timer.isActive() ? m_timer.interval() : 0; }
    int32_t ticks() const { return m_nAutoSaveTicks; }
    bool labelShown() const { return m_bLblAuto; }
    /// The label is drawn bold while an auto-save is being written.
    bool labelBold() const { return m_bLblAutoBold; }
    /// One tick of the auto-save timer (Timer1).
    void Timer1_Timer();
    /// The auto-save file of the open report's type.
    QString AutoSaveFile() const;
    /// The restore offer at the start of work; true when nothing was restored.
    bool RestoreAutoSave();
    /// The entry window's last values for the next auto-save.
    void setWerte(const QString& s) { m_sAutoSaveWerte = s; }
    const QString& werte() const { return m_sAutoSaveWerte; }

private:
    void mergeDialogValues();
    void writeAutoSave();

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    platform::Prompter& m_prompter;
    MeasuredValues& m_measuredValues;
    bool m_bLaden = false;  // an auto-save file is being restored
    QTimer m_timer;
    bool m_bAutoSave = false;
    int32_t m_nAutoSaveMinuten = 0;
    int32_t m_nAutoSaveTicks = 0;
    QString m_sAutoSaveWerte;
    // The file this control wrote last and a digest of what it wrote there.
    QString m_writtenFile;
    QByteArray m_writtenDigest;
    bool m_bLblAuto = false;
    bool m_bLblAutoBold = false;
};

}  // namespace zarp::control
