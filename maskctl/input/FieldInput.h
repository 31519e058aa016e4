#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/foundation/csvSep.h"

#include <QString>

#include <array>
#include <cstdint>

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

private:
    Menue& m_control;
    InputHostFields m_fields;
    FieldInputState m_st;
};

}  // namespace zarp::mask
