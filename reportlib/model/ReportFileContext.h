#pragma once

#include <QString>

#include <cstdint>

class QEventLoop;

namespace zarp::platform {
class Prompter;
}

namespace zarp::model {

class Bericht;
class BerichtstypEngine;
class IMaskControl;
class IReportFileHost;

/// Settings the host sets once for the report control; every opening and
/// save follows them.
struct ReportFileSettings {
    bool checkSums = false;             ///< host flag 24: checksum lines are checked
    bool cadRecords = false;            ///< host flag 31: MERK= lines add drawing records
    bool markImports = false;           ///< host flag 39: "_import" on identifiers of opened files
    bool syncMode = false;              ///< the host answers commands through ServerFinish_Event
    bool coverDataInPieces = false;     ///< long cover values go to the host in pieces
    bool coverSymbolsInPieces = false;  ///< long cover symbol lists too (full host mode)
    bool reportOpenedFiles = false;     ///< host flag 6: a file opened from the import dialog raises 702
    bool m_bAlterHost = false;          ///< old-host mode: no import mode while a file is opened
    bool m_bKopieOhneNummer = false;    ///< host flag 7: a copy empties "l_b_nr"
    QString m_sUser;                    ///< user string: name^may lock^may unlock^
    bool mayLock = false;               ///< read from m_sUser by the control's User property
    bool mayUnlock = false;             ///< read from m_sUser by the control's User property
};

/// Options of one opening of a file, set by the control around it.
struct ReportFileOpening {
    bool m_bImportModus = false;   ///< a type change is first announced to the host (713/714)
    bool m_bDateiImport = false;   ///< ID= lines belong to an opened file
    bool typePreAccepted = false;  ///< start value of the type-accepted flag
    bool cadImport = false;        ///< a drawing import feeds lines: no drawing records
    bool catalogFills = false;     ///< a catalog lookup fills the header
    QString m_sVorigerTyp;         ///< type restored on Yes or Cancel in the type question
};

/// The outcome of the last load of a report file.
struct ReportFileOutcome {
    enum class Status {
        None,       ///< nothing loaded yet
        Loaded,     ///< read to its END line with an accepted report type
        Failed,     ///< stopped after the message textNumber
        Cancelled,  ///< the user cancelled the type question, or a checksum closed the report
    };
    Status status = Status::None;
    int textNumber = 0;  ///< number of the text of the failure message (0: none)
    int line = 0;        ///< file line the load stopped at (from 1; 0: not a line)
};

/// What a load leaves for the control to show.
struct ReportFileDisplay {
    QString m_sBerichtNr;            ///< cover value l_b_nr of the last cover line
    bool graphicsPanel = false;      ///< the GRA= line asked for the graphics panel
    bool lastAreaLocked = false;     ///< the last lock area is locked
    int16_t lockedArea = 0;          ///< last lock area found locked
    bool m_bBerichtGesperrt = false; ///< the report is shown as locked
};

/// What the parts of the report file engine share: the report-type engine
/// with the open report, the control's surface, the prompter its questions
/// go through, the groups of flags and the wait for the host.
class ReportFileContext {
public:
    ReportFileContext(BerichtstypEngine& typeEngine, IReportFileHost& control, platform::Prompter& userPrompter)
        : typ(typeEngine), host(control), prompter(userPrompter)
    {
    }
    ~ReportFileContext();
    ReportFileContext(const ReportFileContext&) = delete;
    ReportFileContext& operator=(const ReportFileContext&) = delete;

    BerichtstypEngine& typ;
    IReportFileHost& host;
    platform::Prompter& prompter;
    ReportFileSettings settings;
    ReportFileOpening opening;
    ReportFileDisplay display;
    ReportFileOutcome outcome;
    /// The host confirmed the report type of the file being read.
    bool typeAccepted = false;

    /// The open report; throws VB error 91 without one.
    Bericht& report() const;
    IMaskControl* mask() const;
    /// Message box with text nText followed by sExtra.
    void showMessage(int nText, const QString& sExtra, int icon) const;
    /// Message box with a text made already.
    void showText(const QString& text, int icon) const;
    /// Closes the open report through the control and drops it.
    void closeReport();
    /// Raises a numbered command and, in sync mode, waits for the host.
    void raiseAndWait(int16_t nNr, const QString& sStr);
    /// Ends one wait for the host.
    void finishWait();

private:
    QEventLoop* m_wait = nullptr;
    bool m_finished = false;  // the host ended the current wait
};

}  // namespace zarp::model
