#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::model {

/// What the report file reader and writer need of the report control that
/// owns them: its events to its host, its own operations and its surface
/// (the control implements it; tests fake it).
class IReportFileHost {
public:
    virtual ~IReportFileHost() = default;

    // --- events to the host ---

    /// SendData: one report line.
    virtual void SendData(const QString& sLine) = 0;
    /// VarCommand: a numbered command.
    virtual void VarCommand(int16_t nNr, const QString& sStr) = 0;
    /// ende: a checksum matched.
    virtual void ende() = 0;
    /// Waits for the host's answer to command nNr in the control's own
    /// handshake. False when the control has none: the engine then waits
    /// itself while the host answers through ServerFinish_Event.
    virtual bool waitForHost(int16_t nNr)
    {
        (void)nNr;
        return false;
    }

    // --- operations of the control ---

    /// Ends work on the report (CloseBericht: mask hidden, auto-save
    /// stopped, 299 raised, control cleared, ende raised). The engine drops
    /// the open report itself.
    virtual void CloseBericht() = 0;
    /// Clears the control (Clear); while a file is opened from the import
    /// dialog the open report object is kept.
    virtual void Clear() = 0;
    /// Starts a new empty report of the current type (NewZarp).
    virtual void NewZarp() = 0;
    /// The refresh after a report was loaded (DoPruef).
    virtual void DoPruef() = 0;
    /// Shows or restores the busy mouse pointer.
    virtual void setBusy(bool bBusy) = 0;
    /// Lets pending window messages run once.
    virtual void DoEvents() = 0;
    /// Draws the current page of the control's screen form sheet.
    virtual void DisplayForm() = 0;
    /// Paginates the control's screen form sheet from line nStart.
    virtual void LocFormular(int16_t nStart) = 0;
    /// The control's field check (vmsDialog_CheckFeld).
    virtual void CheckFeld(const QString& sInhalt, const QString& sSym, int16_t nTyp) = 0;

    // --- dialogs ---

    /// One row of the check list "Accept characteristics": its eight
    /// columns (the last, a sort key, is not shown), the row as the host
    /// sent it, and whether it is ticked.
    struct MerkmalWahl {
        QStringList spalten;
        QString zeile;
        bool gewaehlt = true;
    };
    /// Shows the check list (frmMerkKopie) over the rows, in their order,
    /// under the column headers; the user may untick rows. 1 accepted, 0
    /// Back, -1 Cancel.
    virtual int MerkmalCheckliste(const QStringList& kopf, QList<MerkmalWahl>& zeilen) = 0;
    /// Runs the test-plan request again with the mask's header values
    /// (vmsDialog_GetMerkMal).
    virtual void TestplanAnfrage(const QString& sKopfDaten) = 0;
    /// Shows the copy dialog (frmZarpKopie) over the master-copy lines and
    /// the open report, which it may change: 3 its Back button, 1 copied,
    /// 0 cancelled.
    virtual int KopierDialog(const QStringList& quelle) = 0;
    /// The import/export wizard (vmsDialog_Assistent).
    virtual void Assistent() = 0;

    // --- surface ---

    virtual void showProgress(bool bVisible) = 0;
    virtual void setProgress(int nMin, int nMax, int nValue) = 0;
    /// Caption of the current-action label.
    virtual void setAction(const QString& sText) = 0;
    /// The enclosure count box: its text and whether it takes input.
    virtual void setAnlagenText(const QString& sText) = 0;
    virtual void setAnlagenEnabled(bool bEnabled) = 0;
    /// The "add document" menu entry and the view menu's delete entry.
    virtual void setDokumentMenusEnabled(bool bEnabled) = 0;
    /// Shows or hides the graphics panel.
    virtual void setGrafikPanel(bool bVisible) = 0;
    /// Selects the print language list entry with exactly that text.
    virtual void selectPrintLanguage(const QString& sName) = 0;
    /// The cover of the report being read says whether its pages carry the
    /// invalid stamp ("ungueltig") and the second logo ("gr_zizi").
    virtual void setCoverPrintFlags(bool bUngueltig, bool bZiziGrafik) = 0;

    /// The menu of the attachment toolbar's first button.
    virtual int attachmentMenuCount() const = 0;
    virtual QString attachmentMenuKey(int nIndex) const = 0;   ///< 1-based
    virtual QString attachmentMenuText(int nIndex) const = 0;  ///< 1-based
    virtual void addAttachmentMenu(int nIndex, const QString& sKey, const QString& sText) = 0;
    virtual void clearAttachmentMenu() = 0;
    /// The attachment label; an empty text hides it.
    virtual void setAttachmentLabel(const QString& sText) = 0;
};

}  // namespace zarp::model
