#pragma once

#include "maskctl/input/ExchangeFile.h"
#include "maskctl/input/InputSurface.h"
#include "maskctl/mask/dialogs/IMaskDialogs.h"
#include "maskctl/mask/MaskTexts.h"
#include "platform/com/MemberTable.h"
#include "platform/vb/Variant.h"
#include "common/csvSep.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <vector>
#include <cstdint>
#include <memory>
#include <optional>

namespace zarp::mask {

class Menue;

/// Values of field input, commands, rights and locks that a host reads and
/// writes directly (each a property pair of the control). They start at 0,
/// false or "".
struct InputHostFields {
    bool rechtevariable = false;
    QString sperrvariable;
    bool m_bReadOnly = false;
    bool m_bChange = false;
    bool m_bIQS = false;
    bool m_bRUF = false;
    bool m_bOLE = false;
    QString m_sBerichtstyp;  ///< report-type key (part of the previous-entry file name)
    QString m_sF2pfad;       ///< base folder of the previous-entry file
    bool m_bBerichtOpen = false;
    bool m_blbnrAendern = false;
    bool m_bRUFAnlegen = false;
    bool m_bRUFSave = false;
    bool m_bSourceUngueltig = false;
    bool m_bRightsFlag = false;
    bool m_bRightValue = false;  ///< the host's answer to CheckRight
    bool m_bSaveBar = false;
    bool m_bBlock = false;
    bool m_bEditBoxFocus = false;
    /// The mask is the host application's start mask.
    bool winstart = false;
    /// The field or grid that had the focus last, and the memo changed last.
    int16_t changecell = 0;
    int16_t changecellMEMO = 0;
};

/// What field input keeps: the focus it waits to give, the yes/no box in
/// use, the link mode, the toolbar mode and the value lists (list 0: the
/// previous entries of the header fields).
struct FieldInputState {
    int16_t m_nAktPicBox = -1;
    int32_t m_nPendingFeld = -1;
    bool m_bNoFeld = false;
    int16_t m_nToolmodeSave = 0;
    std::array<common::csvSep, 201> m_aGridList;

    // Header values and the hand-over.
    bool m_bDoNotFeldFocus = false;
    bool m_bDatenGeladen = false;  ///< set by AddData, cleared by the next Work
    bool m_bSendeAlle = false;     ///< only while SendeAlleDaten sends the grid rows
    bool m_bCopySave = false;      ///< set by the command COPY while it runs
    bool m_bCopyNachbem = false;
    /// The mask is the report control's mask (set by the toolbar modes).
    bool m_bBerichtModus = false;
    /// The host's lock answer (SetSperre).
    bool m_bSperre = false;
    /// The double-click handling of a yes/no box is running.
    bool m_bJaNeinDblClick = false;
    /// Title of the mask's message boxes (set with the toolbar modes).
    QString m_sMsgTitel;

    // Plain properties: stored for the parts that read them.
    bool m_bOKNOK = false;
    QString m_sID;
    int16_t m_nSaveGridNr = 0;
    bool m_bMerkSaveVisible = false;  ///< toolbar button MERKSAV shown
    int16_t m_nMerkMode = 0;

    // Toolbar and modes.
    int16_t m_nToolMode = 0;
    bool m_bNoSaveQuestion = false;  ///< set by toolbar mode 6
    bool m_bToolbarVisible = true;   ///< Toolbar2 shown
    bool m_bCmdEnterVisible = true;  ///< the enter button beside it shown
    QString m_sBatchListe;           ///< the list SetStartBatchFile gave ("a;b")
    QString m_sBatchDatei;           ///< the batch file chosen last (or the list)
    QString m_sBlankErsatz;          ///< replacement of blanks in batch arguments
    // Locks and rights.
    bool m_bGesperrt = false;        ///< the report is locked (Gesperrt)
    bool m_bControlEnabled = true;   ///< Control_Enabled
    // Header input.
    bool m_bGridClicked = false;     ///< the last mouse press went into a grid
    bool m_bMemoFocus = false;
    bool m_bFormLageFont = false;    ///< the mask font is the tolerance symbol font
    int32_t m_nDragX = 0;
    int32_t m_nDragY = 0;
    /// Text length of each header box at its last change (date points go
    /// in while typing forward only).
    std::map<int16_t, qsizetype> m_nLastLength;
};

/// Starts a program as a separate process without waiting (the command key
/// BATCH). The arguments travel one by one: no shell reads them.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

/// Field input of the mask control: header values and data strings, the
/// hand-over to the host and exchange files, clearing, the toolbar and its
/// commands, rights and lock areas, header keys, field buttons and yes/no boxes.
class FieldInput {
public:
    /// controlSurface: the control's own surface, kept for setSurface(nullptr).
    FieldInput(Menue& control, std::unique_ptr<InputSurface> controlSurface);

    /// The rows of the members it implements, for the control's table.
    static com::RowList memberRows();

    InputHostFields& fields() { return m_fields; }
    const InputHostFields& fields() const { return m_fields; }
    const FieldInputState& state() const { return m_st; }
    /// Check cells go as "ja"/"nein" (set while the whole mask is sent).
    void setSendeAlle(bool value) { m_st.m_bSendeAlle = value; }

    /// The previous entries of the header fields (item n = field n).
    common::csvSep& previousEntries() { return m_st.m_aGridList[0]; }

    /// Its share of the shutdown: writes the previous-entry file
    /// <m_sF2pfad>\tmp\<m_sBerichtstyp>f2data, then drops the value lists.
    void writePreviousEntries();
    void releaseValueLists();

    void setChangeMode(bool value) { m_fields.m_bChange = value; }


    /// Asks the host for a right on a field: false when no host answers.
    bool askCheckRight(const QString& field, const QString& right);

    /// The surface it works on; the control's own unless a test or the
    /// widget layer sets another (not owned; null restores the control's).
    void setSurface(InputSurface* surface);
    InputSurface& surface() const { return *m_surface; }
    FieldInputState& editState() { return m_st; }

    // --- header values and data strings ---
    QString MakeDataString();
    QString DataString() { return MakeDataString(); }
    QString SymString() { return MakeSymString(); }
    QString ScrollSymString(int16_t nnr) { return MakeScrollSymString(nnr); }
    bool CheckPflicht();
    /// The message of a failed CheckPflicht: the mask's text, then the
    /// caption of each mandatory field or grid column still empty, one a
    /// line. The first of them has the focus.
    QString PflichtMeldung();
    void AddData(const QString& sStr, std::optional<QString> sSym);
    void Work();
    void SetFeld(const QString& sSym, QString& sInhalt);
    QString GetFeld(const QString& sSym);
    void SetFeldNoFocus(const QString& sSym, QString& sInhalt);
    void SetFeldFocus(const QString& sSym);
    void setDoNotFeldFocus(bool value);

    QString MakeSymString() const;
    QString MakeScrollSymString(int16_t nGrid) const;
    QString GetScrollRowString(int16_t nGrid, int32_t nRow);
    void SetFeldFocusIntern(int16_t nField);
    /// Cell parts that equal a special-character text of the current
    /// language become their placeholder number ("~2266~").
    static QString MakePlatzhalter(const QString& sText);
    /// Memo values in data strings: CR LF as the codes 11 and 12, "^" removed.
    static QString EncodeMemoText(const QString& sText);
    static QString DecodeMemoText(const QString& sText);
    /// Each UTF-16 code unit as "/" and four upper-case hex digits.
    static QString MakeHexString(const QString& sText);

    // --- hand-over, exchange file, previous entries ---
    void SendeAlleDaten();
    void MerkSave();
    void SaveDataToFile(const QString& sFile);
    void ReadDataFromFile(const QString& sFile);
    void SetF2Feld();

    // --- clearing and plain properties ---
    void Clear() { Clear_ev(true); }
    void Clear_ev(bool bEv);
    void Clear_new();
    void Clear_noev();
    /// Clears the current page (command key TEILKILL).
    void DoTeilKill();
    void setSetOKNOK(bool value) { m_st.m_bOKNOK = value; }
    void setSetID(const QString& value) { m_st.m_sID = value; }
    void setSetMandant(const QString& value);
    void setSetMandantNull(const QString& value);
    void setSaveGridNr(int16_t value);
    void setSetMerkMode(int16_t value) { m_st.m_nMerkMode = value; }

    // --- toolbar and modes ---
    void setToolmode(int16_t nMode);
    void setToolbar(bool bValue);
    void setToolVisible(const QString& sTool, bool value);
    void setToolEnable(const QString& sTool, bool value);
    void DoToolNormal(bool bMode);
    void setZugriffMode(int16_t nMode);
    void SetStartBatchFile(const QString& strFile);
    /// SetStartBatchFile as hosts call it (a Variant; Empty and Null give "").
    void SetStartBatchFileRow(vb::Variant& strFile) { SetStartBatchFile(strFile.isEmpty() || strFile.isNull() ? QString() : strFile.toString()); }
    /// Toggles the field link (toolbar key NoFeld).
    void DoNoFeld();
    /// The 36 buttons of Toolbar2 (position 1 at index 0).
    std::vector<ToolButton>& toolbar();
    /// Called after every change of the toolbar's state (the view redraws).
    void setToolbarObserver(std::function<void()> observer) { m_toolbarObserver = std::move(observer); }
    /// A click on a button (1-based position) and on a drop-down entry, as
    /// the toolbar reports them: check and group buttons change their
    /// pressed state first, then the key goes to the dispatcher.
    void Toolbar2_ButtonClick(int16_t nButton);
    void Toolbar2_ButtonMenuClick(int16_t nButton, int16_t nEntry);

    // --- command keys and shortcuts ---
    void Kommando(const QString& sKey);
    /// A Ctrl shortcut by key code; false for a key that has no shortcut.
    bool CtrlKeyCommand(int16_t nKeyCode);
    void DoQuit();
    void DoSave();
    QString GetMerkeDatei() const;
    QString GetFeldInhalt(const QString& sSym) const;
    /// Not owned; null restores the default (a detached QProcess).
    void setProcessStarter(ProcessStarter* starter);

    // --- rights, lock areas, locked state ---
    void setReadOnly(const QString& strSym, bool nMode);
    /// setReadOnly as hosts call it: its result is Empty.
    vb::Variant setReadOnlyRow(const QString& strSym, bool nMode)
    {
        setReadOnly(strSym, nMode);
        return {};
    }
    void CheckFieldRights();
    QString GetKatFelder();
    bool CheckBlockFelder(const QString& sSym);
    bool CheckAutoFelder(const QString& sSym, const QString& strBereich);
    void SetSperre(bool bMode) { m_st.m_bSperre = bMode; }
    void SetSecurityToolBar(bool bEnabled, int16_t iIndex);
    bool CheckSecurityToolBar(int16_t iIndex);
    void AddSecurityToolBar(const QString& sStr, const QString& sKey);
    void TeilSperrung(int16_t iIndex);
    void setControl_Enabled(bool value);
    void setSetToolbarSperr(bool value);
    void setGesperrt(bool value);
    /// Rights apply and the SECURITY button carries lock areas.
    bool rightsWithLockAreas();

    // --- header field input and keys ---
    void txtEingabe_KeyDown(int16_t& Index, int16_t& KeyCode, int16_t& Shift) { EingabeKeyDown(Index, KeyCode, Shift); }
    void txtEingabe_KeyPress(int16_t& Index, int16_t& KeyAscii) { EingabeKeyFilter(Index, KeyAscii); }
    void EingabeKeyFilter(int16_t nField, int16_t& KeyAscii);
    void EingabeKeyDown(int16_t nField, int16_t& KeyCode, int16_t Shift);
    void MemoKeyDown(int16_t nField, int16_t& KeyCode, int16_t Shift);
    void FeldKeyNavigation(int16_t nField, int16_t& KeyCode, int16_t Shift);
    void SetEingabeText(int16_t nField, const QString& sText);
    void SetGridListItem(int16_t nList, int16_t nItem, const QString& sText);
    void EingabeGotFocus(int16_t n);
    void EingabeChange(int16_t n);
    void EingabeLostFocus(int16_t n);
    /// A press in a header input field or memo (X, Y as the box reports
    /// them): the grid click is forgotten; Ctrl alone starts a drag there.
    void EingabeMouseDown(int16_t n, int16_t Shift, float X, float Y);
    /// A press in a display field: Ctrl alone starts a drag there.
    void DisplayMouseDown(int16_t n, int16_t Shift, float X, float Y);
    /// The press of a field, memo, display field or yes/no box with this
    /// shift state starts dragging it (Ctrl alone).
    static bool startsDrag(int16_t Shift);
    void MemoGotFocus(int16_t n);
    void MemoChange(int16_t n);
    void MemoLostFocus(int16_t n);
    /// The special-character dialog for a header field or memo (F8).
    void ShowSonderzeichen(int16_t nField, bool memo);
    /// The same dialog for the grid's cell editor (F8 in a cell or grid):
    /// the edited text, or nothing after Cancel or while the mask has no
    /// window.
    std::optional<QString> askSonderzeichen(const QString& text, int16_t maxLength);
    /// The dialogs the keys and buttons open (not owned; null: none shown).
    void setDialogs(IMaskDialogs* dialogs) { m_dialogs = dialogs; }
    IMaskDialogs* dialogs() const { return m_dialogs; }
    void setGridClicked(bool value) { m_st.m_bGridClicked = value; }

    // --- field buttons and yes/no boxes ---
    void btnKata_Click(int16_t k);
    void btnComm_Click(int16_t k);
    void btnTagesdatum_Click(int16_t k);
    void btnKalender_Click(int16_t k);
    /// Draws yes/no box n for a value; returns the picture number it chose
    /// (0 = no picture).
    int16_t ShowJaNeinBox(int16_t nField, const QString& sValue, bool bFocus);
    void picBox_Click(int16_t n);
    void picBox_DblClick(int16_t n);
    void picBox_GotFocus(int16_t n);
    void picBox_LostFocus(int16_t n);
    void picBox_KeyDown(int16_t n, int16_t& KeyCode, int16_t Shift);
    /// A press on yes/no box n: Ctrl alone starts a drag there.
    void picBox_MouseDown(int16_t n, int16_t Button, int16_t Shift, float X, float Y);

private:
    /// The captions of the mandatory fields (then grid columns) still
    /// empty, in mask order; the first one gets the focus when it is a
    /// field. bNurErste: stop at the first.
    QStringList pflichtLuecken(bool bNurErste);
    /// Esc and the Ctrl shortcuts of a field's, memo's or yes/no box's
    /// keys; true when the key was one of them. Esc quits. Ctrl alone with
    /// any key but Ctrl runs its shortcut, then focusBack gives the box its
    /// focus again; only C, V and X go on to the box. escBeforeCtrl: Esc
    /// quits also with Ctrl held (Ctrl+Esc is no shortcut key there).
    bool quitOrShortcutKey(int16_t& KeyCode, int16_t Shift, bool escBeforeCtrl, const std::function<void()>& focusBack);
    /// Keeps where a drag began (m_nDragX, m_nDragY) when Shift starts one.
    void noteDragStart(int16_t Shift, float X, float Y);
    bool isMemo(const Feld& f) const;
    int16_t fieldLength(const Feld& f) const;
    /// The special-character dialog's inputs every caller shares.
    IMaskDialogs::SonderzeichenRequest sonderzeichenRequest(const QString& text, int16_t maxLength) const;
    void raiseSetFeld(const QString& value, const QString& sym);
    void raiseVarCommand(int16_t code);
    /// The last data row that is handed over or stored for a grid.
    int32_t lastDataRow(int16_t grid, bool forHost) const;
    ExchangeFile::Content exchangeContent() const;
    void message(const QString& text);

    void initToolbar();
    void buildToolSet(int16_t nMode);
    void toolbarChanged();
    ToolButton* toolButton(int16_t pos);
    ToolButton* toolButtonExact(const QString& key);
    void ShowSperrStatus();
    /// Switches a lock area with the host; the area's state afterwards.
    bool SetBlockBereich(const QString& sIndex);
    void runBatch();
    void toggleJaNein(int16_t n, bool fromDoubleClick);
    bool question(const QString& text);
    void warn(const QString& text);
    QString maskText(const QString& stored, int32_t number) const;
    QString boxText(int16_t nField) const;
    /// A point stands just before the caret of field nField's box.
    bool pointBeforeCaret(int16_t nField) const;
    void leaveReadOnly();
    /// The field may take a date from its buttons: not read-only, not
    /// blocked, and writable when rights apply.
    bool dateFieldWritable(int16_t nField);
    /// The first date field whose date buttons have index k; 0: none.
    int16_t dateFieldOfButton(int16_t k) const;

    Menue& m_control;
    std::function<void()> m_toolbarObserver;
    ProcessStarter* m_processStarter = nullptr;
    IMaskDialogs* m_dialogs = nullptr;
    InputHostFields m_fields;
    FieldInputState m_st;
    std::unique_ptr<InputSurface> m_ownSurface;
    InputSurface* m_surface = nullptr;
};

}  // namespace zarp::mask
