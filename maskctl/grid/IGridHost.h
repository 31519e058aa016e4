#pragma once

#include "maskctl/mask/MaskSurface.h"
#include "platform/com/MemberTable.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask {

class GridEditor;
class IMaskDialogs;
class MaskControl;
struct MaskBuilderState;
struct MaskLook;

/// What the grid editor reads and asks of the field input beside it. The
/// control hands it out, so that the grid knows nothing of field input.
class IGridFieldInput {
public:
    /// The field link is off (m_bNoFeld): no date points, 256 characters a cell.
    virtual bool noFeld() const = 0;
    /// m_bOKNOK (SetOKNOK).
    virtual bool okNok() const = 0;
    /// Title of the mask's message boxes.
    virtual QString msgTitel() const = 0;
    /// Item p of value list n (list 0: the previous entries of the header
    /// fields); n must be 0 .. 200.
    virtual QString gridListItem(int16_t n, int16_t p) const = 0;
    /// The report-type key as the host set it.
    virtual QString berichtstyp() const = 0;
    /// The mask is the host application's start mask.
    virtual bool winstart() const = 0;
    /// A header field's box has the focus (m_bEditBoxFocus).
    virtual bool editBoxFocus() const = 0;
    /// ChangeMode: the mask holds changes not yet saved.
    virtual void setChangeMode(bool value) = 0;
    virtual void SetFeld(const QString& sSym, QString& sInhalt) = 0;
    /// The row string of a grid row as the host gets it.
    virtual QString GetScrollRowString(int16_t nGrid, int32_t nRow) = 0;
    /// The dialogs the keys and buttons open (null: none shown).
    virtual IMaskDialogs* dialogs() const = 0;
    /// The special-character dialog for a cell's text: the edited text, or
    /// nothing after Cancel or while the mask has no window.
    virtual std::optional<QString> askSonderzeichen(const QString& text, int16_t maxLength) = 0;

protected:
    ~IGridFieldInput() = default;
};

/// What the grid editor needs of the control it sits in: its sibling parts
/// (field input, the mask builder's data and controls), the prompter and the
/// control's events. The control implements it, so the grid knows nothing
/// of the control above it.
class IGridHost {
public:
    /// The grid editor the host holds (for the member rows, which get the control).
    virtual GridEditor& grid() = 0;
    virtual IGridFieldInput& fieldInput() = 0;
    virtual const MaskBuilderState& maskState() const = 0;
    virtual const MaskLook& maskLook() const = 0;
    /// The control loaded for a definition, or null.
    virtual MaskControl* maskControl(MaskArray array, int16_t index) const = 0;
    virtual platform::Prompter& prompter() const = 0;
    virtual void raise(com::DispId id, com::Args& args) = 0;
    virtual void raise(com::DispId id) = 0;

protected:
    ~IGridHost() = default;
};

}  // namespace zarp::mask
