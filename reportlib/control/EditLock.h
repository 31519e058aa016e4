#pragma once

#include "reportlib/control/ControlRoles.h"

namespace zarp::control {

/// The surface elements the edit lock switches, as far as the control has them.
struct EditSurface {
    bool maskEnabled = true;
    bool languageEnabled = true;
    bool attachmentBarEnabled = true;
    bool enclosureEnabled = true;
};

/// The edit lock of the report control, a part of it: the enabled states of
/// mask, language box, attachment bar and enclosure box, captured when a
/// lock begins and given back by the first unlock.
class EditLock {
public:
    EditLock(MaskRole& maskRole, FormViewRole& view) : m_maskRole(maskRole), m_view(view) {}

    /// Locks editing (true) or unlocks it. The enabled states of mask,
    /// language box, attachment bar and enclosure box are captured when the
    /// lock begins and given back by the first unlock.
    void SetEditLock(bool bLock);
    const EditSurface& surface() const { return m_surface; }
    /// Sets the surface's states directly (a disabled box before a lock).
    void setSurface(const EditSurface& s);
    /// One element's state, as the control and its engines switch it.
    void setLanguageEnabled(bool bEnabled) { m_surface.languageEnabled = bEnabled; }
    void setAttachmentBarEnabled(bool bEnabled) { m_surface.attachmentBarEnabled = bEnabled; }
    void setEnclosureEnabled(bool bEnabled) { m_surface.enclosureEnabled = bEnabled; }

private:
    MaskRole& m_maskRole;
    FormViewRole& m_view;
    EditSurface m_surface;
    EditSurface m_beforeLock;
    bool m_bOwnLock = false;  // this control holds the edit lock
};

}  // namespace zarp::control
