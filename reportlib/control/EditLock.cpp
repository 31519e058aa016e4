#include "reportlib/control/EditLock.h"

#include "platform/vb/Step.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/model/ReportSession.h"

namespace zarp::control {

void EditLock::setSurface(const EditSurface& s)
{
    m_surface = s;
    m_view.notifySurfaceChanged();
}

void EditLock::SetEditLock(bool bLock)
{
    // The states before the lock are taken on the way into it only: nested
    // locks would otherwise take the locked states as the ones to restore.
    if (bLock && !m_bOwnLock)
        m_beforeLock = m_surface;
    const EditSurface target = bLock ? EditSurface{false, false, false, false} : m_beforeLock;
    if (bLock || m_bOwnLock) {
        vb::step([&] {
            if (IMenueControl* menue = m_maskRole.menue())
                menue->setControlEnabled(target.maskEnabled);
        });
        m_surface = target;
    }
    m_bOwnLock = bLock;
    model::controlSession().EditLocked = bLock;
    m_view.notifySurfaceChanged();
}

}  // namespace zarp::control
