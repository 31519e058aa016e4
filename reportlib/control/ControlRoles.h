#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ZarpMessIds.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zarp::com {
class ComObject;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::model {
class Bericht;
class BerichtstypEngine;
class IMaskControl;
class IReportFileHost;
class ReportFileEngine;
class Zarp;
}  // namespace zarp::model

// The roles in which the parts of the report control see the control. The
// control implements all of them in one object; each part is handed only
// the roles it uses (and the prompter, when it asks the user). The control's
// own state is written by the control alone: a part that needs it changed
// asks through one of the requests below.

namespace zarp::control {

class HostVersionGate;
class HostWait;
class IMenueControl;
struct HostSettings;

/// The open report: its engines, its data and what is being worked on.
class OpenReport {
public:
    virtual model::BerichtstypEngine& typeEngine() = 0;
    virtual model::ReportFileEngine& fileEngine() = 0;
    /// The control as the report-file engine and the imports see it.
    virtual model::IReportFileHost& fileHost() = 0;
    /// The open report, or null.
    virtual model::Bericht* bericht() const = 0;
    /// The open report's data; without one it fails as an unset object.
    virtual model::Zarp* openZarp() const = 0;
    /// The report type of the open report.
    virtual QString berichtstyp() const = 0;
    /// A report type is being opened (SendeBericht).
    virtual bool reportTypeLoading() const = 0;
    /// The open report is locked as a whole.
    virtual bool reportLocked() const = 0;
    /// The user's rights to lock and unlock the report.
    virtual bool mayLock() const = 0;
    virtual bool mayUnlock() const = 0;
    /// The part report being worked on (0: none, -1: none found).
    virtual int16_t teilBerichtInWork() const = 0;
    /// An import works on part report nTeil from now on.
    virtual void selectTeilBericht(int16_t nTeil) = 0;
    /// The output languages of the open report and the selected one (-1: none).
    virtual QStringList outputLanguages() const = 0;
    virtual int outputLanguage() const = 0;
    /// The value an automatic field group stamps for its trigger word.
    virtual std::optional<QString> autoFieldValue(const QString& trigger, const QString& date) const = 0;

protected:
    ~OpenReport() = default;
};

/// The control's own steps that parts run, and the public variables they read.
class ControlSteps {
public:
    /// The public variable m_bInit: the deferred set-up has run.
    virtual bool initialised() const = 0;
    virtual int16_t InitState() const = 0;
    /// Reads the definition files of the deferred set-up.
    virtual void LoadSyntaxFiles() = 0;
    virtual bool NewZarp() = 0;
    virtual void Clear() = 0;
    virtual bool LoadMessWerte(const QString& sFile) = 0;
    virtual void SendMessWerte(const QString& sFile) = 0;
    virtual bool TransData(const QString& sStr) = 0;
    virtual bool ErzeugeStr(int16_t nFile, const QString& sStr) = 0;
    /// Locks editing (true) or unlocks it (see ZarpMess::SetEditLock).
    virtual void SetEditLock(bool bLock) = 0;
    virtual void DisplayPropertys() = 0;
    /// Fails as "not available" for a member whose work belongs to a later version.
    [[noreturn]] virtual void notAvailable(const char* member) const = 0;
    /// A report file written outside the control's own save ends the
    /// host's one-file XML mode (xmlprop).
    virtual void endXmlMode() = 0;
    /// The public variable m_iOption: the import dialog's last option, and
    /// the request that keeps the option the user has just chosen.
    virtual int16_t importOption() const = 0;
    virtual void keepImportOption(int16_t nOption) = 0;

protected:
    ~ControlSteps() = default;
};

/// The mask control as the report control sees it.
class MaskRole {
public:
    /// Both interfaces of the same object, or null.
    virtual model::IMaskControl* mask() const = 0;
    virtual IMenueControl* menue() const = 0;
    /// The mask control object when the control created it by ProgID.
    virtual com::ComObject* maskObject() const = 0;
    /// The mask's last area is locked.
    virtual bool lastAreaLocked() const = 0;
    /// The header field the mask's cursor is in.
    virtual const QString& aktFeldSym() const = 0;
    /// The mask shows part report nBereich's grid anew.
    virtual void onReBind(int16_t nBereich) = 0;

protected:
    ~MaskRole() = default;
};

/// The host: its events, its handshake and what it told the control.
class HostEvents {
public:
    virtual void raise(com::DispId id, com::Args& args) = 0;
    virtual void raise(com::DispId id) = 0;
    /// Raises VarCommand and performs the wait that follows the code.
    virtual void raiseCommand(int16_t nNr, const QString& sStr, WaitForm form) = 0;
    void raiseCommand(int16_t nNr, const QString& sStr) { raiseCommand(nNr, sStr, waitFormOf(nNr)); }
    virtual HostWait& hostWait() = 0;
    /// What the host's version allows (the auto-save restore needs no type acceptance).
    virtual HostVersionGate& hostVersionGate() = 0;
    /// What the host told the control (written by the control's members only).
    virtual const HostSettings& hostSettings() const = 0;
    /// A copy of a report without a number keeps its own version as the
    /// highest one known (sMaxVersionNr), as if the host had named it.
    virtual void keepMaxVersionNr(const QString& sVersion) = 0;
    /// The public variable m_bSync: inside a synchronous step with the host.
    virtual bool syncing() const = 0;
    /// Starts a synchronous step; false when one was already running.
    virtual bool openSyncStep() = 0;
    /// Ends the synchronous step (the host's Sync does the same).
    virtual void closeSyncStep() = 0;

protected:
    ~HostEvents() = default;
};

/// The form view and the surface around it, as far as parts show things there.
class FormViewRole {
public:
    /// Whether the form view's controls are shown.
    virtual bool formControlsShown() const = 0;
    /// The report type shows its graphs.
    virtual bool graphicsOn() const = 0;
    /// The public variable m_bAlleFormen: a change of the form view applies
    /// to all print forms; the full-page view keeps the user's choice there.
    virtual bool allForms() const = 0;
    virtual void applyToAllForms(bool bAlle) = 0;
    /// Selects an entry of the output-language list.
    virtual void selectOutputLanguage(int index) = 0;
    /// Something the surface shows changed.
    virtual void notifySurfaceChanged() = 0;
    /// The form view picture is to be repainted.
    virtual void notifyFormPictureChanged() = 0;
    /// The sketch box shows another picture or none.
    virtual void notifySketchChanged() = 0;
    /// The import progress bar changed.
    virtual void notifyImportProgress() = 0;
    /// The control's progress bar.
    virtual void notifyProgress(bool visible, int value) = 0;
    /// A popup menu of the surface is to be shown now.
    virtual void requestPopupMenu(const QString& menu) = 0;
    /// The full view of a file is asked for.
    virtual void requestFullView(const QString& path) = 0;

protected:
    ~FormViewRole() = default;
};

}  // namespace zarp::control
