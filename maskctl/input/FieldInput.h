#pragma once

#include "maskctl/input/ExchangeFile.h"
#include "maskctl/input/InputSurface.h"
#include "platform/com/MemberTable.h"
#include "reportlib/foundation/csvSep.h"

#include <QString>

#include <array>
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
    std::array<foundation::csvSep, 201> m_aGridList;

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
};

/// Field input of the mask control: header values and data strings, the
/// hand-over to the host and exchange files, clearing, the toolbar and its
/// commands, rights and lock areas, header keys, field buttons and yes/no boxes.
class FieldInput {
public:
    explicit FieldInput(Menue& control);

    /// The rows of the members it implements, for the control's table.
    static com::RowList memberRows();

    InputHostFields& fields() { return m_fields; }
    const InputHostFields& fields() const { return m_fields; }
    const FieldInputState& state() const { return m_st; }

    /// The previous entries of the header fields (item n = field n).
    foundation::csvSep& previousEntries() { return m_st.m_aGridList[0]; }

    /// Its share of the shutdown: writes the previous-entry file
    /// <m_sF2pfad>\tmp\<m_sBerichtstyp>f2data, then drops the value lists.
    void writePreviousEntries();
    void releaseValueLists();

    void setChangeMode(bool value) { m_fields.m_bChange = value; }

    /// The focus keys of a header field (Tab, Shift+Tab, Down, Up, PageUp,
    /// PageDown, Esc, F1): moves the focus on the page, across pages or
    /// into the grid that follows; KeyCode becomes 0 when the key was used.
    void FeldKeyNavigation(int16_t nField, int16_t& KeyCode, int16_t Shift);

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

private:
    bool isMemo(const Feld& f) const;
    int16_t fieldLength(const Feld& f) const;
    void raiseSetFeld(const QString& value, const QString& sym);
    void raiseVarCommand(int16_t code);
    /// The last data row that is handed over or stored for a grid.
    int32_t lastDataRow(int16_t grid, bool forHost) const;
    ExchangeFile::Content exchangeContent() const;
    void message(const QString& text);

    Menue& m_control;
    InputHostFields m_fields;
    FieldInputState m_st;
    std::unique_ptr<InputSurface> m_ownSurface;
    InputSurface* m_surface = nullptr;
};

}  // namespace zarp::mask
